#include "masters/screens/FrmVehicleType.h"

#include "masters/VehicleTypeModel.h"
#include "masters/screens/Controls.h"
#include "station/AppContext.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace fx {

FrmVehicleType::FrmVehicleType(AppContext& ctx, QWidget* parent)
    : Screen(ctx, QStringLiteral("FrmVehicleType"), parent) {
    setWindowTitle(QStringLiteral("VEHICLE CATEGORY"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("VEHICLE CATEGORY"), this));
    m_model = new masters::VehicleTypeModel(*ctx.mainDb, this);
    m_model->setErrorHandler(
        [this](const QString& text) { this->ctx().prompter.message(text, PromptIcon::Error); });
    m_grid = new QTableView(this);
    m_grid->setObjectName(QStringLiteral("DataGrid1"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_exit = masters::MakeButton(this, "CmdExit", QStringLiteral("Exit"));
    l->addWidget(m_grid);
    l->addWidget(m_exit);
    applyButtonConventions();
    try {
        m_model->load();
    } catch (const db::DbError& e) {
        ctx.prompter.message(e.message(), PromptIcon::Error);
    }
    m_grid->setCurrentIndex(m_model->index(0, 0));
    m_grid->setFocus();
    // The main screen reads the categories again when it is shown next.
    connect(m_exit, &QPushButton::clicked, this, [this] { closeSelf(); });
}

} // namespace fx
