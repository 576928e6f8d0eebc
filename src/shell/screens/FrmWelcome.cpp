#include "shell/screens/FrmWelcome.h"

#include "shell/DesktopShortcut.h"
#include "shell/MDIForm1.h"
#include "shell/ScreenHelpers.h"
#include "shell/ScreenNames.h"
#include "shell/screens/FrmPassword.h"
#include "shell/screens/Shutdown.h"
#include "station/AppContext.h"
#include "station/ScreenRequests.h"
#include "store/CalibrationLog.h"
#include "store/Upgrade.h"

#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace fx {

namespace {

const QColor kWhite(255, 255, 255), kGreen(0, 255, 0), kCyan(0, 255, 255);
// A calibration falling due in yellow, an overdue one in a red light enough to read on the dark blue.
const QColor kDueSoon(255, 255, 0), kOverdue(255, 90, 90);

void setTextColour(QLabel* l, const QColor& c) {
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, c);
    l->setPalette(p);
}

} // namespace

FrmWelcome::FrmWelcome(AppContext& ctx, QWidget* parent) : Screen(ctx, QStringLiteral("FrmWelcome"), parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(40, 40, 40, 20);
    m_name = MakeBoldLabel(this, QStringLiteral("LbName"), QString(), 36);
    m_state = MakeBoldLabel(this, QStringLiteral("LbState"), QString(), 24);
    m_calibration = MakeBoldLabel(this, QStringLiteral("LbCalibration"), QString(), 22);
    m_calibration->hide();
    m_register = MakeBoldLabel(this, QStringLiteral("LbRegister"), QString(), 12);
    m_register->hide();
    m_prompts[0] = MakeBoldLabel(this, QStringLiteral("LbEnter"),
                                 QStringLiteral("Press \"ENTER\" for conducting test"), 22);
    m_prompts[1] =
        MakeBoldLabel(this, QStringLiteral("LbF1"), QStringLiteral("Press \"F1\" for special options"), 22);
    m_prompts[2] = MakeBoldLabel(this, QStringLiteral("LbEsc"), QStringLiteral("Press \"ESC\" to quit"), 22);
    m_version =
        MakeBoldLabel(this, QStringLiteral("LbVer"), QString(), 12, kWhite, Qt::AlignRight | Qt::AlignBottom);
    QFont plain = m_version->font(); // the version line is the one caption in regular weight
    plain.setBold(false);
    m_version->setFont(plain);

    m_cameraFrame = new QFrame(this);
    m_cameraFrame->setObjectName(QStringLiteral("FrameCamera"));
    m_cameraFrame->setStyleSheet(
        QStringLiteral("QFrame#FrameCamera { background: #202040; border: 2px solid white; }"));
    auto* cameraLayout = new QVBoxLayout(m_cameraFrame);
    cameraLayout->addWidget(MakeBoldLabel(m_cameraFrame, QStringLiteral("LbCamera"),
                                          QStringLiteral("Checking for camera connectivity...,"), 18));
    m_cameraFrame->hide();

    layout->addWidget(m_name);
    layout->addWidget(m_state);
    layout->addStretch(1);
    layout->addWidget(m_calibration);
    layout->addStretch(1);
    for (QLabel* p : m_prompts)
        layout->addWidget(p);
    layout->addStretch(1);
    layout->addWidget(m_cameraFrame, 0, Qt::AlignCenter);
    layout->addStretch(1);
    layout->addWidget(m_register);
    layout->addWidget(m_version);

    m_promptTimer = ctx.clock.createTimer();
    m_promptTimer->setCallback([this] { promptCycle(); });
    enableKeyPreview();
}

FrmWelcome::~FrmWelcome() = default;

void FrmWelcome::load() {
    AppContext& c = ctx();
    if (c.dbOpenFailed || !c.mainDb) return;
    LoadStationProfile(*c.mainDb, c.profile);
    if (c.loadSerialFormat) c.loadSerialFormat();
    LoadFeeTotals(*c.mainDb, c.fees);
    // The position rows' loaders add the columns older stations lack before reading them.
    if (c.loadPositionRows) c.loadPositionRows();
    m_promptState = 1;
    m_version->setText(QString::fromLatin1(kVersion));
    refreshStationLabels();
    readCalibrationDue();
    showRegisterStatus();
    // A shortcut that cannot be written is no reason to stop the station.
    CreateDesktopShortcut(QCoreApplication::applicationFilePath(), c.folder.root(), DefaultShortcutFolders());
    RunWelcomeUpgrade(*c.mainDb);
}

void FrmWelcome::startPromptCycle() {
    m_promptStarted = true;
    m_promptTimer->start(500);
}

bool FrmWelcome::promptCycleRunning() const {
    return m_promptTimer->isActive();
}

void FrmWelcome::promptCycle() {
    static const std::array<std::array<QColor, 3>, 3> kColours{{
        {kWhite, kGreen, kCyan},
        {kCyan, kWhite, kGreen},
        {kGreen, kCyan, kWhite},
    }};
    showCalibrationStatus(); // the day can turn while the screen waits
    showRegisterStatus();    // the background sync reports as it goes
    const auto& colours = kColours[m_promptState - 1];
    for (int i = 0; i < 3; ++i)
        setTextColour(m_prompts[i], colours[i]);
    m_promptState = m_promptState % 3 + 1;
}

void FrmWelcome::refreshStationLabels() {
    m_name->setText(ctx().profile.StationName);
    m_state->setText(ctx().profile.StateName);
}

void FrmWelcome::readCalibrationDue() {
    AppContext& c = ctx();
    m_calibrationDue = c.mainDb ? LatestCalibrationDue(*c.mainDb) : std::nullopt;
    showCalibrationStatus();
}

void FrmWelcome::showCalibrationStatus() {
    const CalibrationStatus st =
        CalibrationStatusOn(m_calibrationDue, ctx().clock.today(), ctx().settings.calibrationWarnDays);
    m_calibration->setText(st.text());
    m_calibration->setVisible(st.kind != CalibrationStatus::Quiet);
    setTextColour(m_calibration, st.kind == CalibrationStatus::Overdue ? kOverdue : kDueSoon);
}

void FrmWelcome::showRegisterStatus() {
    const RegisterState& r = ctx().registerState;
    m_register->setVisible(r.configured);
    if (!r.configured) return;
    m_register->setText(r.line(ctx().clock.today()));
    // The same red as an overdue calibration: readable on the dark blue.
    setTextColour(m_register, r.failed ? kOverdue : kWhite);
}

void FrmWelcome::activated() {
    AppContext& c = ctx();
    if (m_leaving) return;
    if (c.mainDb) LoadVehicleCategories(*c.mainDb, c.categories);
    refreshStationLabels();
    readCalibrationDue(); // the service console may have recorded a calibration meanwhile
    showRegisterStatus();
    // The animation goes on from the colours it stopped at when the gate opened.
    if (m_promptStarted && !m_promptTimer->isActive()) m_promptTimer->start(500);
    previousJobCheck();
}

void FrmWelcome::previousJobCheck() {
    AppContext& c = ctx();
    if (!c.rules().resumesPreviousJob() || !c.mainDb) return;
    if (!c.prompter.ask(QStringLiteral("Previous Job Not Completed.Resume old job ?"), PromptIcon::Question))
        return;
    db::Row last;
    try {
        // The last serial number in the order the list is sorted in.
        last = c.mainDb->first(QStringLiteral("SELECT serialno FROM reading ORDER BY serialno DESC LIMIT 1"));
    } catch (const db::DbError&) {
        return;
    }
    if (last.isEmpty()) return;
    c.currentSerialNo = last.text(0);
    if (frame())
        frame()->openScreen(QString::fromLatin1(screens::kViewer),
                            ViewerRequest::justCompleted(c.currentSerialNo), this);
}

bool FrmWelcome::previewKey(QKeyEvent* e) {
    const auto mods = e->modifiers() & ~Qt::KeypadModifier;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        startTest();
        return true;
    case Qt::Key_F1:
        openGate(ServiceMode::SpecialOptions);
        return true;
    case Qt::Key_W:
        if (mods == (Qt::ControlModifier | Qt::AltModifier)) {
            openGate(ServiceMode::ServiceConsole);
            return true;
        }
        return false;
    case Qt::Key_Escape:
        askExit();
        return true;
    default:
        return false;
    }
}

void FrmWelcome::startTest() {
    AppContext& c = ctx();
    readCalibrationDue();
    if (c.settings.calibrationLockout &&
        CalibrationStatusOn(m_calibrationDue, c.clock.today(), c.settings.calibrationWarnDays).kind ==
            CalibrationStatus::Overdue) {
        // The service console (Ctrl+Alt+W) stays open, so the engineer can calibrate and record it.
        c.prompter.message(
            QStringLiteral("The smoke meter's calibration was due on %1. No test can start until "
                           "the meter is calibrated and the calibration is recorded in the "
                           "service console.")
                .arg(m_calibrationDue->toString(QStringLiteral("dd/MM/yyyy"))),
            PromptIcon::Warning);
        return;
    }
    c.entryMode = EntryMode::NormalTest;
    c.trialValues.reset();
    c.pendingTest.started = c.clock.now(); // stored with the test beside the time it was judged
    if (frame()) frame()->openScreen(QString::fromLatin1(screens::kStartTest), this);
}

void FrmWelcome::openGate(ServiceMode serviceMode) {
    AppContext& c = ctx();
    c.serviceMode = serviceMode;
    if (serviceMode == ServiceMode::SpecialOptions)
        m_promptTimer->stop(); // the access-code gate lets the prompts run on
    if (frame()) frame()->push(new FrmPassword(c), this, MDIForm1::OpenerMode::Hide);
}

void FrmWelcome::askExit() {
    AppContext& c = ctx();
    if (!c.prompter.ask(QStringLiteral("Do you want to exit?"), PromptIcon::Question)) return;
    c.kiosk.off();
    m_promptTimer->stop();
    m_leaving = true;
    auto* bye = new Shutdown(c);
    if (frame()) frame()->replace(this, bye);
}

void FrmWelcome::paintEvent(QPaintEvent*) {
    // The station's backdrop: a deep blue fading to black.
    QPainter p(this);
    QLinearGradient g(rect().topLeft(), rect().bottomLeft());
    g.setColorAt(0, QColor(10, 30, 90));
    g.setColorAt(1, QColor(0, 0, 0));
    p.fillRect(rect(), g);
}

} // namespace fx
