#include "masters/screens/FrmMasterOption.h"

#include "masters/screens/Controls.h"
#include "masters/screens/FrmMaster.h"
#include "shell/MDIForm1.h"
#include "shell/ScreenHelpers.h"
#include "shell/ScreenNames.h"
#include "station/AppContext.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace fx {

FrmMasterOption::FrmMasterOption(AppContext& ctx, QWidget* parent)
    : Screen(ctx, QStringLiteral("FrmMasterOption"), parent) {
    setWindowTitle(QStringLiteral("OPTIONS"));
    auto* outer = new QVBoxLayout(this);

    m_buttons = new QGroupBox(QStringLiteral("OPTIONS"), this);
    m_buttons->setObjectName(QStringLiteral("Frame1"));
    auto* bl = new QVBoxLayout(m_buttons);
    m_add = masters::MakeButton(m_buttons, "CmdAdd", QStringLiteral("&Add"));
    m_mod = masters::MakeButton(m_buttons, "CmdMod", QStringLiteral("&Modify"));
    m_del = masters::MakeButton(m_buttons, "CmdDel", QStringLiteral("&Delete"));
    m_view = masters::MakeButton(m_buttons, "CmdView", QStringLiteral("&View"));
    m_customer = masters::MakeButton(m_buttons, "CmdCustomer", QStringLiteral("&Customer History"));
    m_tester = masters::MakeButton(m_buttons, "CmdTesterName", QStringLiteral("&Operator Name"));
    m_camera = masters::MakeButton(m_buttons, "CmdCamera", QStringLiteral("&Camera Setting"));
    m_exit = masters::MakeButton(m_buttons, "CmdExit", QStringLiteral("E&xit"));
    for (QPushButton* b : {m_add, m_mod, m_del, m_view, m_customer, m_tester, m_camera, m_exit})
        bl->addWidget(b);
    outer->addWidget(m_buttons, 0, Qt::AlignHCenter);
    m_buttons->setMinimumWidth(360);

    m_chooser = new QGroupBox(this);
    m_chooser->setObjectName(QStringLiteral("Frame2"));
    auto* cl = new QVBoxLayout(m_chooser);
    m_cmbMake = new QComboBox(m_chooser);
    m_cmbMake->setObjectName(QStringLiteral("CmbMake"));
    m_cmbModel = new QComboBox(m_chooser);
    m_cmbModel->setObjectName(QStringLiteral("CmbModel"));
    m_ok = masters::MakeButton(m_chooser, "CmdOk", QStringLiteral("Ok"));
    m_cancel = masters::MakeButton(m_chooser, "CmdCancel", QStringLiteral("Cancel"));
    cl->addWidget(new QLabel(QStringLiteral("Make"), m_chooser));
    cl->addWidget(m_cmbMake);
    cl->addWidget(new QLabel(QStringLiteral("Model"), m_chooser));
    cl->addWidget(m_cmbModel);
    cl->addWidget(m_ok);
    cl->addWidget(m_cancel);
    m_ok->setEnabled(false);
    m_chooser->hide();
    outer->addWidget(m_chooser, 0, Qt::AlignHCenter);
    m_chooser->setMinimumWidth(480);

    m_listFrame = new QGroupBox(QStringLiteral("Vehicle List"), this);
    m_listFrame->setObjectName(QStringLiteral("Frame3"));
    auto* ll = new QVBoxLayout(m_listFrame);
    m_model = new masters::MasterListModel(this);
    m_grid = new QTableView(m_listFrame);
    m_grid->setObjectName(QStringLiteral("DataGrid1"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Make and model share the width: long names show whole at any screen size.
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_close = masters::MakeButton(m_listFrame, "CmdClose", QStringLiteral("Close"));
    ll->addWidget(m_grid);
    ll->addWidget(m_close, 0, Qt::AlignHCenter);
    m_close->setMinimumWidth(160);
    m_listFrame->hide();
    outer->addWidget(m_listFrame);
    outer->addStretch();

    applyButtonConventions();
    masters::ApplyMastersLook(this);
    m_add->setFocus();

    connect(m_add, &QPushButton::clicked, this, [this] {
        this->ctx().masterEditMode = MasterEditMode::Add;
        m_add->setFocus(); // the editor gives the focus back to "&Add", also after its access key
        openMaster();
    });
    connect(m_mod, &QPushButton::clicked, this, [this] { choose(MasterEditMode::Modify); });
    connect(m_del, &QPushButton::clicked, this, [this] { choose(MasterEditMode::Delete); });
    connect(m_view, &QPushButton::clicked, this, &FrmMasterOption::view);
    connect(m_customer, &QPushButton::clicked, this, [this] { openNamed(fx::screens::kClient, m_customer); });
    connect(m_tester, &QPushButton::clicked, this, [this] { openNamed(fx::screens::kTesterName, m_tester); });
    connect(m_camera, &QPushButton::clicked, this,
            [this] { openNamed(fx::screens::kCameraChoice, m_camera); });
    connect(m_exit, &QPushButton::clicked, this, &FrmMasterOption::exitMenu);
    connect(m_ok, &QPushButton::clicked, this, &FrmMasterOption::ok);
    connect(m_cancel, &QPushButton::clicked, this, &FrmMasterOption::cancel);
    connect(m_close, &QPushButton::clicked, this, &FrmMasterOption::closeList);
    connect(m_cmbModel, &QComboBox::activated, this, [this] { m_ok->setEnabled(true); });

    masters::KeyActions::on(m_cmbMake, {{Qt::Key_Return, [this] { m_cmbModel->setFocus(); }}});
    masters::KeyActions::on(m_cmbModel, {{Qt::Key_Return,
                                          [this] {
                                              if (m_cmbModel->currentIndex() < 0) return;
                                              m_ok->setEnabled(true);
                                              m_ok->setFocus();
                                          }},
                                         {Qt::Key_Escape, [this] { m_cmbMake->setFocus(); }}});
    masters::FocusEntry::on(m_cmbModel, [this] { modelEntered(); });
    masters::FocusEntry::on(m_ok, [this] { okEntered(); });
}

void FrmMasterOption::openMaster() {
    if (!frame()) return;
    auto* m = new FrmMaster(ctx());
    m->focusBack = [this, m]() -> QWidget* { return m->mode() == MasterEditMode::Add ? nullptr : m_cmbMake; };
    connect(m, &FrmMaster::closing, this, &FrmMasterOption::masterClosed);
    frame()->push(m, this);
}

void FrmMasterOption::masterClosed(MasterEditMode, bool deleted) {
    if (!deleted) return;
    reloadMakes();
    m_ok->setEnabled(false);
}

void FrmMasterOption::choose(MasterEditMode mode) {
    ctx().masterEditMode = mode;
    m_buttons->hide();
    m_chooser->show();
    reloadMakes();
    m_ok->setEnabled(false);
    m_cmbMake->setFocus();
}

void FrmMasterOption::reloadMakes() {
    m_cmbMake->clear();
    m_cmbModel->clear();
    try {
        m_cmbMake->addItems(masters::LoadMakes(*ctx().mainDb));
    } catch (const db::DbError& e) {
        ctx().prompter.message(e.message(), PromptIcon::Error);
    }
    m_cmbMake->setCurrentIndex(-1);
}

void FrmMasterOption::modelEntered() {
    if (m_cmbMake->currentIndex() < 0) {
        m_cmbMake->setFocus();
        ctx().prompter.message(QStringLiteral("Select vehicle make"), PromptIcon::Information);
        return;
    }
    m_cmbModel->clear();
    try {
        m_cmbModel->addItems(masters::LoadModels(*ctx().mainDb, m_cmbMake->currentText()));
    } catch (const db::DbError& e) {
        ctx().prompter.message(e.message(), PromptIcon::Error);
    }
    m_cmbModel->setCurrentIndex(-1);
}

void FrmMasterOption::okEntered() {
    if (m_cmbModel->currentIndex() >= 0) return;
    m_ok->setEnabled(false);
    m_cmbModel->setFocus();
    ctx().prompter.message(QStringLiteral("Select vehicle model"), PromptIcon::Information);
}

void FrmMasterOption::ok() {
    if (m_cmbMake->currentIndex() < 0 || m_cmbModel->currentIndex() < 0) return;
    ctx().selectedMake = m_cmbMake->currentText();
    ctx().selectedModel = m_cmbModel->currentText();
    openMaster();
}

void FrmMasterOption::cancel() {
    m_chooser->hide();
    m_buttons->show();
    const auto mode = ctx().masterEditMode;
    (mode == MasterEditMode::Delete ? m_del : m_mod)->setFocus();
    ctx().masterEditMode = MasterEditMode::None;
}

void FrmMasterOption::view() {
    if (auto err = m_model->refresh(*ctx().mainDb)) ctx().prompter.message(err->message(), PromptIcon::Error);
    m_buttons->hide();
    m_listFrame->show();
    m_close->setFocus();
}

void FrmMasterOption::closeList() {
    m_listFrame->hide();
    m_buttons->show();
    m_view->setFocus();
}

void FrmMasterOption::openNamed(const char* name, QPushButton* from) {
    // An access key presses its button without focusing it: the frame gives the focus back to the button
    // that had it when the screen opened, so that must be this one.
    from->setFocus();
    if (frame()) frame()->openScreen(QString::fromLatin1(name), this);
}

void FrmMasterOption::exitMenu() {
    // The frame gives the focus back to the special options' "&Master".
    closeSelf();
}

} // namespace fx
