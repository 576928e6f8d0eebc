/*
 * Runs the service console: three tabs of buttons that open other screens, an exit tab, and two
 * tasks done in place, the backup and the calibration check. The button frames, the calibration
 * frame and the backup frame share one grid cell, so each task hides the buttons and
 * showChosenTab() brings them back. During a check a timer polls the meter port; a valid reply is
 * shown, stored and only then offered for printing and signing off. m_calibrating, backingUp() and
 * m_unloaded keep the tasks apart and stop work on a closing console. Prompts can outlive the
 * console, so a guarded pointer is tested after them.
 */
#include "service/screens/FrmService.h"

#include "data/DataEnvironment.h"
#include "meter/LinkProcedures.h"
#include "meter/Telegrams.h"
#include "platform/report/ReportViewer.h"
#include "platform/serial/SystemPort.h"
#include "service/Archive.h"
#include "service/RptCalib.h"
#include "service/RptCalibHistory.h"
#include "shell/BackupProgress.h"
#include "shell/MDIForm1.h"
#include "shell/ScreenHelpers.h"
#include "shell/ScreenNames.h"
#include "shell/StationReports.h"
#include "station/AppContext.h"
#include "store/CalibrationLog.h"

#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

namespace fx::service {

namespace {

constexpr int kPollMs = 50;    // one pass of the calibration loop
constexpr int kSettleMs = 500; // so that the meter's whole reply has arrived
// Shown from construction until the first check clears the labels.
const QString kZeroOpa = QStringLiteral("00.0");
const QString kZeroK = QStringLiteral("0.00");

// Makes a framed box with a vertical layout, which addButton() and the calibration frame fill
// later. The border rule names the object, because a QLabel is itself a QFrame and a general rule
// would draw a border round every caption.
QFrame* panel(QWidget* parent, const QString& name) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setStyleSheet(QStringLiteral("QFrame#%1 { background: #000040; border: 2px solid white; }"
                                    "QLabel { color: white; }")
                         .arg(name));
    auto* l = new QVBoxLayout(f);
    l->setContentsMargins(40, 24, 40, 24);
    l->setSpacing(10);
    return f;
}

QLabel* valueLabel(QWidget* parent, const QString& name, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setPointSize(16);
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

FrmService::FrmService(AppContext& ctx, QWidget* parent)
    : Screen(ctx, QStringLiteral("FrmService"), parent), m_poll(ctx.clock.createTimer()) {
    setBackground(QColor(0, 0, 64));
    // One port object serves every check of this console; it is opened in Calib_Print() and not
    // here.
    m_port = ctx.makeMeterPort ? ctx.makeMeterPort() : std::make_unique<serial::SystemPort>();

    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("SSTab1"));
    for (const char* t : {"&Vehicle Specification", "&Default Setting", "&Tools", "E&xit"})
        m_tabs->addTab(QString::fromUtf8(t));
    // The tab bar takes no focus, so the arrow keys in previewKey() walk over the buttons.
    m_tabs->setFocusPolicy(Qt::NoFocus);
    // Grey tabs with black captions as the buttons have, the chosen one white, readable on the navy.
    m_tabs->setStyleSheet(
        QStringLiteral("QTabBar::tab { background: rgb(192, 192, 192); color: black; border: 1px solid white;"
                       " padding: 6px 14px; }"
                       "QTabBar::tab:selected { background: white; font-weight: bold; }"));

    // There are four tabs but three frames; index 3, the exit tab, has none, and the loops over
    // the frames hide them all for it.
    for (int i = 0; i < 3; ++i)
        m_frames[i] = panel(this, QStringLiteral("Frame%1").arg(i + 1));
    m_add = addButton(m_frames[0], QStringLiteral("CmdAdd"), QStringLiteral("&Add"),
                      QLatin1String(screens::kMaster));
    addButton(m_frames[0], QStringLiteral("CmdModify"), QStringLiteral("&Modify"),
              QLatin1String(screens::kService1));
    addButton(m_frames[0], QStringLiteral("CmdDelete"), QStringLiteral("&Delete"),
              QLatin1String(screens::kService1));
    addButton(m_frames[0], QStringLiteral("CmdView"), QStringLiteral("&View"),
              QLatin1String(screens::kVehicleList));
    addButton(m_frames[0], QStringLiteral("CmdViewList"), QStringLiteral("View &List"),
              QLatin1String(screens::kVehicleListReport));
    m_camera = addButton(m_frames[1], QStringLiteral("CmdCamera"), QStringLiteral("&Camera Setting"),
                         QLatin1String(screens::kCameraChoice));
    addButton(m_frames[1], QStringLiteral("CmdCustomer"), QStringLiteral("Customer &History && Password"),
              QLatin1String(screens::kClient));
    addButton(m_frames[1], QStringLiteral("CmdSerialNo"), QStringLiteral("&SerialNo. Setting"),
              QLatin1String(screens::kSerialNo));
    addButton(m_frames[1], QStringLiteral("CmdPassCert"), QStringLiteral("&Pass Certificate Setting"),
              QLatin1String(screens::kPassPrintSetting));
    addButton(m_frames[1], QStringLiteral("CmdRejCert"), QStringLiteral("&Rej. Certificate Setting"),
              QLatin1String(screens::kRejPrintSetting));
    addButton(m_frames[1], QStringLiteral("CmdCertSetting"), QStringLiteral("C&ertificate Setting"),
              QLatin1String(screens::kPrintFormat));
    addButton(m_frames[1], QStringLiteral("CmdLastSno"), QStringLiteral("&Last Serial Number"),
              QLatin1String(screens::kLastSerialNo));
    addButton(m_frames[1], QStringLiteral("CmdCategory"), QStringLiteral("Ve&hicle category && fees"),
              QLatin1String(screens::kVehicleType));
    addButton(m_frames[2], QStringLiteral("CmdPortCheck"), QStringLiteral("Comm&Port Check"),
              QLatin1String(screens::kSerialCheck));
    // An empty screen name keeps a button out of m_opens: updateButtons() never disables it, and
    // its click is connected by hand.
    QPushButton* reset =
        addButton(m_frames[2], QStringLiteral("CmdResetJob"), QStringLiteral("Reset &Job Number"), {});
    addButton(m_frames[2], QStringLiteral("CmdCleanup"), QStringLiteral("Clean&up Data"),
              QLatin1String(screens::kCleanup));
    addButton(m_frames[2], QStringLiteral("CmdViewDeleted"), QStringLiteral("Vie&wDeleted Data"),
              QLatin1String(screens::kViewArchive));
    addButton(m_frames[2], QStringLiteral("CmdNewState"), QStringLiteral("&New State Code"),
              QLatin1String(screens::kNewState));
    QPushButton* calib =
        addButton(m_frames[2], QStringLiteral("CmdCalibration"), QStringLiteral("Calibration printout"), {});
    QPushButton* history =
        addButton(m_frames[2], QStringLiteral("CmdCalibHistory"), QStringLiteral("Calibration &history"), {});
    QPushButton* backup = addButton(m_frames[2], QStringLiteral("CmdBackup"), QStringLiteral("&Backup"), {});
    connect(backup, &QPushButton::clicked, this, &FrmService::backUp);
    // The register's line with the reason its last try failed, for the engineer (the main screen shows the
    // line alone).
    m_register = new QLabel(m_frames[2]);
    m_register->setObjectName(QStringLiteral("LbRegister"));
    m_register->setWordWrap(true);
    m_register->setMaximumWidth(340);
    m_frames[2]->layout()->addWidget(m_register);
    connect(history, &QPushButton::clicked, this, &FrmService::printCalibrationHistory);
    connect(reset, &QPushButton::clicked, this, &FrmService::resetJobNumber);
    connect(calib, &QPushButton::clicked, this, &FrmService::Calib_Print);

    // The calibration frame.
    m_calibFrame = panel(this, QStringLiteral("FrameCalib"));
    // panel() always installs a QVBoxLayout, so this cast can't fail.
    auto* cl = qobject_cast<QVBoxLayout*>(m_calibFrame->layout());
    cl->addWidget(valueLabel(m_calibFrame, QStringLiteral("LbCalibMsg"),
                             QStringLiteral("Conduct the autocalibration in RCU.")));
    auto* grid = new QGridLayout;
    grid->addWidget(valueLabel(m_calibFrame, QStringLiteral("LbColOpa"), QStringLiteral("OPACITY (%)")), 0,
                    1);
    grid->addWidget(valueLabel(m_calibFrame, QStringLiteral("LbColK"), QStringLiteral("K-VALUE (1/m)")), 0,
                    2);
    grid->addWidget(valueLabel(m_calibFrame, QStringLiteral("LbRowSet"), QStringLiteral("SET VALUE")), 1, 0);
    grid->addWidget(
        valueLabel(m_calibFrame, QStringLiteral("LbRowMeasured"), QStringLiteral("MEASURED VALUE")), 2, 0);
    // Index 0 is the set row and index 1 the measured row; i + 1 skips the heading row of the
    // grid.
    for (int i = 0; i < 2; ++i) {
        m_lbOpa[i] = valueLabel(m_calibFrame, QStringLiteral("LbOpa%1").arg(i), kZeroOpa);
        m_lbKval[i] = valueLabel(m_calibFrame, QStringLiteral("LbKval%1").arg(i), kZeroK);
        grid->addWidget(m_lbOpa[i], i + 1, 1);
        grid->addWidget(m_lbKval[i], i + 1, 2);
    }
    cl->addLayout(grid);
    m_print = new QPushButton(QStringLiteral("Print"), m_calibFrame);
    m_print->setObjectName(QStringLiteral("CmdPrint"));
    // The service engineer signs off a calibration made with the meter's own kit: the values the meter sent.
    m_calibDone = new QPushButton(QStringLiteral("Calibration d&one"), m_calibFrame);
    m_calibDone->setObjectName(QStringLiteral("CmdCalibDone"));
    m_calibExit = new QPushButton(QStringLiteral("Exit"), m_calibFrame);
    m_calibExit->setObjectName(QStringLiteral("CmdCalibExit"));
    for (QPushButton* b : {m_print, m_calibDone, m_calibExit}) {
        b->setAutoDefault(true);
        cl->addWidget(b, 0, Qt::AlignCenter);
    }
    connect(m_print, &QPushButton::clicked, this, &FrmService::printCalibration);
    connect(m_calibDone, &QPushButton::clicked, this, &FrmService::calibrationDone);
    connect(m_calibExit, &QPushButton::clicked, this, &FrmService::stopCalibration);
    m_calibFrame->hide();

    auto* outer = new QGridLayout(this);
    outer->addWidget(m_tabs, 0, 0, Qt::AlignHCenter);
    // All the frames lie in the same cell, so whoever shows one must hide the others.
    for (QFrame* f : m_frames)
        outer->addWidget(f, 1, 0, Qt::AlignCenter);
    outer->addWidget(m_calibFrame, 1, 0, Qt::AlignCenter);
    m_backupFrame = new BackupProgress(ctx, QStringLiteral("Backup of the station"), this);
    m_backupFrame->setFocusPolicy(Qt::ClickFocus); // it takes the keys (ESC) while it runs; no Tab stop
    m_backupFrame->hide();
    outer->addWidget(m_backupFrame, 1, 0, Qt::AlignCenter);
    outer->setRowStretch(1, 1);

    // A click on the tab already chosen (the Exit tab after No) acts again; a new tab acts through
    // currentChanged, whether chosen by mouse or by its Alt key.
    connect(m_tabs, &QTabBar::tabBarClicked, this, [this](int i) {
        // Qt reports the click before it changes the current tab. A click on a new tab therefore
        // differs from currentIndex() here and is left to currentChanged, which keeps showTab()
        // from running twice.
        if (i == m_tabs->currentIndex()) showTab(i);
    });
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int i) {
        if (i >= 0) showTab(i);
    });
    // The callback holds a bare pointer to the console, which is why the destructor stops the
    // timer.
    m_poll->setCallback([this] { calibrationPass(); });

    // ButtonFaceReset, tab 1's frame, and the focus on "&Add" a moment after the console shows.
    applyButtonConventions();
    ButtonFaceReset(this);
    for (int i = 0; i < 3; ++i)
        m_frames[i]->setVisible(i == 0);
    enableKeyPreview();
    updateButtons();
    showRegisterStatus();
    // The console is the context of the delayed call, so the call is dropped if the console is
    // gone by then.
    ctx.clock.singleShot(100, this, [this] {
        if (m_add->isEnabled()) m_add->setFocus();
    });
}

FrmService::~FrmService() {
    m_poll->stop();
    if (m_port && m_port->portOpen()) m_port->close();
}

// Makes a button in the frame's layout. A non-empty screen name is kept in m_opens, from which the
// click looks up what to open and updateButtons() decides whether the button is enabled.
QPushButton* FrmService::addButton(QFrame* frame, const QString& name, const QString& text,
                                   const QString& screen) {
    auto* b = new QPushButton(text, frame);
    b->setObjectName(name);
    b->setAutoDefault(true);
    b->setMinimumSize(340, 40);
    QFont f = b->font();
    f.setPointSize(13);
    b->setFont(f);
    frame->layout()->addWidget(b);
    if (!screen.isEmpty()) {
        m_opens.insert(b, screen);
        connect(b, &QPushButton::clicked, this, [this, b] { openScreen(m_opens.value(b), b); });
    }
    return b;
}

void FrmService::updateButtons() {
    // A button whose screen this build does not have stays disabled.
    MDIForm1* f = frame();
    // Without a main frame the buttons that open a screen are all disabled, since openScreen()
    // could do nothing.
    for (auto it = m_opens.cbegin(); it != m_opens.cend(); ++it)
        it.key()->setEnabled(f && f->hasScreen(it.value()));
}

// Brings both states up to date when the console is activated, because another screen may have
// changed them meanwhile.
void FrmService::activated() {
    updateButtons();
    showRegisterStatus();
}

void FrmService::showRegisterStatus() {
    const RegisterState& r = ctx().registerState;
    m_register->setVisible(r.configured);
    QString text = r.line(ctx().clock.today());
    // The reason is added only after a failed try that left one; otherwise the line stands alone.
    if (r.failed && !r.reason.isEmpty()) text += QStringLiteral("\nLast try: ") + r.reason;
    m_register->setText(text);
}

// Shows the frame of a tab and puts the focus on a fixed button for the first two tabs. Index 3
// matches no frame, so the exit question appears over an empty console.
void FrmService::showTab(int index) {
    if (m_unloaded) return;
    // The calibration frame stays on top until its Exit; the tab chosen meanwhile shows after it.
    if (backingUp()) return; // the backup's frame stays until it has ended
    if (!m_calibrating) {
        for (int i = 0; i < 3; ++i)
            m_frames[i]->setVisible(i == index);
        if (index == 0 && m_add->isEnabled()) m_add->setFocus();
        if (index == 1 && m_camera->isEnabled()) m_camera->setFocus();
    }
    // Stands outside the calibration test, so the exit tab asks its question during a check as
    // well.
    if (index == 3) askExit();
}

// Brings the button frames back after a check or a backup and places the focus. The widget passed
// in gets it if it is enabled and belongs to the chosen tab, otherwise the first enabled button of
// that tab does. Example: a check started from Tools ends after the first tab was chosen; the
// Tools button is not in frame 0, so the focus goes to the first enabled button there. Null is
// allowed.
void FrmService::showChosenTab(QWidget* focus) {
    const int index = m_tabs->currentIndex();
    for (int i = 0; i < 3; ++i)
        m_frames[i]->setVisible(i == index);
    if (index < 0 || index > 2) return; // the Exit tab after No: no button frame
    if (!focus || !m_frames[index]->isAncestorOf(focus) || !focus->isEnabled()) {
        focus = nullptr;
        for (QPushButton* b : m_frames[index]->findChildren<QPushButton*>())
            if (b->isEnabled()) {
                focus = b;
                break;
            }
    }
    if (focus) focus->setFocus();
}

void FrmService::openScreen(const QString& screen, QPushButton* from) {
    MDIForm1* f = frame();
    if (!f || m_unloaded) return;
    ctx().serviceMode = ServiceMode::ServiceConsole; // the screen comes back to the console when it closes
    from->setFocus();                                // the frame gives the focus back to this button
    f->openScreen(screen, this);
}

void FrmService::askExit() {
    // The question runs its own event loop, in which the console may be closed or destroyed; both
    // are tested before the answer counts.
    const QPointer<FrmService> self(this);
    const bool yes = ctx().prompter.ask(QStringLiteral("Are you sure want to exit?"), PromptIcon::Question);
    if (!self || m_unloaded || !yes) return; // No: no button frame until another tab is chosen
    // Set before stopCalibration(), which then skips showing a tab frame and moving the focus on a
    // console about to close.
    m_unloaded = true;
    stopCalibration();
    ctx().serviceMode = ServiceMode::SpecialOptions;
    closeSelf();
}

// Asks twice before clearing, and a No to either question leaves the data as it is. The guarded
// pointer is tested after each question, because the next steps use the console's context.
void FrmService::resetJobNumber() {
    const QPointer<FrmService> self(this);
    Prompter& p = ctx().prompter;
    if (!p.ask(QStringLiteral("Do you want to clear data and reset the jobno"), PromptIcon::Question) ||
        !self)
        return;
    if (!p.ask(QStringLiteral("Are you sure to clear data and reset the jobno"), PromptIcon::Question) ||
        !self)
        return;
    try {
        // Gets both the working and the archive databases, with the password and the seal key from
        // the settings. A database error is shown and ends the method before the success message.
        ResetJobNumber(WorkingPair(ctx().folder), ArchivePair(ctx().folder), ctx().settings.databasePassword,
                       ctx().settings.sealKey);
    } catch (const db::DbError& e) {
        p.message(e.message(), PromptIcon::Error);
        return;
    }
    p.message(QStringLiteral("Data Cleared"), PromptIcon::Information);
}

// ---- the backup

bool FrmService::backingUp() const {
    return m_backupFrame && m_backupFrame->running();
}

void FrmService::backUp() {
    if (m_unloaded || m_calibrating || backingUp()) return;
    const QPointer<FrmService> self(this);
    // The focus is noted before the prompt opens and may move it; backupEnded() gives it back to
    // this widget.
    const QPointer<QWidget> from(focusWidget());
    // The folder of the last backup started here is offered again, and before there is one the
    // folder from the settings. A cancelled prompt returns no value, which differs from an empty
    // text: cancelling ends quietly, an empty folder brings a warning.
    const std::optional<QString> typed = ctx().prompter.input(
        QStringLiteral("Folder to write the backup into (the USB stick or another disk)"),
        m_backupTarget.isEmpty() ? ctx().settings.backupFolder : m_backupTarget);
    if (!self || m_unloaded || !typed) return;
    const QString target = typed->trimmed();
    if (target.isEmpty()) {
        ctx().prompter.message(QStringLiteral("Type the folder to write the backup into."),
                               PromptIcon::Warning);
        return;
    }
    m_backupTarget = target;
    m_backupOpener = from;
    startBackup(target);
}

// Repeats the guards of backUp() because it can also be entered directly; in that case no opener
// is stored yet and the present focus is taken.
void FrmService::startBackup(const QString& target) {
    if (m_unloaded || m_calibrating || backingUp()) return;
    if (!m_backupOpener) m_backupOpener = focusWidget();
    for (QFrame* f : m_frames)
        f->hide();
    m_backupFrame->show();
    m_backupFrame->raise();
    // The backup frame takes the focus so that ESC arrives at previewKey() and can stop the
    // backup.
    m_backupFrame->setFocus();
    m_backupFrame->start(target, [this] { backupEnded(); });
}

// Called by the backup frame when the run is over. The message comes first, with the frame still
// visible behind it, and its icon follows the state: done, stopped by the user, or failed.
void FrmService::backupEnded() {
    const StationBackup& b = *m_backupFrame->backup();
    const QPointer<FrmService> self(this);
    ctx().prompter.message(b.outcome(), b.state() == StationBackup::State::Done      ? PromptIcon::Information
                                        : b.state() == StationBackup::State::Stopped ? PromptIcon::Warning
                                                                                     : PromptIcon::Error);
    if (!self || m_unloaded) return;
    m_backupFrame->hide();
    // The tab may have been changed during the backup, so the chosen tab is shown and not the one
    // the backup began on.
    showChosenTab(m_backupOpener);
    m_backupOpener = nullptr;
}

// ---- the calibration check

void FrmService::Calib_Print() {
    // Starts a check: closes and sets up the port, empties the old values, asks the meter for its
    // model, swaps the frames and starts the poll. Nothing on the console changes until the port
    // is open, so a failed open leaves little to undo.
    if (m_unloaded || backingUp()) return;
    stopCalibration(); // a second start begins afresh
    // Read after stopCalibration(), which may itself have moved the focus back to a button.
    QWidget* from = focusWidget();
    if (m_port->portOpen()) m_port->close();
    // The port is set up anew from the station profile and the settings at each start, so changed
    // settings apply without reopening the console.
    meter::setUpPort(*m_port, meter::portConfigFor(ctx().profile, ctx().settings));
    const serial::PortError err = m_port->open();
    if (!err.ok()) {
        // The port is in use or missing: say so over the console as it was, and give the focus back.
        const QPointer<FrmService> self(this);
        const QPointer<QWidget> back(from);
        ctx().prompter.message(err.code == serial::kPortInUse
                                   ? QStringLiteral("Port Already open")
                                   : QStringLiteral("The meter port %1 cannot be opened: %2")
                                         .arg(m_port->deviceName(), err.text),
                               PromptIcon::Error);
        if (!self || m_unloaded) return;
        showChosenTab(back);
        return;
    }
    m_port->setRtsEnable(true);
    m_port->setDtrEnable(false);
    // Incoming bytes are picked up by the poll timer through inBufferCount(); no receive event is
    // connected on this console.
    m_port->setRThreshold(0);
    // A new check shows no values of the last one, and nothing to print, until the meter sends its own.
    for (int i = 0; i < 2; ++i) {
        m_lbOpa[i]->clear();
        m_lbKval[i]->clear();
    }
    // Both buttons come back in recordCalibration(), once a row has been stored.
    m_print->hide();
    m_calibDone->hide();
    m_meterModel.clear();
    m_calibRow = 0;
    m_calibDue = QDate();
    m_port->output(meter::kCmdModelName); // the meter's name goes into the calibration record
    m_calibOpener = from;
    // The check belongs to the Tools tab: its Exit comes back there unless another tab is chosen meanwhile.
    {
        // With signals on, currentChanged would call showTab(), which would show the Tools frame
        // and ask nothing of the check, since m_calibrating is not set yet.
        const QSignalBlocker quiet(m_tabs);
        m_tabs->setCurrentIndex(2);
    }
    for (QFrame* f : m_frames)
        f->hide();
    m_calibFrame->show();
    m_calibFrame->raise();
    m_calibExit->setFocus();
    // Set after the frames are in place; from here on showTab() leaves them alone and the poll is
    // allowed to read.
    m_calibrating = true;
    m_reading = false;
    m_poll->start(kPollMs);
}

// Runs every 50 ms but starts a read only once more than two bytes wait. It then gives the meter
// 500 ms to finish and takes the whole buffer in one go. m_reading blocks the passes in between,
// about ten of them, from starting further reads of the same reply.
void FrmService::calibrationPass() {
    if (!m_calibrating || m_reading || !m_port->portOpen()) return;
    if (m_port->inBufferCount() <= 2) return;
    m_reading = true;
    ctx().clock.singleShot(kSettleMs, this, [this] {
        m_reading = false;
        // The check may have been ended within the half second, which closes the port; the late
        // read then does nothing.
        if (!m_calibrating || !m_port->portOpen()) return;
        calibrationText(m_port->input());
    });
}

// Looks for several replies in one text, as the buffer may hold more than one. The model name is
// taken first, because recordCalibration() writes m_meterModel into the record.
void FrmService::calibrationText(const QByteArray& text) {
    if (const QString model = MeterModelIn(text); !model.isEmpty()) m_meterModel = model;
    if (text.contains("#CC")) m_port->output("QCC");
    if (!text.contains("#CR")) return; // any other reply is not for the calibration
    const std::optional<CalibrationValues> v = ParseCalibrationReply(text);
    if (!v) return; // a garbled reply keeps what the screen shows
    m_lbOpa[0]->setText(v->setOpacity);
    m_lbKval[0]->setText(v->setK);
    m_lbOpa[1]->setText(v->measuredOpacity);
    m_lbKval[1]->setText(v->measuredK);
    // Every readable "#CR" reply is stored as a row of its own, so a check in which the meter
    // sends values twice leaves two records.
    recordCalibration(*v);
}

// Stores the values just shown and remembers the new row's id and due date. m_calibRow is the key
// to the rest: at 0 neither printCalibration() nor calibrationDone() does anything.
void FrmService::recordCalibration(const CalibrationValues& v) {
    AppContext& c = ctx();
    CalibrationRecord r;
    r.date = c.clock.today();
    r.setOpacity = v.setOpacity;
    r.setK = v.setK;
    r.measuredOpacity = v.measuredOpacity;
    r.measuredK = v.measuredK;
    r.meterModel = m_meterModel;
    // The meter tells its model but not its serial number: the one set at installation stands for it.
    r.meterSerial = c.profile.MeterSerialNo;
    // The due date counts calendar days from today: with an interval of 30, a check on 1 March is
    // due again on 31 March.
    r.due = r.date.addDays(c.settings.calibrationIntervalDays);
    try {
        // A closed database is turned into the same error as a failed insert, so both take the
        // path below.
        if (!c.mainDb) throw db::DbError(db::ErrorKind::Other, QStringLiteral("The database is not open."));
        // If this throws, the next line is skipped and no new due date is kept.
        m_calibRow = AddCalibration(*c.mainDb, r, c.settings.sealKey);
        m_calibDue = r.due;
    } catch (const db::DbError& e) {
        // Not stored, so nothing to print or sign off: the due date would be one the station never kept.
        m_calibRow = 0;
        m_print->hide();
        m_calibDone->hide();
        c.prompter.message(QStringLiteral("The calibration could not be stored: %1").arg(e.message()),
                           PromptIcon::Error);
        return;
    }
    // Shown only now, with the row stored, so that what is printed or signed off is on record.
    m_print->show();
    m_calibDone->show();
}

// Adds the engineer's name to the stored row. A row id other than 0 means the insert went through
// mainDb, so the database was open then.
void FrmService::calibrationDone() {
    if (!m_calibrating || m_calibRow == 0) return;
    const QPointer<FrmService> self(this);
    // The poll goes on while the prompt is open, and a new reply would change m_calibRow; the copy
    // ties the name to the values that were on the screen.
    const qint64 row = m_calibRow; // the row of the values shown when the key was pressed
    const std::optional<QString> name =
        ctx().prompter.input(QStringLiteral("Name of the service engineer who made the calibration"));
    // A cancelled prompt ends here without a message; an empty name below gets one.
    if (!self || m_unloaded || !name) return;
    const QString engineer = name->trimmed();
    if (engineer.isEmpty()) {
        ctx().prompter.message(QStringLiteral("Type the engineer's name."), PromptIcon::Warning);
        return;
    }
    try {
        SetCalibrationEngineer(*ctx().mainDb, row, engineer, ctx().settings.sealKey);
    } catch (const db::DbError& e) {
        ctx().prompter.message(e.message(), PromptIcon::Error);
        return;
    }
    ctx().prompter.message(QStringLiteral("Calibration by %1 recorded.").arg(engineer),
                           PromptIcon::Information);
}

// Prints what the screen shows: the values are read back from the labels and the due date is the
// one stored with the row.
void FrmService::printCalibration() {
    if (!m_calibrating || m_print->isHidden() || m_calibRow == 0) return;
    std::unique_ptr<report::Layout> layout = RptCalib();
    // The one-row station table: the detail prints once.
    if (ctx().dataEnvironment)
        layout->bind(ctx().dataEnvironment->command(QStringLiteral("dbyr")));
    else
        layout->setData(report::ReportData::flat({db::Row()}));
    // The order follows CalibrationValues: set opacity, set K, measured opacity, measured K.
    const CalibrationValues shown{m_lbOpa[0]->text(), m_lbKval[0]->text(), m_lbOpa[1]->text(),
                                  m_lbKval[1]->text()};
    FillCalib(*layout, shown, ctx().profile, ctx().clock.today(), m_calibDue);
    report::ReportViewer::open(std::move(layout), stationReportServices(ctx()), QStringLiteral("calibration"),
                               this);
}

// Asks for two dates, reads the calibrations between them and opens the report. A period without
// records is printed too, with the note that FillCalibHistory() adds.
void FrmService::printCalibrationHistory() {
    if (m_unloaded || m_calibrating || !ctx().mainDb) return;
    const QPointer<FrmService> self(this);
    const QDate today = ctx().clock.today();
    const QString day = QStringLiteral("dd/MM/yyyy");
    // Returns nothing when the prompt was cancelled, the console was destroyed or the text is not
    // a date. The user has already been told about a bad date, so the callers just stop.
    const auto askDate = [&](const QString& prompt, const QDate& suggested) -> std::optional<QDate> {
        const std::optional<QString> typed = ctx().prompter.input(prompt, suggested.toString(day));
        // Tested before anything else, because the lines below use ctx() of a console that may be
        // gone.
        if (!self || !typed) return std::nullopt;
        const QDate d = QDate::fromString(typed->trimmed(), day);
        if (!d.isValid()) {
            ctx().prompter.message(QStringLiteral("Type the date as dd/mm/yyyy."), PromptIcon::Warning);
            return std::nullopt;
        }
        return d;
    };
    // The suggested period is the year up to today.
    const std::optional<QDate> from = askDate(QStringLiteral("Calibrations from"), today.addYears(-1));
    if (!self || !from || m_unloaded) return;
    const std::optional<QDate> to = askDate(QStringLiteral("Calibrations up to"), today);
    if (!self || !to || m_unloaded) return;
    // Equal dates pass and give the calibrations of that one day.
    if (*to < *from) {
        ctx().prompter.message(QStringLiteral("The second date comes before the first."),
                               PromptIcon::Warning);
        return;
    }
    QVector<CalibrationRecord> rows;
    try {
        rows = CalibrationHistory(*ctx().mainDb, *from, *to);
    } catch (const db::DbError& e) {
        ctx().prompter.message(e.message(), PromptIcon::Error);
        return;
    }
    std::unique_ptr<report::Layout> layout = RptCalibHistory();
    FillCalibHistory(*layout, rows, ctx().profile, *from, *to);
    // The viewer takes over the layout, so the pointer is empty afterwards.
    report::ReportViewer::open(std::move(layout), stationReportServices(ctx()),
                               QStringLiteral("calibration history"), this);
}

// Ends a check and frees the meter port. Calls with no check running return at once, so
// Calib_Print() and askExit() may call it at any time.
void FrmService::stopCalibration() {
    if (!m_calibrating) return;
    // Cleared first: a read still waiting out its half second tests this flag and then leaves the
    // port alone.
    m_calibrating = false;
    m_poll->stop();
    m_calibFrame->hide();
    m_port->setRThreshold(5);
    if (m_port->portOpen()) m_port->close();
    // Goes to the tab chosen by now, which need not be Tools. A closing console skips it, as
    // askExit() sets m_unloaded beforehand.
    if (!m_unloaded) showChosenTab(m_calibOpener);
}

// Handles keys before the focused widget gets them; true means the key is used up. Auto-repeats
// are passed on, so a held arrow moves the focus by one button here.
bool FrmService::previewKey(QKeyEvent* e) {
    if (e->isAutoRepeat()) return false;
    if (backingUp()) {
        // Only ESC acts while the backup runs: it stops it.
        if (e->key() == Qt::Key_Escape) m_backupFrame->stop();
        return true;
    }
    switch (e->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        // Arrows move the focus as Shift+Tab and Tab do, so buttons that are hidden or disabled
        // are skipped.
        focusNextPrevChild(false);
        return true;
    case Qt::Key_Down:
    case Qt::Key_Right:
        focusNextPrevChild(true);
        return true;
    default:
        return false;
    }
}

} // namespace fx::service
