#include "shell/screens/FrmMenu.h"

#include "shell/MDIForm1.h"
#include "shell/ScreenHelpers.h"
#include "shell/ScreenNames.h"
#include "station/AppContext.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace fx {

namespace {

QPushButton* button(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    b->setAutoDefault(true); // ENTER on the focused button presses it
    b->setMinimumSize(280, 44);
    QFont f = b->font();
    f.setPointSize(14);
    b->setFont(f);
    return b;
}

} // namespace

FrmMenu::FrmMenu(AppContext& ctx, QWidget* parent) : Screen(ctx, QStringLiteral("FrmMenu"), parent) {
    setBackground(QColor(0, 0, 64));
    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Frame1"));
    panel->setStyleSheet(QStringLiteral("QFrame#Frame1 { background: #000040; border: 2px solid white; }"
                                        "QLabel { color: white; }"));
    auto* title = new QLabel(QStringLiteral("SPECIAL OPTIONS"), panel);
    title->setObjectName(QStringLiteral("Label1"));
    QFont tf = title->font();
    tf.setPointSize(22);
    tf.setBold(true);
    title->setFont(tf);
    title->setAlignment(Qt::AlignCenter);

    m_master = button(panel, QStringLiteral("CmdMaster"), QStringLiteral("&Master"));
    m_report = button(panel, QStringLiteral("CmdReport"), QStringLiteral("&Report"));
    m_default = button(panel, QStringLiteral("CmdDefault"), QStringLiteral("&Default Setting"));
    m_password = button(panel, QStringLiteral("CmdPassword"), QStringLiteral("&Password Setting"));
    m_exit = button(panel, QStringLiteral("CmdExit"), QStringLiteral("E&xit"));

    auto* col = new QVBoxLayout(panel);
    col->setContentsMargins(40, 30, 40, 30);
    col->setSpacing(14);
    col->addWidget(title);
    col->addSpacing(10);
    for (QPushButton* b : {m_master, m_report, m_default, m_password, m_exit})
        col->addWidget(b, 0, Qt::AlignCenter);

    m_wait = new QFrame(this);
    m_wait->setObjectName(QStringLiteral("FrameWait"));
    m_wait->setStyleSheet(QStringLiteral("QFrame#FrameWait { background: #000040; border: 2px solid yellow; }"
                                         "QLabel { color: yellow; }"));
    auto* waitLayout = new QVBoxLayout(m_wait);
    auto* waitText = new QLabel(QStringLiteral("Please wait....,"), m_wait);
    waitText->setObjectName(QStringLiteral("LbWait"));
    waitText->setFont(tf);
    waitLayout->addWidget(waitText);
    m_wait->hide();

    auto* outer = new QGridLayout(this);
    outer->addWidget(panel, 0, 0, Qt::AlignCenter);
    outer->addWidget(m_wait, 1, 0, Qt::AlignCenter);

    applyButtonConventions();
    connect(m_master, &QPushButton::clicked, this, [this] { open(screens::kMasterMenu, m_master); });
    connect(m_report, &QPushButton::clicked, this, &FrmMenu::openReport);
    connect(m_default, &QPushButton::clicked, this, [this] { open(screens::kSettingMenu, m_default); });
    connect(m_password, &QPushButton::clicked, this, [this] { open(screens::kPasswordSetting, m_password); });
    connect(m_exit, &QPushButton::clicked, this, &FrmMenu::exitMenu);
    enableKeyPreview();
    updateButtons();
}

void FrmMenu::updateButtons() {
    // A button whose screen this build does not have stays disabled.
    MDIForm1* f = frame();
    auto has = [f](const QString& name) { return f && f->hasScreen(name); };
    m_master->setEnabled(has(QString::fromLatin1(screens::kMasterMenu)));
    m_report->setEnabled(has(reportMenuName()));
    m_default->setEnabled(has(QString::fromLatin1(screens::kSettingMenu)));
    m_password->setEnabled(has(QString::fromLatin1(screens::kPasswordSetting)));
    QWidget* first = m_exit;
    for (QPushButton* b : {m_master, m_report, m_default, m_password})
        if (b->isEnabled()) {
            first = b;
            break;
        }
    if (!focusWidget() || !focusWidget()->isEnabled()) first->setFocus();
}

void FrmMenu::activated() {
    updateButtons();
}

QString FrmMenu::reportMenuName() const {
    return QString::fromLatin1(ctx().rules().delhiReportMenu() ? screens::kDelhiReportMenu
                                                               : screens::kReportMenu);
}

void FrmMenu::open(const char* name, QPushButton* from) {
    // An access key presses its button without focusing it; the frame gives the focus back to the control
    // that had it when the screen opened, so that is the button pressed.
    from->setFocus();
    if (frame()) frame()->openScreen(QString::fromLatin1(name), this);
}

void FrmMenu::openReport() {
    // The wait panel paints before the menu loads: opening it is the next step, not a wait in place.
    if (m_wait->isVisible()) return;
    m_report->setFocus(); // the focus comes back here, also after the access key
    m_wait->show();
    ctx().clock.singleShot(50, this, [this] {
        if (frame()) frame()->openScreen(reportMenuName(), this);
        m_wait->hide();
    });
}

void FrmMenu::exitMenu() {
    if (frame()) frame()->closeScreen(this);
}

bool FrmMenu::previewKey(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        focusNextPrevChild(false);
        return true;
    case Qt::Key_Down:
    case Qt::Key_Right:
        focusNextPrevChild(true);
        return true;
    case Qt::Key_Escape:
        exitMenu();
        return true;
    default:
        return false;
    }
}

} // namespace fx
