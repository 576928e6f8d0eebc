/*
 * Shows the vehicle master in a read-only grid, and prints the list or shows it in the report
 * window. Both report functions create a layout, have bindList() fill it and hand it to the report
 * code. They are free functions that need only a context and an opener, so they also work without
 * this screen; its Print button is just one caller.
 */
#include "masters/screens/FrmVehicleList.h"

#include "data/DataEnvironment.h"
#include "masters/MasterReports.h"
#include "masters/VehicleMaster.h"
#include "masters/screens/Controls.h"
#include "platform/report/ReportViewer.h"
#include "shell/ScreenHelpers.h"
#include "shell/StationReports.h"
#include "station/AppContext.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace fx {

namespace {

// The layout reads MasterList; without a data environment (a tool) it gets the rows straight.
void bindList(AppContext& ctx, report::Layout& layout) {
    if (ctx.dataEnvironment) {
        masters::BindMasterList(layout, *ctx.dataEnvironment);
        return;
    }
    // Sorted by make alone: the order of the models within one make is left to the database.
    layout.setData(
        report::ReportData::flat(ctx.mainDb->query(QStringLiteral("select * from master order by make"))));
}

} // namespace

void ShowVehicleListReport(AppContext& ctx, QWidget* opener) {
    auto layout = masters::RptMaster();
    try {
        // Bound before the viewer opens, so a failed query ends in a message and not in an empty
        // report window.
        bindList(ctx, *layout);
    } catch (const db::DbError& e) {
        ctx.prompter.message(e.message(), PromptIcon::Error);
        return;
    }
    report::ReportViewer::open(std::move(layout), stationReportServices(ctx), {}, opener);
}

void PrintVehicleList(AppContext& ctx, QWidget* opener) {
    report::ReportServices services = stationReportServices(ctx);
    try {
        // The station's state code selects the layout, so the printed and the shown list must both
        // be created with it.
        auto printed = masters::CategoryListFor(ctx.profile.StateCode);
        bindList(ctx, *printed);
        report::printDirect(*printed, services, {});
        // A second layout is created and bound because the viewer takes ownership of the one it
        // shows, while the printed one stays with this function. If this second binding fails,
        // printDirect() has already run: the message appears and no window opens.
        auto shown = masters::CategoryListFor(ctx.profile.StateCode);
        bindList(ctx, *shown);
        report::ReportViewer::open(std::move(shown), services, {}, opener);
    } catch (const db::DbError& e) {
        ctx.prompter.message(e.message(), PromptIcon::Error);
    }
}

FrmVehicleList::FrmVehicleList(AppContext& ctx, QWidget* parent)
    : Screen(ctx, QStringLiteral("FrmVehicleList"), parent) {
    setWindowTitle(QStringLiteral("VEHICLE LIST"));
    auto* l = new QVBoxLayout(this);
    m_model = new masters::MasterListModel(this);
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DataGrid1"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Make and model share the width: long names show whole at any screen size.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_print = masters::MakeButton(this, "CmdPrint", QStringLiteral("Print"));
    m_exit = masters::MakeButton(this, "CmdExit", QStringLiteral("Exit"));
    l->addWidget(m_grid);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {m_print, m_exit}) {
        b->setMinimumWidth(160);
        buttons->addWidget(b);
    }
    buttons->addStretch();
    l->addLayout(buttons);
    applyButtonConventions();
    masters::ApplyMastersLook(this);
    // refresh() returns its error instead of throwing it. The screen opens all the same, and Print
    // does not depend on the grid's rows, since it binds its own data.
    if (auto err = m_model->refresh(*ctx.mainDb)) ctx.prompter.message(err->message(), PromptIcon::Error);
    m_print->setFocus();
    connect(m_print, &QPushButton::clicked, this, &FrmVehicleList::print);
    connect(m_exit, &QPushButton::clicked, this, [this] { closeSelf(); });
}

void FrmVehicleList::print() {
    PrintVehicleList(ctx(), this);
}

} // namespace fx
