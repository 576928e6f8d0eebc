/*
 * Builds the entry screen and takes it from loading to closing, with the camera preview, the entry
 * fields and the meter's message frames as its parts. load() copies the shared entry mode,
 * connects the camera, then either shows the preview alone or prepares a new test with its
 * numbers, lists and an empty photo folder. layoutFrames() works outward from the photo frame and
 * is run again after a change of mode, photo size or window size. Leaving goes through unload(),
 * which acts once: it stops the tasks, camera, link and port in that order, then gives the screen
 * up for deletion.
 */
#include "testing/screens/FrmEntry.h"

#include "meter/EntryLink.h"
#include "shell/MDIForm1.h"
#include "shell/ScreenHelpers.h"
#include "station/AppContext.h"
#include "testing/CaptureWindow.h"
#include "testing/EntryLookups.h"
#include "testing/PhotoFiles.h"
#include "testing/TestNumbering.h"
#include "testing/screens/MeterPort.h"
#include "testing/screens/PhotoCapture.h"
#include "testing/screens/PickList.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QVBoxLayout>

#include <utility>

namespace fx {

namespace {
constexpr int kFramePad = 10;
constexpr int kFrameCaption = 20;
// Integer division: at 15 twips to a pixel this gives 3 pixels, not 3.33.
constexpr int kPreviewExtra = 50 / 15; // the photo frame is 50 twips taller in preview mode
// Row n starts at 28 + 36 * n inside Frame1, so row 11 runs from 424 to 450. layoutFrames() uses
// the same numbers to place "Save", so a change here moves both.
constexpr int kRowTop = 28, kRowStep = 36, kRowHeight = 26, kCaptionWidth = 150, kFieldLeft = 165,
              kFieldWidth = 240;

QLabel* caption(QWidget* parent, const QString& text, int row) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(10, kRowTop + row * kRowStep, kCaptionWidth, kRowHeight);
    return l;
}

template <class W> W* field(W* w, const QString& name, int row) {
    w->setObjectName(name);
    w->setGeometry(kFieldLeft, kRowTop + row * kRowStep, kFieldWidth, kRowHeight);
    return w;
}

QLineEdit* textBox(QWidget* parent, const QString& name, int maxLength, int row) {
    auto* t = field(new QLineEdit(parent), name, row);
    t->setMaxLength(maxLength);
    return t;
}

QFrame* messageFrame(QWidget* parent, const QString& name, const QColor& colour) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::WindowText, Qt::white);
    f->setPalette(p);
    f->setFrameShape(QFrame::Box);
    f->hide();
    return f;
}

QLabel* frameText(QWidget* parent, const QString& text, int pt = 14) {
    return MakeBoldLabel(parent, QString(), text, pt, Qt::white, Qt::AlignLeft | Qt::AlignVCenter);
}

// Gives the frame's first button the focus whenever the frame comes up, so ENTER answers it at once.
class FocusOnShow final : public QObject {
public:
    // The filter is a child of the frame it watches, so nobody has to keep a pointer to it and it
    // goes away with the frame.
    FocusOnShow(QWidget* frame, QWidget* first) : QObject(frame), m_first(first) {
        frame->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* e) override {
        // Returning false lets the frame handle its own show event as well. The guarded pointer
        // becomes null if the button is deleted before the frame.
        if (e->type() == QEvent::Show && m_first) m_first->setFocus(Qt::OtherFocusReason);
        return false;
    }

private:
    QPointer<QWidget> m_first;
};

// The "Reconnect" and "Exit" row at the foot of an error frame; ENTER presses the focused one, and
// "Reconnect" has the focus when the frame shows.
std::pair<QPushButton*, QPushButton*>
reconnectExitRow(QWidget* frame, QVBoxLayout* layout, const QString& reconnectName, const QString& exitName) {
    auto* row = new QHBoxLayout;
    auto* reconnect = new QPushButton(QStringLiteral("Reconnect"), frame);
    reconnect->setObjectName(reconnectName);
    auto* exit = new QPushButton(QStringLiteral("Exit"), frame);
    exit->setObjectName(exitName);
    row->addWidget(reconnect);
    row->addWidget(exit);
    layout->addLayout(row);
    // Outside a QDialog a push button has autoDefault off, and ENTER would then do nothing on the
    // focused button.
    for (QPushButton* b : {reconnect, exit})
        b->setAutoDefault(true);
    new FocusOnShow(frame, reconnect);
    return {reconnect, exit};
}

} // namespace

// Members are initialised in the order the header declares them: m_frame1 must come before m_save
// and m_frame2 before m_camera, because each is handed to the later one.
FrmEntry::FrmEntry(AppContext& ctx, QWidget* parent)
    : Screen(ctx, QStringLiteral("FrmEntry"), parent), m_ctx(ctx),
      m_frame1(new QGroupBox(QStringLiteral("Customer Entry"), this)),
      m_address(new QGroupBox(QStringLiteral("Customer Address  "), this)),
      m_frame2(new QGroupBox(QStringLiteral("Photo of the vehicle"), this)),
      m_engineFrame(new QGroupBox(QStringLiteral("Type of Engine"), this)),
      m_modeFrame(new QGroupBox(QStringLiteral("Vehicle Mode"), this)),
      m_save(new QPushButton(QStringLiteral("Save"), m_frame1)),
      m_previewExit(new QPushButton(QStringLiteral("Exit"), this)), m_date(new QLabel(this)),
      m_time(new QLabel(this)), m_camera(new PhotoCapture(ctx, this, m_frame2)),
      m_unloadTimer(ctx.clock.createTimer()), m_timer1(ctx.clock.createTimer()),
      m_timeTimer(ctx.clock.createTimer()), m_timer2(ctx.clock.createTimer()) {
    setBackground(QColor(212, 208, 200)); // the screen covers the main screen under it
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_address->setObjectName(QStringLiteral("FrameAddress"));
    m_address->hide();
    m_engineFrame->setObjectName(QStringLiteral("FrameEngineType"));
    m_engineFrame->hide();
    m_modeFrame->setObjectName(QStringLiteral("FrameVehicleMode"));
    m_modeFrame->hide();
    m_frame2->setObjectName(QStringLiteral("Frame2"));
    m_save->setObjectName(QStringLiteral("CmdSave"));
    m_previewExit->setObjectName(QStringLiteral("CmdPreviewExit"));
    m_previewExit->hide();
    m_save->setAutoDefault(true);
    m_previewExit->setAutoDefault(true);
    m_date->setObjectName(QStringLiteral("LbDate"));
    m_time->setObjectName(QStringLiteral("LbTime"));

    // Both builders must run before layoutFrames(), which dereferences the labels and frames they
    // create and tests m_txtMobile to count the rows.
    buildFields();
    buildMeterFrames();

    // Only this timer is single-shot. m_timer1 keeps firing and so takes the focus back to "Exit"
    // again and again until releaseCamera() stops it.
    m_unloadTimer->setSingleShot(true);
    m_unloadTimer->setCallback([this] { unload(); });
    // Keeps the preview's only button in reach of the keyboard while the preview runs.
    m_timer1->setCallback([this] {
        m_previewExit->show();
        m_previewExit->raise();
        m_previewExit->setFocus();
    });
    m_timeTimer->setCallback([this] { showDateTime(); });
    m_timer2->setCallback([this] { closeToTestOver(); });
    connect(m_previewExit, &QPushButton::clicked, this, &FrmEntry::previewExitRequested);
    connect(m_save, &QPushButton::clicked, this, &FrmEntry::onSave);
    layoutFrames();
    applyButtonConventions();
    installNavigation();
    enableKeyPreview();
}

// Repeats the stopping part of unload() for a screen destroyed without it, for example together
// with its parent. The tasks go first so that none resumes while members are being torn down. The
// shared entry mode is reset here too.
FrmEntry::~FrmEntry() {
    m_tasks.cancel();
    m_timer2->stop();
    releaseCamera();
}

// Each caption and its field are tied together only by the row number passed to both, so a row
// that is inserted or moved needs both numbers changed, and layoutFrames() needs the new row
// count.
void FrmEntry::buildFields() {
    QWidget* f = m_frame1;
    caption(f, QStringLiteral("Customer Name"), 0);
    m_txtCname = textBox(f, QStringLiteral("TxtCname"), 20, 0);
    caption(f, QStringLiteral("Vehicle No."), 1);
    m_txtVno = textBox(f, QStringLiteral("TxtVno"), 15, 1);
    caption(f, QStringLiteral("Engine No."), 2);
    m_txtEno = textBox(f, QStringLiteral("TxtEno"), 20, 2);
    caption(f, QStringLiteral("Chassis Number"), 3);
    m_txtChassisno = textBox(f, QStringLiteral("TxtChassisno"), 20, 3);
    caption(f, QStringLiteral("Kms covered"), 4);
    m_txtKms = textBox(f, QStringLiteral("TxtKms"), 8, 4);
    caption(f, QStringLiteral("Vehicle Make"), 5);
    m_txtMake = textBox(f, QStringLiteral("TxtMake"), 26, 5);
    caption(f, QStringLiteral("Vehicle Model"), 6);
    m_txtModel = textBox(f, QStringLiteral("TxtModel"), 26, 6);
    caption(f, QStringLiteral(" Type of vehicle"), 7);
    m_cbType = field(new QComboBox(f), QStringLiteral("CbType"), 7);
    caption(f, QStringLiteral("Year of original Regn."), 8);
    m_cbYr = field(new QDateEdit(f), QStringLiteral("CbYr"), 8);
    m_cbYr->setLocale(QLocale::c()); // month names as stored: "Mar,2004"
    m_cbYr->setDate(m_ctx.clock.today());
    m_cbYr->setDisplayFormat(QLatin1String(m_ctx.rules().yearPickerFormat()));
    caption(f, QStringLiteral("Vehicle Colour"), 9);
    m_txtColor = textBox(f, QStringLiteral("TxtColor"), 20, 9);
    caption(f, QStringLiteral("Operator Name"), 10);
    m_txtTestedBy = textBox(f, QStringLiteral("TxtTestedBy"), kTesterNameLength, 10);
    caption(f, QStringLiteral("Bharat stage"), 11);
    m_cbBS = field(new QComboBox(f), QStringLiteral("CbBS"), 11);
    // The uniform certificate carries the owner's mobile number; other stations do not ask for it.
    if (m_ctx.settings.uniformCertificate) {
        caption(f, QStringLiteral("Owner Mobile"), 12);
        // On other stations this pointer stays null, and layoutFrames() reads that as 12 rows
        // instead of 13. Code that uses the field has to test it first.
        m_txtMobile = textBox(f, QStringLiteral("TxtMobile"), 10, 12);
        FilterText(m_txtMobile, {DigitsOnlyKey});
    }

    auto* engineLayout = new QHBoxLayout(m_engineFrame);
    m_txtEngineType = new QLineEdit(m_engineFrame);
    m_txtEngineType->setObjectName(QStringLiteral("TxtEngineType"));
    m_txtEngineType->setMaxLength(20);
    engineLayout->addWidget(m_txtEngineType);

    auto* addressLayout = new QVBoxLayout(m_address);
    for (int i = 0; i < 3; ++i) {
        auto* row = new QHBoxLayout;
        row->addWidget(new QLabel(QStringLiteral("Line %1 :").arg(i + 1), m_address));
        m_txtLine[i] = new QLineEdit(m_address);
        m_txtLine[i]->setObjectName(QStringLiteral("Txtline%1").arg(i + 1));
        row->addWidget(m_txtLine[i], 1);
        addressLayout->addLayout(row);
    }

    auto* modeLayout = new QHBoxLayout(m_modeFrame);
    m_optCommercial = new QRadioButton(QStringLiteral("Commercial"), m_modeFrame);
    m_optCommercial->setObjectName(QStringLiteral("OptCommercial"));
    m_optPrivate = new QRadioButton(QStringLiteral("Private"), m_modeFrame);
    m_optPrivate->setObjectName(QStringLiteral("OptPrivate"));
    // Radio buttons under one parent exclude each other, and a click cannot leave both off, so
    // with one checked here the mode has a value from the start.
    m_optCommercial->setChecked(true);
    modeLayout->addWidget(m_optCommercial);
    modeLayout->addWidget(m_optPrivate);

    m_lbJobCaption = new QLabel(QStringLiteral("Job Number"), this);
    m_lbJobCaption->setObjectName(QStringLiteral("LbJobCaption"));
    m_lbJobNo = new QLabel(this);
    m_lbJobNo->setObjectName(QStringLiteral("LbJobNo"));
    m_lbSerialCaption = new QLabel(QStringLiteral("Serial No."), this);
    m_lbSerialCaption->setObjectName(QStringLiteral("LbSerialCaption"));
    m_lbSerialNo = new QLabel(this);
    m_lbSerialNo->setObjectName(QStringLiteral("LbSerialNo"));

    // The list is a child of the screen, not of Frame1, so it is not clipped at that frame's edge
    // when it drops below a field near the bottom.
    m_list1 = new QListView(this);
    m_list1->setObjectName(QStringLiteral("List1"));
    m_list1->setFocusPolicy(Qt::NoFocus); // the field keeps the focus; arrows and clicks pick
    m_list1->setUniformItemSizes(true);   // one row height: no measuring of every name
    m_list1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pick = new PickListModel(m_list1);
    // The view does not take ownership of its model; the model gets the list as its constructor
    // argument instead.
    m_list1->setModel(m_pick);
    m_list1->hide();
    connect(m_list1, &QListView::clicked, this, &FrmEntry::onListClicked);
}

// All three frames start hidden and lie over the middle of the screen when shown. The two error
// frames share one "Exit" handler, but each has its own "Reconnect" handler, because the two
// failures are retried differently.
void FrmEntry::buildMeterFrames() {
    m_frameMesg = messageFrame(this, QStringLiteral("Frame_Mesg"), QColor(0, 0, 128));
    auto* mesgLayout = new QVBoxLayout(m_frameMesg);
    m_lbMesg = frameText(m_frameMesg, QString(), 16);
    m_lbMesg->setObjectName(QStringLiteral("LbMesg"));
    m_lbMesg->setAlignment(Qt::AlignCenter);
    mesgLayout->addWidget(m_lbMesg);

    m_frameError = messageFrame(this, QStringLiteral("FrameError"), QColor(128, 0, 0));
    auto* errLayout = new QVBoxLayout(m_frameError);
    errLayout->addWidget(frameText(m_frameError, QStringLiteral("Ensure for"), 16));
    errLayout->addWidget(frameText(m_frameError, QStringLiteral("1.\"Machine\" is Switched ON.")));
    errLayout->addWidget(frameText(m_frameError, QStringLiteral("2. Proper serial cable connection.")));
    errLayout->addWidget(frameText(m_frameError, QStringLiteral("3. Make sure the Fumetrix is in PC mode.")));
    const auto [reconnect, exit] =
        reconnectExitRow(m_frameError, errLayout, QStringLiteral("CmdReconnect"), QStringLiteral("CmdExit"));
    connect(reconnect, &QPushButton::clicked, this, &FrmEntry::reconnectAfterNoAnswer);
    connect(exit, &QPushButton::clicked, this, &FrmEntry::exitFromErrorFrame);

    m_frameCommError = messageFrame(this, QStringLiteral("FrameCommError"), QColor(200, 0, 0));
    auto* commLayout = new QVBoxLayout(m_frameCommError);
    m_lbCommError = frameText(m_frameCommError, meter::EntryLink::kPortInUse);
    m_lbCommError->setObjectName(QStringLiteral("LbCommError"));
    commLayout->addWidget(m_lbCommError);
    const auto [commReconnect, commExit] = reconnectExitRow(
        m_frameCommError, commLayout, QStringLiteral("CmdCommReconnect"), QStringLiteral("CmdCommExit"));
    connect(commReconnect, &QPushButton::clicked, this, &FrmEntry::reconnectAfterPortInUse);
    connect(commExit, &QPushButton::clicked, this, &FrmEntry::exitFromErrorFrame);
}

void FrmEntry::setPhotoSizeTwips(int width, int height) {
    m_camera->setPhotoSizeTwips(width, height);
    // The capture window's size decides the photo frame's size, and most other positions follow
    // from that, so everything is placed again.
    layoutFrames();
}

// Places the photo frame first and derives the rest from it, reading only current state, so it can
// be called any number of times. For a 320 x 240 capture window the photo frame is 340 x 270 at
// (440, 20), or 273 high in preview mode.
void FrmEntry::layoutFrames() {
    // An invalid size of (-1, -1) becomes (0, 0) here, so the frame keeps its borders instead of
    // shrinking below them.
    const QSize cap = m_camera->windowSize().expandedTo(QSize(0, 0));
    // The photo frame is placed so that the capture window starts at its usual (450, 40).
    const QPoint origin = PhotoCapture::kWindowOrigin - QPoint(kFramePad, kFrameCaption);
    const int extra = m_preview ? kPreviewExtra : 0;
    m_frame2->setGeometry(origin.x(), origin.y(), cap.width() + 2 * kFramePad,
                          cap.height() + kFrameCaption + kFramePad + extra);
    // "Save" goes below the last row of fields (the owner's mobile number adds one), never over a caption.
    const int rows = m_txtMobile ? 13 : 12;
    // With 12 rows the sum is 28 + 432 + 6 = 466, so the minimum of 470 applies; with 13 rows it
    // is 502. Frame1 ends 50 below that, which leaves 20 under the 30-pixel button.
    const int saveTop = std::max(470, kRowTop + rows * kRowStep + 6);
    m_frame1->setGeometry(10, 20, std::max(100, origin.x() - 20), saveTop + 50);
    m_save->setGeometry(20, saveTop, 100, 30);
    // The button's width is needed for centring it, so it is sized before it is moved.
    m_previewExit->adjustSize();
    m_previewExit->move(m_frame2->x() + (m_frame2->width() - m_previewExit->width()) / 2,
                        m_frame2->geometry().bottom() + kFramePad);
    m_date->setGeometry(m_frame2->x(), 0, 120, 18);
    m_time->setGeometry(m_frame2->x() + 130, 0, 100, 18);

    // Numbers, and the frames of the states that have them, below the photo.
    const int left = origin.x(), below = std::max(m_frame2->geometry().bottom(), 200) + 40;
    m_lbJobCaption->setGeometry(left, below, 110, 22);
    m_lbJobNo->setGeometry(left + 115, below, 200, 22);
    m_lbSerialCaption->setGeometry(left, below + 26, 110, 22);
    m_lbSerialNo->setGeometry(left + 115, below + 26, 200, 22);
    // The engine and vehicle mode frames get the same rectangle, so this layout relies on the
    // station rules showing at most one of them.
    m_engineFrame->setGeometry(left, below + 60, 320, 60);
    m_modeFrame->setGeometry(left, below + 60, 320, 60);
    m_address->setGeometry(left, below + 130, 400, 130);

    // A screen not yet given its full size counts as 800 x 600, which puts the message frame at
    // (100, 240) instead of at negative coordinates.
    const int w = std::max(width(), 800), h = std::max(height(), 600);
    m_frameMesg->setGeometry(w / 2 - 300, h / 2 - 60, 600, 120);
    m_frameError->setGeometry(w / 2 - 300, h / 2 - 110, 600, 220);
    m_frameCommError->setGeometry(w / 2 - 330, h / 2 - 110, 660, 220);
}

// Connects the camera before anything is filled in, because the outcome decides how far loading
// goes. Without drivers it stops at once with the unload timer running. Without a connection it
// also starts that timer, but the clock display and the preview layout are still set up.
void FrmEntry::load() {
    // Copied now because disconnecting the camera sets the shared mode back to NormalTest, while
    // this screen must still know which kind it is.
    m_preview = m_ctx.entryMode == EntryMode::CameraPreview;
    layoutFrames();
    QSettings userSettings;
    const auto outcome = m_camera->ConnectCamera(ReadDriverOffset(userSettings));
    if (outcome == PhotoCapture::Outcome::NoDrivers) {
        // Unloading waits for the timer, so load() returns to the opener first and isUnloaded() is
        // still false there.
        m_unloadTimer->start(kUnloadDelayMs);
        return;
    }
    if (outcome == PhotoCapture::Outcome::NotConnected) {
        m_save->hide();
        m_unloadTimer->start(kUnloadDelayMs);
    }
    // Called once directly, as the timer first fires after a second and the labels would be blank
    // until then.
    showDateTime();
    m_timeTimer->start(1000);
    if (m_preview) {
        applyPreviewMode();
        m_timer1->start(kExitFocusMs);
    } else if (m_ctx.cameraReady) {
        loadForTest();
    }
}

// Resets the shared pending test and fills the form for it. The numbers come before the lists and
// the photo folder, so a test that cannot be numbered leaves the old photos untouched.
void FrmEntry::loadForTest() {
    AppContext& c = m_ctx;
    // A new test's values; when ENTER on the main screen started it stays with it.
    const QDateTime started = c.pendingTest.started;
    c.pendingTest = PendingTest{};
    c.pendingTest.started = started;
    ButtonFaceReset(this);
    // Customer name and vehicle number are not in this set, so they can be typed into while the
    // remaining fields and "Save" wait for FieldEnable().
    FieldDisable();
    m_txtTestedBy->setText(c.profile.TesterName);
    m_frame1->show();

    // Without an open database the numbering is skipped and the number labels stay as they are,
    // but the form is still filled.
    if (c.mainDb) {
        TestNumbers numbers;
        try {
            numbers = NumberTest(*c.mainDb, c.profile);
        } catch (const db::DbError& e) {
            // A guessed number would repeat an earlier test's: the test does not start, and the screen goes
            // as it does without a camera.
            c.prompter.message(QStringLiteral("The test cannot start: the serial and job numbers cannot be "
                                              "read (%1).")
                                   .arg(e.message()),
                               PromptIcon::Error);
            m_save->hide();
            m_unloadTimer->start(kUnloadDelayMs);
            return;
        }
        m_lbSerialNo->setText(numbers.serialNo);
        m_lbJobNo->setText(numbers.jobNo);
        m_lbJobNo->setVisible(numbers.jobVisible);
        m_lbJobCaption->setVisible(numbers.jobVisible);
    }
    fillVehicleTypes();
    CusNameAdd();

    const StateRules rules = c.rules();
    m_engineFrame->setVisible(rules.asksEngineType());
    m_address->setVisible(rules.asksAddressAndVehicleMode());
    m_modeFrame->setVisible(rules.asksAddressAndVehicleMode());

    // A new test starts with an empty photo folder: no picture of an earlier vehicle can be stored.
    ClearPhotoFolder(c.folder.photoDir());

    m_cbBS->clear();
    m_cbBS->addItems({QStringLiteral("BSIII & before"), QStringLiteral("BSIV & above")});
    // Adding items to an empty combo box selects the first one. Clearing the selection keeps an
    // untouched box from passing as a choice of "BSIII & before".
    m_cbBS->setCurrentIndex(-1);
    m_txtCname->setFocus();
}

void FrmEntry::fillVehicleTypes() {
    m_cbType->clear();
    for (const VehicleCategory& cat : m_ctx.categories.entries) {
        // Stops at the first empty name instead of skipping it, so row i of the box is also entry
        // i of the category list. Names after a gap are not offered.
        if (cat.name.isEmpty()) break;
        m_cbType->addItem(cat.name);
    }
    m_cbType->setCurrentIndex(-1);
}

void FrmEntry::activated() {
    m_cbYr->setDisplayFormat(QLatin1String(m_ctx.rules().yearPickerFormat()));
    // The name field gets the focus only if no field of the screen has it, so coming back to a
    // half-filled form does not move the cursor.
    if (!m_preview && m_frame1->isVisible() && !focusWidget()) m_txtCname->setFocus();
}

// The frame grows by kPreviewExtra in layoutFrames(), so the preview window is placed after it.
// resizeEvent() keeps the same order.
void FrmEntry::applyPreviewMode() {
    m_frame1->hide();
    m_address->hide();
    layoutFrames();
    m_camera->placePreview();
}

void FrmEntry::showDateTime() {
    const QDateTime now = m_ctx.clock.now();
    m_date->setText(now.toString(QStringLiteral("dd/MM/yyyy")));
    m_time->setText(now.toString(QStringLiteral("HH:mm:ss")));
}

void FrmEntry::FieldDisable() {
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_txtEno, m_txtChassisno, m_txtKms, m_txtMake, m_txtModel, m_cbType,
                                         m_cbYr, m_txtColor, m_txtTestedBy, m_save})
        w->setEnabled(false);
}

// This list must match the one in FieldDisable(): a widget named only there would stay disabled
// for good.
void FrmEntry::FieldEnable() {
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_txtEno, m_txtChassisno, m_txtKms, m_txtMake, m_txtModel, m_cbType,
                                         m_cbYr, m_txtColor, m_txtTestedBy, m_save})
        w->setEnabled(true);
}

// Unlike releaseCamera(), this leaves the timers alone, so the date and time keep running while
// the test goes on without its photo frame.
void FrmEntry::Disconnect_camera() {
    m_camera->Disconnect_camera();
    m_ctx.entryMode = EntryMode::NormalTest;
    m_frame2->hide();
}

// The timers stop first, so no callback moves the focus to "Exit" or starts another unload once
// the camera is going down. Both unload() and the destructor call it, so it may run twice for one
// screen.
void FrmEntry::releaseCamera() {
    m_timer1->stop();
    m_unloadTimer->stop();
    m_timeTimer->stop();
    m_camera->Disconnect_camera();
    m_ctx.entryMode = EntryMode::NormalTest;
}

void FrmEntry::unload(QWidget* next) {
    // Timers, buttons and the opener can each ask for this. The flag is set before the signal goes
    // out, so a receiver that calls unload() again gets no second close.
    if (m_unloaded) return;
    m_unloaded = true;
    m_waitingForBlock = false;
    m_tasks.cancel(); // no step of Save runs after this
    m_timer2->stop();
    releaseCamera();
    // The link is cancelled before the port under it is closed. Either pointer may be null when
    // the screen goes before an exchange was set up.
    if (m_link) {
        m_link->cancel();
        m_link->stopKeepAlive();
    }
    if (m_port && m_port->portOpen()) m_port->close();
    // Emitted while the screen is still in its place, before the main frame removes or replaces
    // it.
    emit unloaded();
    MDIForm1* f = frame();
    // A screen the main frame does not hold is closed by hand below. That happens when
    // FrmSelectCam::ok() drops an entry whose camera failed before it was ever pushed.
    if (f && f->screens().contains(this)) {
        if (next)
            f->replace(this, next);
        else
            f->closeScreen(this);
        return;
    }
    // The next screen is shown before this one hides, so what lies underneath does not show
    // through in between.
    if (next) next->show();
    hide();
    // Deletion waits for the event loop, because the call may come from a timer callback or a
    // button click of this very screen.
    deleteLater();
}

void FrmEntry::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    layoutFrames();
    m_camera->placePreview();
}

} // namespace fx
