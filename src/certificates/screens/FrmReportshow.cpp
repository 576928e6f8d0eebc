/*
 * Shows stored smoke tests one at a time, picked from a list of serials, and lets the operator
 * print, cancel, annotate or export them by key or button. Selecting a row loads its record, fills
 * the labels, works out the warning marks and then fetches the photo. Printing and document making
 * copy the loaded record together with some label texts, so what the labels say also reaches the
 * sheet. The station's rules, read at construction, decide which actions work. Cancelling and
 * saving remarks write to the database and then load the row again. Leaving goes through a short
 * timer that emits closed().
 */
#include "certificates/screens/FrmReportshow.h"

#include "certificates/ViewerActions.h"
#include "certificates/screens/CertificatePrint.h"
#include "certificates/screens/StatePrint.h"
#include "platform/report/DisplayFormat.h"
#include "platform/ui/Fonts.h"
#include "shell/StationReports.h"
#include "station/AppContext.h"
#include "store/RecordSeal.h"
#include "store/TestFlags.h"

#include <QApplication>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLoggingCategory>
#include <QPushButton>

#include <algorithm>

namespace fx::cert {

namespace {
Q_LOGGING_CATEGORY(lcViewer, "fx.viewer")

// Screen positions keep the old form's twips: 15 to the pixel on the 1024 x 768 screen.
constexpr int px(int twips) {
    // Whole-number division, so a remainder is dropped: 6000 twips give 400 pixels and 100 twips
    // give 6.
    return twips / 15;
}

// Changes a copy of the widget's own palette, so its other colours stay as they are. Both roles
// are set because labels draw their text with WindowText and edit boxes with Text.
void setTextColour(QWidget* w, const QColor& c) {
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    w->setPalette(pal);
}

// The parent owns the label. Fixed captions pass an empty name and stay without an object name;
// the labels that are filled or switched later get one.
QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text = {}) {
    auto* l = new QLabel(text, parent);
    if (!name.isEmpty()) l->setObjectName(name);
    return l;
}

} // namespace

// The order matters. The rules, date pattern and photo size must be set before buildControls(),
// which places the photo and remarks by that size. fillList() comes last because selecting the
// first row at once runs showEntry(), which writes into the finished labels and reads the rules
// and the date pattern.
FrmReportshow::FrmReportshow(AppContext& ctx, const ViewerRequest& request, QWidget* parent)
    : Screen(ctx, QStringLiteral("FrmReportshow"), parent), m_ctx(ctx), m_query(request) {
    m_rules = ctx.rules();
    // Dates show as dd/MM/yyyy until the station's own format replaces it.
    m_datePattern =
        ctx.profile.DateFormat.trimmed().isEmpty() ? QStringLiteral("dd/MM/yyyy") : ctx.profile.DateFormat;
    m_photoTwips = ctx.certificatePositions.photoTwips();

    // Started by onLeave(). Stopping it first keeps the callback to one run for each start, and
    // m_closed is set before the signal goes out so that the delayed message of onCancel() can
    // tell that the viewer was left.
    m_timer1 = ctx.clock.createTimer();
    m_timer1->setCallback([this] {
        m_timer1->stop();
        m_closed = true;
        emit closed();
    });

    buildControls();
    applyStationRules();
    fillList();
}

FrmReportshow::~FrmReportshow() = default;

void FrmReportshow::buildControls() {
    setBackground(kViewerBackground);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, kPlainText);
    setPalette(pal);
    QFont f = font();
    f.setFamily(QStringLiteral("DejaVu Sans"));
    f = ui::withScriptFallbacks(f); // owners' names in Indian scripts
    f.setPointSize(10);
    f.setBold(true);
    setFont(f);
    resize(1024, 768);

    m_list = new QListView(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setGeometry(20, 40, 150, 580);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One row height: a date range of years lists in a fraction of a second instead of measuring every row.
    m_list->setUniformItemSizes(true);
    m_serials = new SerialListModel(m_list);
    m_list->setModel(m_serials);
    // Connected after setModel(), because the view gets a new selection model with its model and a
    // connection to the earlier one would stay silent. Mouse, arrow keys and setCurrentIndex() all
    // arrive here, so no other code has to load a record when the row changes.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) { showEntry(current.row()); });

    buildVehicleFrame();
    buildPhotoAndRemarks();
    buildReadingFrame();
    buildFooter();

    // Grey "Cmd" buttons; the whole screen's keys come to the form first.
    applyButtonConventions();
    enableKeyPreview();
}

// Frame2: the vehicle's data, a caption and its value on each row.
void FrmReportshow::buildVehicleFrame() {
    m_frame2 = new QGroupBox(this);
    m_frame2->setObjectName(QStringLiteral("Frame2"));
    m_frame2->setGeometry(190, 20, 400, 270);
    auto* g2 = new QGridLayout(m_frame2);
    // Adds the caption in column 0 and an empty value label in column 1, and returns the value
    // label for showRecord() to fill.
    auto addPair = [&](int row, const QString& caption, const QString& name) {
        g2->addWidget(makeLabel(m_frame2, {}, caption), row, 0);
        QLabel* v = makeLabel(m_frame2, name);
        g2->addWidget(v, row, 1);
        return v;
    };
    m_lbVno = addPair(0, QStringLiteral("Vehicle No."), QStringLiteral("LbVno"));
    m_lbMake = addPair(1, QStringLiteral("Make"), QStringLiteral("LbMake"));
    m_lbModel = addPair(2, QStringLiteral("Model"), QStringLiteral("LbModel"));
    m_lbType = addPair(3, QStringLiteral("Type"), QStringLiteral("LbType"));
    m_lbYrReg = addPair(4, QStringLiteral("Year of Regn."), QStringLiteral("LbYrReg"));
    m_lbKms = addPair(5, QStringLiteral("Kms Run"), QStringLiteral("LbKms"));
    m_lbDate = addPair(6, QStringLiteral("Test Date"), QStringLiteral("LbDate"));
    m_lbTime = addPair(7, QStringLiteral("Test Time"), QStringLiteral("LbTime"));
    m_lbChassis = addPair(8, QStringLiteral("Chassis No."), QStringLiteral("LbChassis"));
    m_lbEngNo = addPair(9, QStringLiteral("Engine No."), QStringLiteral("LbEngNo"));
}

// The photo, sized as the pass certificate prints it, and below it the remarks with their Edit button.
void FrmReportshow::buildPhotoAndRemarks() {
    m_image = makeLabel(this, QStringLiteral("Image1"));
    // The photo's size comes from the certificate positions in twips and the remarks box below
    // moves with it. A photo 3000 twips high is 200 pixels: it runs from 30 to 230 and the remarks
    // start at 240, leaving a gap of 10.
    m_image->setGeometry(610, 30, px(m_photoTwips.width()), px(m_photoTwips.height()));
    m_image->setFrameShape(QFrame::Box);
    m_image->setScaledContents(true);
    m_image->installEventFilter(this);

    m_frameRemarks = new QGroupBox(QStringLiteral("Remarks"), this);
    m_frameRemarks->setObjectName(QStringLiteral("FrameRemarks"));
    m_frameRemarks->setGeometry(610, 40 + px(m_photoTwips.height()), 400, 70);
    auto* gr = new QGridLayout(m_frameRemarks);
    m_txtRemarks = new QLineEdit(m_frameRemarks);
    m_txtRemarks->setObjectName(QStringLiteral("TxtRemarks"));
    m_txtRemarks->setMaxLength(30);
    // Being enabled is also the sign that remarks are being typed: previewKey() reads it to decide
    // whether P and Ctrl+C are shortcuts. Enabling the box anywhere but in onEdit() would switch
    // those keys off.
    m_txtRemarks->setEnabled(false);
    m_cmdEdit = new QPushButton(QStringLiteral("Edit"), m_frameRemarks);
    m_cmdEdit->setObjectName(QStringLiteral("CmdEdit"));
    gr->addWidget(m_txtRemarks, 0, 0);
    gr->addWidget(m_cmdEdit, 0, 1);
    m_frameRemarks->hide();
    connect(m_cmdEdit, &QPushButton::clicked, this, &FrmReportshow::onEdit);
}

// Frame1: the trial readings, a row for each of the ten trials, then the averages and the result.
void FrmReportshow::buildReadingFrame() {
    m_frame1 = new QGroupBox(QStringLiteral("Test Reading"), this);
    m_frame1->setObjectName(QStringLiteral("Frame1"));
    m_frame1->setGeometry(190, 300, 820, 330);
    auto* g1 = new QGridLayout(m_frame1);
    g1->setVerticalSpacing(2);
    const QStringList heads = {QStringLiteral("S.No."),        QStringLiteral("Opa (%)"),
                               QStringLiteral("K-Val  (1/m)"), QStringLiteral("Idle Rpm"),
                               QStringLiteral("Max. Rpm"),     QStringLiteral("Time in secs"),
                               QStringLiteral("Oil Temp")};
    for (int c = 0; c < heads.size(); ++c)
        g1->addWidget(makeLabel(m_frame1, {}, heads[c]), 0, c);
    // Grid row 0 holds the headings, so trial i stands in row i + 1 and its labels are named from
    // 1. For i = 0 that is LbO1 in row 1, while the oil temperature of the same trial is LbOt0.
    for (int i = 0; i < kTrialRows; ++i) {
        const QString n = QString::number(i + 1);
        m_lbS[i] = makeLabel(m_frame1, QStringLiteral("LbS") + n, n + QLatin1Char('.'));
        m_lbO[i] = makeLabel(m_frame1, QStringLiteral("LbO") + n);
        m_lbK[i] = makeLabel(m_frame1, QStringLiteral("LbK") + n);
        m_lbIr[i] = makeLabel(m_frame1, QStringLiteral("LbIr") + n);
        m_lbMr[i] = makeLabel(m_frame1, QStringLiteral("LbMr") + n);
        m_lbTme[i] = makeLabel(m_frame1, QStringLiteral("LbTme") + n);
        // The oil-temperature cells are a control array counted from 0.
        m_lbOt[i] = makeLabel(m_frame1, QStringLiteral("LbOt") + QString::number(i));
        QLabel* cells[] = {m_lbS[i], m_lbO[i], m_lbK[i], m_lbIr[i], m_lbMr[i], m_lbTme[i], m_lbOt[i]};
        // The 7 must match both the cells listed above and the headings, or a column would lose
        // its values or the loop would read past the array.
        for (int c = 0; c < 7; ++c)
            g1->addWidget(cells[c], i + 1, c);
    }
    g1->addWidget(makeLabel(m_frame1, {}, QStringLiteral("Average")), kTrialRows + 1, 0);
    m_lbOavg = makeLabel(m_frame1, QStringLiteral("LbOavg"));
    m_lbKavg = makeLabel(m_frame1, QStringLiteral("LbKavg"));
    g1->addWidget(m_lbOavg, kTrialRows + 1, 1);
    g1->addWidget(m_lbKavg, kTrialRows + 1, 2);
    g1->addWidget(makeLabel(m_frame1, {}, QStringLiteral("Result")), kTrialRows + 1, 3);
    m_lbRes = makeLabel(m_frame1, QStringLiteral("LbRes"));
    g1->addWidget(m_lbRes, kTrialRows + 1, 4);
}

// Validity and fee, the key hints, the altered-record mark, Tamil Nadu's button and Bihar's wait panel.
void FrmReportshow::buildFooter() {
    makeLabel(this, {}, QStringLiteral("Valid Till"))->setGeometry(190, 640, 90, 24);
    m_lbValid = makeLabel(this, QStringLiteral("LbValiddte"));
    m_lbValid->setGeometry(285, 640, 150, 24);
    makeLabel(this, {}, QStringLiteral("Fees  :   Rs"))->setGeometry(450, 640, 100, 24);
    m_lbFee = makeLabel(this, QStringLiteral("LbFee"));
    m_lbFee->setGeometry(555, 640, 100, 24);

    // The meter behind the values and the due date of its calibration in force when the test was stored.
    makeLabel(this, {}, QStringLiteral("Smoke meter"))->setGeometry(190, 730, 110, 24);
    m_lbMeter = makeLabel(this, QStringLiteral("LbMeter"));
    m_lbMeter->setGeometry(305, 730, 180, 24);
    makeLabel(this, {}, QStringLiteral("Calibration due"))->setGeometry(500, 730, 140, 24);
    m_lbCalibDue = makeLabel(this, QStringLiteral("LbCalibDue"));
    m_lbCalibDue->setGeometry(645, 730, 150, 24);

    m_label28 = makeLabel(this, QStringLiteral("Label28"), QStringLiteral("Press \"P\" to view report"));
    m_label28->setGeometry(190, 690, 260, 24);
    m_label29 = makeLabel(this, QStringLiteral("Label29"), QStringLiteral("Press \"Esc\" to Quit"));
    m_label29->setGeometry(460, 690, 200, 24);
    m_lbCancel =
        makeLabel(this, QStringLiteral("LbCancel"), QStringLiteral("Press \"Ctrl +C\" to Cancel report"));
    m_lbCancel->setGeometry(670, 690, 330, 24);
    // A test whose stored record no longer matches its seal was changed outside the program.
    m_lbAltered = makeLabel(this, QStringLiteral("LbAltered"), QStringLiteral("RECORD ALTERED"));
    m_lbAltered->setGeometry(670, 636, 340, 34); // beside the validity and fee, clear of the photo
    // White on red: red text on the viewer's blue would not read.
    m_lbAltered->setAlignment(Qt::AlignCenter);
    m_lbAltered->setStyleSheet(QStringLiteral(
        "QLabel { color: white; background: rgb(200, 0, 0); font-weight: bold; font-size: 18pt; }"));
    m_lbAltered->hide();
    // A test whose seal is not the one the chain's register received: rewritten and signed again here after
    // it went there. Where and as RECORD ALTERED shows (both never show at once).
    m_lbRegister =
        makeLabel(this, QStringLiteral("LbRegisterDiffers"), QStringLiteral("DIFFERS FROM THE REGISTER"));
    m_lbRegister->setGeometry(m_lbAltered->geometry());
    m_lbRegister->setAlignment(Qt::AlignCenter);
    // RECORD ALTERED's white on red, a little smaller: the longer words fit the same box.
    m_lbRegister->setStyleSheet(QStringLiteral(
        "QLabel { color: white; background: rgb(200, 0, 0); font-weight: bold; font-size: 14pt; }"));
    m_lbRegister->hide();
    // A flagged test: black on orange, across the row between the validity and the key hints.
    m_lbFlags = makeLabel(this, QStringLiteral("LbFlags"));
    m_lbFlags->setGeometry(190, 670, 820, 20);
    m_lbFlags->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_lbFlags->setStyleSheet(QStringLiteral(
        "QLabel { color: black; background: rgb(255, 140, 0); font-weight: bold; padding-left: 6px; }"));
    m_lbFlags->hide();

    m_cmdTN = new QPushButton(QStringLiteral("Create File"), this);
    m_cmdTN->setObjectName(QStringLiteral("CmdTN"));
    m_cmdTN->setGeometry(20, 640, 150, 30);
    connect(m_cmdTN, &QPushButton::clicked, this, &FrmReportshow::onCreateFile);

    m_picBihar = new QFrame(this);
    m_picBihar->setObjectName(QStringLiteral("Pic_Bihar"));
    m_picBihar->setGeometry(362, 330, 300, 80);
    static_cast<QFrame*>(m_picBihar)->setFrameShape(QFrame::Box);
    // The box stands over the trial readings: it paints its own ground, or the readings show through it.
    m_picBihar->setAutoFillBackground(true);
    QPalette waitPalette = m_picBihar->palette();
    waitPalette.setColor(QPalette::Window, Qt::white);
    waitPalette.setColor(QPalette::WindowText, Qt::black);
    m_picBihar->setPalette(waitPalette);
    auto* wait = makeLabel(m_picBihar, {}, QStringLiteral("Please wait.....,"));
    wait->setGeometry(10, 25, 280, 30);
    wait->setAlignment(Qt::AlignCenter);
    // Stays hidden until the function from pleaseWait() is called with true.
    m_picBihar->hide();
}

// Runs once, after the controls exist. Both the cancel hint and the file button are hidden first,
// then at most one branch brings one back: a station that cancels tests gets neither the file
// button nor the Word hint, even if the later rules hold too.
void FrmReportshow::applyStationRules() {
    m_frameRemarks->setVisible(m_rules.viewerRemarks());
    if (m_ctx.profile.CertificateFormat == 1) m_label28->setText(QStringLiteral("Press P to Print report"));
    m_lbCancel->hide();
    m_cmdTN->hide();
    if (m_rules.cancelsTests()) {
        m_lbCancel->show();
    } else if (m_rules.writesTnDataFile()) {
        // The file covers the dates from m_query.from to m_query.to, so the button is offered just
        // when the viewer was opened for a date range.
        m_cmdTN->setVisible(m_query.mode == kDateRange);
    } else if (m_rules.makesWordDocuments()) {
        // The hint stays on the footer's key line: the old form's place for it is inside the trial table.
        m_lbCancel->setText(QStringLiteral("Press  'F10' to Create Word Document"));
        m_lbCancel->show();
    }
}

// Without a main database the list stays empty. If the query fails the operator gets the message
// and an empty list is set. In both cases no record is loaded, and the print, document and cancel
// actions return at once.
void FrmReportshow::fillList() {
    if (!m_ctx.mainDb) return;
    SerialList serials;
    try {
        serials = ViewerSerials(*m_ctx.mainDb, m_query, m_rules);
    } catch (const db::DbError& e) {
        m_ctx.prompter.message(e.message(), PromptIcon::Error);
    }
    m_serials->setSerials(std::move(serials));
    // Making the first row current is what loads the first record, through the connection made in
    // buildControls().
    if (m_serials->rowCount() > 0) m_list->setCurrentIndex(m_serials->index(0));
    m_list->setFocus();
}

// The serial of the row that is current now. Cancelling and saving remarks go by this one, while
// printing goes by the copied record.
QString FrmReportshow::listedSerial() const {
    return m_serials->serial(m_list->currentIndex().row());
}

// A row below 0 means that nothing is current, and the screen keeps what it shows. Otherwise
// labels and photo are refreshed even when loading fails, so they never go on showing the previous
// test under a newly chosen serial.
void FrmReportshow::showEntry(int row) {
    if (row < 0 || !m_ctx.mainDb) return;
    try {
        m_record = loadViewerRecord(*m_ctx.mainDb, m_serials->serial(row));
    } catch (const db::DbError& e) {
        // Dropping the record makes showRecord() blank the labels and ImageShow() clear the photo,
        // and it stops the keys from acting on the test shown before.
        m_record.reset();
        m_ctx.prompter.message(e.message(), PromptIcon::Error);
    }
    showRecord();
    ImageShow();
}

// Needed after a write to the current test: the row does not change, so the list sends no signal
// and the labels would keep the old values.
void FrmReportshow::reloadRecord() {
    showEntry(m_list->currentIndex().row());
}

// Fills every label from m_record, or blanks them when there is none. The texts must be set before
// the calls at the end, because CountCheck() and the Kerala check read the result, the average and
// the readings back from the labels.
void FrmReportshow::showRecord() {
    const auto text = [this](const char* column) {
        return m_record ? m_record->text(QLatin1String(column)) : QString();
    };
    // Gives an empty variant both without a record and for a column the row does not have, so a
    // missing reading needs no check of its own below.
    const auto value = [this](const QString& column) {
        return m_record && m_record->row.has(column) ? m_record->row.value(column) : QVariant();
    };
    m_lbVno->setText(text("VehicleNo"));
    m_lbMake->setText(text("make"));
    m_lbModel->setText(text("model"));
    m_lbType->setText(text("vehicletype"));
    m_lbYrReg->setText(text("YrReg"));
    m_lbKms->setText(text("kmscovered"));
    m_lbChassis->setText(text("Chassisno"));
    m_lbEngNo->setText(text("EngNo"));
    // This text and those of the validity and the time are handed on to the printed sheet by
    // onPrint() and onDocument(), so a change of format here changes the certificate as well.
    m_lbDate->setText(report::formatValue(value(QStringLiteral("Testdate")), m_datePattern));
    m_lbTime->setText(text("TestTime"));
    m_lbValid->setText(report::formatValue(value(QStringLiteral("Validtill")), m_datePattern));
    m_lbFee->setText(text("Fee"));
    // A test from before they were kept names neither.
    m_lbMeter->setText(!m_record                           ? QString()
                       : m_record->meterIdentity.isEmpty() ? QStringLiteral("-")
                                                           : m_record->meterIdentity);
    m_lbCalibDue->setText(!m_record ? QString()
                          : m_record->calibrationDue
                              ? report::formatValue(*m_record->calibrationDue, m_datePattern)
                              : QStringLiteral("-"));
    // The columns are numbered from 1 for every reading, the oil temperature included: i = 0 reads
    // O1, K1 and OT1, although the label of the last is named LbOt0.
    for (int i = 0; i < kTrialRows; ++i) {
        const QString n = QString::number(i + 1);
        m_lbO[i]->setText(report::formatValue(value(QStringLiteral("O") + n), QStringLiteral("#00.0")));
        m_lbK[i]->setText(report::formatValue(value(QStringLiteral("K") + n), QStringLiteral("#0.00")));
        m_lbIr[i]->setText(report::formatValue(value(QStringLiteral("ir") + n), QStringLiteral("#0.00")));
        m_lbMr[i]->setText(report::formatValue(value(QStringLiteral("mr") + n), QStringLiteral("#0.00")));
        m_lbTme[i]->setText(report::formatValue(value(QStringLiteral("tm") + n), QStringLiteral("0.0")));
        m_lbOt[i]->setText(report::formatValue(value(QStringLiteral("OT") + n), QStringLiteral("#000")));
    }
    m_lbOavg->setText(report::formatValue(value(QStringLiteral("Oavg")), QStringLiteral("#00.0")));
    m_lbKavg->setText(report::formatValue(value(QStringLiteral("Kavg")), QStringLiteral("#0.00")));
    m_lbRes->setText(text("Result"));
    m_txtRemarks->setText(text("Remarks"));
    // Cleared for each record, so a mark cannot carry over from the test shown before. It turns
    // true just when the check ran and reported Altered; a check that fails is logged and leaves
    // it false.
    m_altered = false;
    if (m_record && m_ctx.mainDb && !m_ctx.settings.sealKey.isEmpty()) {
        try {
            m_altered = seal::CheckTest(*m_ctx.mainDb, m_ctx.settings.sealKey, m_record->serial) ==
                        seal::SealState::Altered;
        } catch (const db::DbError& e) {
            // A station whose seal tables are not there yet: nothing is signed, nothing to show.
            qCWarning(lcViewer).noquote()
                << "the seal of" << m_record->serial << "could not be checked:" << e.message();
        }
    }
    m_lbAltered->setVisible(m_altered);
    // An altered record is left out here, which keeps the two marks from covering each other in
    // their shared place. confirmAltered() uses both values to choose its question.
    m_differs = !m_altered && m_record && m_ctx.registerState.differs.contains(m_record->serial);
    m_lbRegister->setVisible(m_differs);
    QStringList flagged;
    if (m_record && m_ctx.mainDb) {
        try {
            // Several flags of one kind give their title once. Two flags of kind A and one of kind
            // B read "FLAGGED: A, B", followed by the note in brackets.
            for (const flags::Flag& f : flags::flagsOf(*m_ctx.mainDb, m_record->serial))
                if (!flagged.contains(flags::kindTitle(f.kind))) flagged << flags::kindTitle(f.kind);
        } catch (const db::DbError&) {
            // A station without the flag table yet: nothing was flagged.
        }
    }
    m_lbFlags->setText(flagged.isEmpty() ? QString()
                                         : QStringLiteral("FLAGGED: %1 (a reason to look, not proof)")
                                               .arg(flagged.join(QStringLiteral(", "))));
    m_lbFlags->setVisible(!flagged.isEmpty());

    // Every row is shown first, then CountCheck() hides and colours rows for this record. With no
    // record the count passed is 0.
    VisibleCheck();
    m_recCount = m_record ? m_record->recCount : 0;
    CountCheck(m_recCount);
    // Works on the readings as displayed, already formatted, and not on the stored numbers. The
    // outcome in m_kerala travels with the sheet when a test is printed or made into a document.
    if (m_rules.checksKeralaTrials()) {
        std::array<QString, kTrialRows> opa, k;
        for (int i = 0; i < kTrialRows; ++i) {
            opa[i] = m_lbO[i]->text();
            k[i] = m_lbK[i]->text();
        }
        Kerala_check(m_recCount, opa, k, m_kerala);
    }
}

// Starts by dropping the old picture, so whichever way the method ends, m_photo belongs to the
// current record or is null, and a print takes the same picture the screen shows.
void FrmReportshow::ImageShow() {
    m_photo = QImage();
    // Under this rule the photo is shown just in the viewer opened for the test completed a moment
    // ago. In the other modes m_photo stays null, so a print from there carries no photo either.
    if (m_rules.photoOnlyOfTheNewTest() && m_query.mode != kJustCompleted) {
        m_image->clear();
        m_image->hide();
        return;
    }
    m_image->show();
    // A record without a photo shows none, never the photo of the record shown before.
    if (m_record && m_ctx.imageDb) {
        try {
            m_photo = QImage::fromData(loadPhoto(*m_ctx.imageDb, m_record->serial));
        } catch (const db::DbError& e) {
            m_ctx.prompter.message(e.message(), PromptIcon::Error);
        }
    }
    // Covers a missing photo, a failed read and data that Qt cannot decode as an image: fromData()
    // then returns a null image.
    if (m_photo.isNull())
        m_image->clear();
    else
        m_image->setPixmap(QPixmap::fromImage(m_photo));
}

void FrmReportshow::VisibleCheck() {
    for (int i = 0; i < kTrialRows; ++i)
        for (QLabel* l : {m_lbS[i], m_lbO[i], m_lbK[i], m_lbIr[i], m_lbMr[i], m_lbTme[i], m_lbOt[i]})
            l->show();
}

// The namespace must be named in the call: inside the class, plain CountCheck is this method and
// would not find the free function that decides the look of the rows. The row number is shown or
// hidden with its readings but keeps its colour.
void FrmReportshow::CountCheck(int u) {
    const TrialRowLook look = cert::CountCheck(u, m_lbRes->text(), m_lbOavg->text());
    for (int i = 0; i < kTrialRows; ++i) {
        for (QLabel* l : {m_lbS[i], m_lbO[i], m_lbK[i], m_lbIr[i], m_lbMr[i], m_lbTme[i], m_lbOt[i]})
            l->setVisible(look.visible[i]);
        for (QLabel* l : {m_lbO[i], m_lbK[i], m_lbIr[i], m_lbMr[i], m_lbTme[i], m_lbOt[i]})
            setTextColour(l, look.colour[i]);
    }
}

// A click on the photo gives the focus back to the list, so the arrow keys move through the tests
// again. The event still goes on to the base class.
bool FrmReportshow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_image && event->type() == QEvent::MouseButtonPress) m_list->setFocus();
    return Screen::eventFilter(watched, event);
}

// Returning true means the key is used up; false leaves it to the widget that has the focus, which
// is how a P reaches the remarks box while it is edited.
bool FrmReportshow::previewKey(QKeyEvent* e) {
    // Masked so that other modifier bits, such as the keypad's, do not spoil the comparison with
    // plain Ctrl. Ctrl+Shift+C is not equal to Ctrl and so does not cancel.
    const Qt::KeyboardModifiers mods =
        e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Between Edit and Save, letters belong to the remarks box.
    const bool typing = m_txtRemarks->isEnabled();
    // A held key prints, cancels or leaves once: its repeats do nothing.
    if (e->isAutoRepeat() && !typing &&
        (e->key() == Qt::Key_Escape || e->key() == Qt::Key_F10 || e->key() == Qt::Key_P ||
         (e->key() == Qt::Key_C && mods == Qt::ControlModifier)))
        return true;
    switch (e->key()) {
    case Qt::Key_Escape:
        onLeave();
        return true;
    case Qt::Key_F10:
        onDocument();
        return true;
    case Qt::Key_P:
        // Shift is allowed, so both p and P print; with Ctrl or Alt the key is left alone.
        if (typing || (mods & (Qt::ControlModifier | Qt::AltModifier))) return false;
        onPrint();
        return true;
    case Qt::Key_C:
        if (typing || mods != Qt::ControlModifier) return false;
        onCancel();
        return true;
    default:
        return false;
    }
}

// Returns true at once for a record without a mark. The question can stay open while the event
// loop runs and the screen may be gone when it is answered, hence the guarded pointer: in that
// case the result is false and callers must return without touching a member.
bool FrmReportshow::confirmAltered() {
    if (!m_altered && !m_differs) return true;
    const QPointer<FrmReportshow> self(this);
    const bool anyway = m_ctx.prompter.ask(
        m_altered ? QStringLiteral("RECORD ALTERED: this test was changed outside the program after it was "
                                   "stored. Print its certificate anyway?")
                  : QStringLiteral("DIFFERS FROM THE REGISTER: this test was changed after the chain's "
                                   "register received it. Print its certificate anyway?"),
        PromptIcon::Warning);
    return self && anyway;
}

// Needs a loaded record. The key joins action and serial, so "P:1024" blocks a second print of
// test 1024 but neither its "F10:1024" document nor a print of another test. The lease can outlive
// the screen, so its function checks the guarded pointer before it removes the key.
std::optional<PrintLease> FrmReportshow::leaseFor(const QString& action) {
    const QString key = action + QLatin1Char(':') + m_record->serial;
    if (m_printing.contains(key)) return std::nullopt; // the same test is still on its way out
    m_printing.insert(key);
    const QPointer<FrmReportshow> self(this);
    return PrintLease([self, key] {
        if (self) self->m_printing.remove(key);
    });
}

void FrmReportshow::onPrint() {
    if (!m_record) return;
    // Everything the print needs is taken now: the operator may move on the list during its waits.
    const SheetInputs sheet{*m_record,         m_photo,          m_lbDate->text(),
                            m_lbValid->text(), m_lbTime->text(), m_kerala};
    // Asked before any question is put, so pressing P again on a test still being printed does
    // nothing visible. leaseFor() repeats the check because the question in between takes time.
    if (m_printing.contains(QStringLiteral("P:") + sheet.record.serial)) return;
    // A vhMode of 1 marks a commercial vehicle, as the message in onDocument() shows. With the
    // fitness rule such a test takes the Bihar report; the others take the ordinary certificate.
    const bool bihar = m_rules.fitnessAfterCommercialTest() && sheet.record.vhMode == 1;
    if (!bihar && m_rules.refusesPrintOfCancelled() && sheet.record.cancelled) {
        m_ctx.prompter.message(QStringLiteral("Cannot print on cancelled certificate"), PromptIcon::Error);
        return;
    }
    if (!confirmAltered()) return;
    std::optional<PrintLease> lease = leaseFor(QStringLiteral("P"));
    if (!lease) return;
    if (bihar) {
        BH_WB_REPORT(m_ctx, sheet, stationReportServices(m_ctx), this, pleaseWait(), {}, *lease);
        return;
    }
    // On a database error the lease is ended by hand. Otherwise the key could stay in m_printing
    // and P would go on being ignored for this test.
    try {
        PrintCertificate(m_ctx, sheet, this, *lease);
    } catch (const db::DbError& e) {
        // A locked or damaged database while the certificate reads its record: tell the operator, keep the
        // screen.
        lease->end();
        m_ctx.prompter.message(e.message(), PromptIcon::Error);
    }
}

// Does nothing at stations whose rules do not cancel tests, even though Ctrl+C always arrives
// here. The outcome starts as NoRecord, which ends the method silently.
void FrmReportshow::onCancel() {
    if (!m_record || !m_ctx.mainDb) return;
    if (!m_rules.cancelsTests()) return;
    CancelOutcome outcome = CancelOutcome::NoRecord;
    try {
        outcome = cancelTest(*m_ctx.mainDb, listedSerial(), m_ctx.settings.sealKey);
        // Listeners are told just after a real cancel, not when the test was cancelled before. The
        // callback is optional and has to be checked before the call.
        if (outcome == CancelOutcome::Cancelled && m_ctx.testsChanged) m_ctx.testsChanged();
    } catch (const db::DbError& e) {
        m_ctx.prompter.message(e.message(), PromptIcon::Error);
        return;
    }
    if (outcome == CancelOutcome::NoRecord) return;
    if (outcome == CancelOutcome::AlreadyCancelled) {
        m_ctx.prompter.message(QStringLiteral("Test already cancelled"), PromptIcon::Error);
        return;
    }
    // The cancel is committed: every key sees the cancelled record from now on. The message follows 2 s
    // later, unless the viewer was left meanwhile.
    reloadRecord();
    m_ctx.clock.singleShot(2000, this, [this] {
        if (m_closed) return; // left meanwhile; the screen goes with the next turn of the event loop
        m_ctx.prompter.message(QStringLiteral("Test cancelled"), PromptIcon::Information);
        m_list->setFocus();
    });
}

// The refusals come in order: wrong station or vehicle, the same document still being made, a
// marked record not confirmed, then an unusable choice. The lease is taken last, so none of these
// early returns leaves a key behind.
void FrmReportshow::onDocument() {
    if (!m_record) return;
    if (!(m_rules.makesWordDocuments() && m_record->vhMode == 1)) {
        m_ctx.prompter.message(QStringLiteral("This feature is available only for Commercial type Vehicles"),
                               PromptIcon::Information);
        return;
    }
    const SheetInputs sheet{*m_record,         m_photo,          m_lbDate->text(),
                            m_lbValid->text(), m_lbTime->text(), m_kerala};
    if (m_printing.contains(QStringLiteral("F10:") + sheet.record.serial)) return;
    if (!confirmAltered()) return;
    const std::optional<QString> answer = m_ctx.prompter.input(
        QStringLiteral("Enter '1' to create word file containing PUC certificate alone.\n"
                       "Enter '2' to create word file containing FITNESS certificate alone.\n"
                       "Enter '3' to create word file containing BOTH the certificate."));
    bool ok = false;
    // Spaces around the digit are accepted: " 2 " gives 2. No answer at all becomes an empty text,
    // which is not a number, so it ends in the same message as "4" or "x".
    const int choice = answer.value_or(QString()).trimmed().toInt(&ok);
    if (!ok || choice < 1 || choice > 3) {
        m_ctx.prompter.message(QStringLiteral("Invalid Entry"), PromptIcon::Error);
        return;
    }
    std::optional<PrintLease> lease = leaseFor(QStringLiteral("F10"));
    if (!lease) return;
    BiharDocument(
        m_ctx, sheet, choice, this, pleaseWait(), [this](const FileResult&) { m_list->setFocus(); }, *lease);
}

// Returns a function for the printing code, which calls it with true when a wait begins and false
// when it ends.
PleaseWait FrmReportshow::pleaseWait() {
    // Two prints can wait at once (P on one test, then on another): the box stays until the last is done.
    return [this](bool shown) {
        // Counts the waits: two prints take it to 2, the first to finish leaves 1 and the box
        // stays, the second brings 0 and hides it. Without the lower bound a spare false would
        // give -1, and the next wait would reach just 0 and show nothing.
        m_waiting = std::max(0, m_waiting + (shown ? 1 : -1));
        m_picBihar->setVisible(m_waiting > 0);
        if (shown) m_picBihar->raise();
    };
}

void FrmReportshow::onCreateFile() {
    if (!m_ctx.mainDb) return;
    FileResult result;
    try {
        result =
            CreateTnDataFile(*m_ctx.mainDb, m_ctx.profile, m_ctx.folder.root(), m_query.from, m_query.to);
    } catch (const db::DbError& e) {
        // A database error joins the result's own error text, so one message below serves both.
        // Finding no data for the dates is reported as information, any other failure as an error.
        result.error = e.message();
    }
    if (result.ok())
        m_ctx.prompter.message(QStringLiteral("File Created in  ") +
                                   QDir::toNativeSeparators(m_ctx.folder.root()),
                               PromptIcon::Information);
    else
        m_ctx.prompter.message(result.error, result.error == QLatin1String(kNoData) ? PromptIcon::Information
                                                                                    : PromptIcon::Error);
    m_list->setFocus();
}

void FrmReportshow::onEdit() {
    // The button's caption is the state: "Edit" means the box is closed, "Save" that it is open.
    // Rewording or translating it in buildPhotoAndRemarks() without changing this test would break
    // the switch.
    if (m_cmdEdit->text() == QLatin1String("Edit")) {
        m_txtRemarks->setEnabled(true);
        m_txtRemarks->setFocus();
        m_cmdEdit->setText(QStringLiteral("Save"));
        return;
    }
    m_txtRemarks->setEnabled(false);
    if (m_record && m_ctx.mainDb) {
        try {
            // The seal key goes along because the remarks are written to a sealed test.
            saveRemarks(*m_ctx.mainDb, listedSerial(), m_txtRemarks->text(), m_ctx.settings.sealKey);
            if (m_ctx.testsChanged) m_ctx.testsChanged();
        } catch (const db::DbError& e) {
            m_ctx.prompter.message(e.message(), PromptIcon::Error);
        }
        // Runs after a failed save too, so the box shows what the database holds, and the marks
        // are worked out afresh.
        reloadRecord();
    }
    m_cmdEdit->setText(QStringLiteral("Edit"));
    m_list->setFocus();
}

// Where the photo is kept just for the new test, leaving also finishes the job: the operator must
// agree first, and both "No" and a database error keep the screen open. PreviousJob is reset after
// that step has succeeded, not before.
void FrmReportshow::onLeave() {
    if (m_rules.photoOnlyOfTheNewTest() && m_query.mode == kJustCompleted) {
        const bool yes =
            m_ctx.prompter.ask(QStringLiteral("Make sure the test certificate is printed correctly\n"
                                              "Press 'Yes' to delete photo and exit\n"
                                              "Press 'No' to remain in this screen."),
                               PromptIcon::Question);
        if (!yes) return;
        if (m_ctx.mainDb && m_ctx.imageDb) {
            try {
                finishTamilNaduJob(*m_ctx.mainDb, *m_ctx.imageDb);
            } catch (const db::DbError& e) {
                m_ctx.prompter.message(e.message(), PromptIcon::Error);
                return;
            }
        }
        m_ctx.profile.PreviousJob = 0;
    }
    // The screen is not closed from within the key handler: closed() goes out from the timer about
    // 100 ms later, when the handler has returned.
    m_timer1->start(100);
}

} // namespace fx::cert
