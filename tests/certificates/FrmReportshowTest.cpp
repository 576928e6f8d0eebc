// The certificate viewer worked from the keyboard: what it shows, asks and changes.
#include "PdfText.h"
#include "ViewerStation.h"

#include "certificates/Frm_Bihar.h"

#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

using cert::FrmReportshow;

// A missing control fails the test without ending it and comes back as null. The default type
// suits callers that need only what every widget has, such as geometry, palette or the hidden
// flag.
template <class T = QWidget> T* control(QWidget* w, const QString& name) {
    T* c = w->findChild<T*>(name);
    if (!c) ADD_FAILURE() << "no control " << name.toStdString();
    return c;
}
QString text(QWidget* w, const QString& name) {
    return control<QLabel>(w, name)->text();
}
// Reads the palette, which is where the viewer's text colours are expected to be set.
QColor colour(QWidget* w, const QString& name) {
    return control(w, name)->palette().color(QPalette::WindowText);
}
// Sends the key to the list of tests rather than to the screen, so the viewer has to pick up its
// shortcuts while List1 is the receiver.
void key(QWidget* screen, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(control<QListView>(screen, QStringLiteral("List1")), k, m);
}
// The report window P opened, if any.
report::ReportViewer* reportWindow() {
    // Gives the first report window among the application's top-level widgets, or null. A window
    // left over from an earlier step would be found too.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<report::ReportViewer*>(w)) return r;
    return nullptr;
}

// RecCount is the number of trials not shown: 10 - RecCount rows are visible. Yellow marks the
// last four of them, or all when there are fewer, for a PASS and for an ABORTED test that has an
// average. A FAIL, or an ABORTED test whose Oavg is dashes, stays white.
TEST(FrmReportshowTest, HidesUnrecordedRowsAndColoursTheCountedTrials) {
    const QColor white(255, 255, 255), yellow(255, 255, 0);
    struct Case {
        int recCount;
        const char* result;
        const char* oavg;
        // For example, RecCount 0 shows rows 1 to 10 with 7 to 10 yellow, while RecCount 8 shows
        // two rows, both yellow.
        int shown;       // rows 1..shown visible
        int firstYellow; // rows firstYellow..shown yellow; 0: none
    } cases[] = {
        {6, "PASS", "40.0", 4, 1},   {8, "PASS", "40.0", 2, 1},     {0, "PASS", "40.0", 10, 7},
        {7, "FAIL", "70.0", 3, 0},   {5, "ABORTED", "-----", 5, 0}, {5, "ABORTED", "12.5", 5, 2},
        {10, "FAIL", "-----", 0, 0},
    };
    ViewerStation s;
    int serial = 0;
    for (const Case& c : cases) {
        // All cases share one database, so each gets its own serial number, S1 to S7, and the
        // viewer is opened on exactly that one.
        const QString sno = QStringLiteral("S%1").arg(++serial);
        s.insertReading({{u"Serialno"_s, sno},
                         {u"RecCount"_s, c.recCount},
                         {u"Result"_s, QLatin1String(c.result)},
                         {u"Oavg"_s, QLatin1String(c.oavg)}});
        auto v = s.open(4, sno);
        for (int r = 1; r <= 10; ++r) {
            const QString n = QString::number(r);
            const bool shown = r <= c.shown;
            SCOPED_TRACE(testing::Message() << "RecCount " << c.recCount << " " << c.result << " row " << r);
            // isHidden reports the control's own flag, whereas isVisible would also be false
            // whenever a parent is not on screen.
            EXPECT_EQ(!control(v.get(), u"LbS"_s + n)->isHidden(), shown);
            // The LbOt labels count from 0, so the one on row r is LbOt followed by r - 1.
            EXPECT_EQ(!control(v.get(), u"LbOt"_s + QString::number(r - 1))->isHidden(), shown);
            if (!shown) continue;
            const QColor want = c.firstYellow && r >= c.firstYellow ? yellow : white;
            for (const char* cell : {"LbO", "LbK", "LbIr", "LbMr", "LbTme"})
                EXPECT_EQ(colour(v.get(), QLatin1String(cell) + n), want);
            EXPECT_EQ(colour(v.get(), u"LbOt"_s + QString::number(r - 1)), want);
        }
    }
}

TEST(FrmReportshowTest, ShowsTheRecordInItsFormatsWithItsOwnPhoto) {
    ViewerStation s;
    s.ctx.profile.DateFormat = QStringLiteral("dd-MMM-YYYY");
    // RecCount 9 leaves one visible trial, so only the first value of each kind is filled in. The
    // values are picked to show rounding and padding: 5.26 becomes 05.3, 1.26 becomes 1.3 and the
    // text 85 becomes 085.
    s.insertReading({{u"Serialno"_s, u"A1"_s},
                     {u"VehicleNo"_s, u"KA05MN1234"_s},
                     {u"make"_s, u"TATA"_s},
                     {u"RecCount"_s, 9},
                     {u"O1"_s, 5.26},
                     {u"K1"_s, 0.3},
                     {u"ir1"_s, 800},
                     {u"mr1"_s, 2400},
                     {u"tm1"_s, 1.26},
                     {u"OT1"_s, u"85"_s},
                     {u"Oavg"_s, u"5.3"_s},
                     {u"Kavg"_s, u"0.30"_s},
                     {u"Testdate"_s, QDate(2024, 1, 31)},
                     {u"Validtill"_s, QDate(2025, 1, 30)},
                     {u"Fee"_s, 100.0}});
    // Holds text where the first record has a date and a number. The viewer must show the
    // asterisks and dashes unchanged instead of trying to format them.
    s.insertReading({{u"Serialno"_s, u"A2"_s},
                     {u"Result"_s, u"FAIL"_s},
                     {u"Validtill"_s, u"*****"_s},
                     {u"Oavg"_s, u"-----"_s}});
    s.insertPhoto(QStringLiteral("A1"), jpegOf(Qt::red));
    // Mode 1 lists the tests of a date range, so the request needs both ends before the viewer
    // opens; mode 4 is given a serial number instead.
    s.request.from = QDate(2024, 1, 1);
    s.request.to = QDate(2024, 12, 31);
    auto v = s.open(1);

    EXPECT_EQ(text(v.get(), u"LbVno"_s), u"KA05MN1234"_s);
    EXPECT_EQ(text(v.get(), u"LbMake"_s), u"TATA"_s);
    EXPECT_EQ(text(v.get(), u"LbO1"_s), u"05.3"_s);
    EXPECT_EQ(text(v.get(), u"LbK1"_s), u"0.30"_s);
    EXPECT_EQ(text(v.get(), u"LbIr1"_s), u"800.00"_s);
    EXPECT_EQ(text(v.get(), u"LbTme1"_s), u"1.3"_s);
    EXPECT_EQ(text(v.get(), u"LbOt0"_s), u"085"_s);
    EXPECT_EQ(text(v.get(), u"LbDate"_s), u"31-Jan-2024"_s);
    EXPECT_EQ(text(v.get(), u"LbValiddte"_s), u"30-Jan-2025"_s);
    EXPECT_EQ(text(v.get(), u"LbRes"_s), u"PASS"_s);
    // Stops the test here when there is no photo, since reading a pixel of a null image is
    // invalid.
    ASSERT_FALSE(v->photo().isNull());
    // JPEG is lossy, so the red is compared with a threshold and not with exactly 255.
    EXPECT_GT(qRed(v->photo().pixel(10, 10)), 200);
    // Integer division drops the remainder on both sides, giving 286 by 166.
    EXPECT_EQ(control(v.get(), u"Image1"_s)->size(), QSize(4300 / 15, 2500 / 15));

    // The next record has no photo: it shows none rather than the one before.
    QTest::keyClick(control<QListView>(v.get(), u"List1"_s), Qt::Key_Down);
    // Moving the selection is enough to load the other record; no Enter is pressed.
    EXPECT_EQ(text(v.get(), u"LbRes"_s), u"FAIL"_s);
    EXPECT_EQ(text(v.get(), u"LbValiddte"_s), u"*****"_s);
    EXPECT_EQ(text(v.get(), u"LbOavg"_s), u"-----"_s);
    EXPECT_TRUE(v->photo().isNull());
    EXPECT_TRUE(control<QLabel>(v.get(), u"Image1"_s)->pixmap().isNull());
}

// The day's summary starts at 3 tests and a fee of 300. One cancel takes off one test and this
// reading's fee of 100, leaving 2 and 200; a second Ctrl+C only brings a message and must not
// subtract again.
TEST(FrmReportshowTest, DelhiCancelsOnceAndRefusesToPrintTheCancelledTest) {
    ViewerStation s(QStringLiteral("DL"));
    s.insertReading({{u"Serialno"_s, u"D1"_s}, {u"Testdate"_s, QDate(2024, 2, 1)}, {u"Fee"_s, 100.0}});
    s.main().exec(u"INSERT INTO feesummary (dte, type, Fee) VALUES (?, '3', 300)"_s, {QDate(2024, 2, 1)});
    auto v = s.open(4, QStringLiteral("D1"));
    EXPECT_FALSE(control(v.get(), u"LbCancel"_s)->isHidden());
    EXPECT_FALSE(control(v.get(), u"FrameRemarks"_s)->isHidden());

    // The expected messages are queued in order before the keys are sent, and allConsumed then
    // proves that both came.
    s.prompter.expectMessage(u"Test cancelled"_s).expectMessage(u"Test already cancelled"_s);
    key(v.get(), Qt::Key_C, Qt::ControlModifier);
    s.clock.advance(2000); // "Test cancelled" comes 2 s after the cancel
    key(v.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(s.prompter.allConsumed());

    const db::Row sum = s.main().first(u"SELECT type, Fee FROM feesummary"_s);
    // Reading 1 and 100 here would mean that the second Ctrl+C was counted as well.
    EXPECT_EQ(sum.text(0), u"2"_s);
    EXPECT_DOUBLE_EQ(sum.value(1).toDouble(), 200.0);
    const db::Row rec = s.main().first(u"SELECT cancel, Remarks FROM reading WHERE Serialno = 'D1'"_s);
    EXPECT_EQ(rec.text(0), u"1"_s);
    EXPECT_EQ(rec.text(1), u"CANCEL"_s);
    // The box on screen must follow the stored remark without the record being opened again.
    EXPECT_EQ(control<QLineEdit>(v.get(), u"TxtRemarks"_s)->text(), u"CANCEL"_s);

    s.prompter.expectMessage(u"Cannot print on cancelled certificate"_s);
    key(v.get(), Qt::Key_P);
    EXPECT_TRUE(s.prompter.allConsumed());
}

// Counts the report windows, where reportWindow would stop at the first and could not tell one
// from several.
int reportWindows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<report::ReportViewer*>(w) != nullptr;
    return n;
}

// Imitates a key held down: one real press, then presses flagged as auto-repeat, then a single
// release. QTest::keyClick cannot do this, because each call sends a complete press and release.
void heldKey(QWidget* screen, Qt::Key k, int repeats) {
    QWidget* list = control<QListView>(screen, QStringLiteral("List1"));
    // A key event carries the typed character besides the key code, so Key_P is given the
    // lower-case "p" that an unshifted key produces.
    const QString text = QKeySequence(k).toString().toLower();
    QKeyEvent first(QEvent::KeyPress, k, Qt::NoModifier, text, false);
    QApplication::sendEvent(list, &first);
    for (int i = 0; i < repeats; ++i) {
        QKeyEvent again(QEvent::KeyPress, k, Qt::NoModifier, text, true);
        QApplication::sendEvent(list, &again);
    }
    QKeyEvent up(QEvent::KeyRelease, k, Qt::NoModifier, text, false);
    QApplication::sendEvent(list, &up);
}

TEST(FrmReportshowTest, KeysWithinTheTwoSecondsAfterADelhiCancelSeeTheCancel) {
    // P and ESC right after Ctrl+C: the cancel is committed and visible at once; a viewer that was left
    // meanwhile never shows "Test cancelled".
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "ESC" : "P");
        ViewerStation s(QStringLiteral("DL"));
        s.insertReading({{u"Serialno"_s, u"D1"_s}, {u"Testdate"_s, QDate(2024, 2, 1)}, {u"Fee"_s, 100.0}});
        auto v = s.open(4, QStringLiteral("D1"));
        // Gives up ownership when the viewer closes, so v turns null, and leaves the deletion to
        // the event loop because the viewer is still inside its own signal at this point.
        QObject::connect(v.get(), &FrmReportshow::closed, [&v] { v.release()->deleteLater(); });
        key(v.get(), Qt::Key_C, Qt::ControlModifier);
        // Half a second is well inside the two-second wait before "Test cancelled".
        s.clock.advance(500);
        if (leave) {
            key(v.get(), Qt::Key_Escape);
        } else {
            s.prompter.expectMessage(u"Cannot print on cancelled certificate"_s);
            key(v.get(), Qt::Key_P);
            EXPECT_TRUE(s.prompter.allConsumed());
            EXPECT_EQ(reportWindows(), 0);
            // Queued only after the refusal has been consumed: the viewer is still open, so the
            // delayed message is due once the clock moves on. The ESC pass expects none.
            s.prompter.expectMessage(u"Test cancelled"_s);
        }
        // Brings the total to 3.5 s, past the point where the message would appear, so its absence
        // in the ESC pass is proved and not merely early.
        s.clock.advance(3000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(v == nullptr, leave);
        EXPECT_TRUE(s.prompter.allConsumed());
        // Neither path may leave a certificate among the station's printed files.
        EXPECT_TRUE(
            QDir(s.station.folder().root() + u"/printed"_s).entryList({u"*.pdf"_s}, QDir::Files).isEmpty());
        // The cancel is stored in both passes, even when the viewer was left before the message.
        EXPECT_EQ(s.main().first(u"SELECT cancel FROM reading"_s).text(0), u"1"_s);
    }
}

TEST(FrmReportshowTest, AHeldPOpensTheCertificateOnce) {
    ViewerStation s(QStringLiteral("DL"));
    s.insertReading({{u"Serialno"_s, u"D1"_s}, {u"Testdate"_s, QDate(2024, 2, 1)}});
    auto v = s.open(4, QStringLiteral("D1"));
    // Six press events in all, one real and five repeats, and only the real one may open a window.
    heldKey(v.get(), Qt::Key_P, 5);
    EXPECT_EQ(reportWindows(), 1);
}

// Cancelling depends on the state: Delhi refuses to print afterwards, Gujarat cancels but still
// prints, and in the four states tried below Ctrl+C changes nothing.
TEST(FrmReportshowTest, GujaratPrintsACancelledTestAndOtherStatesIgnoreCtrlC) {
    {
        ViewerStation s(QStringLiteral("GJ"));
        s.insertReading({{u"Serialno"_s, u"G1"_s}});
        auto v = s.open(4, QStringLiteral("G1"));
        // The message is queued before the key and is due only after two seconds of test clock, so
        // the clock moves before P is pressed.
        s.prompter.expectMessage(u"Test cancelled"_s);
        key(v.get(), Qt::Key_C, Qt::ControlModifier);
        s.clock.advance(2000);
        key(v.get(), Qt::Key_P); // no refusal: the scripted prompter fails on any other message
        EXPECT_TRUE(s.prompter.allConsumed());
        report::ReportViewer* window = reportWindow();
        ASSERT_NE(window, nullptr) << "P printed nothing";
        EXPECT_EQ(window->layout().name(), u"RptCertificate"_s);
    }
    for (const char* state : {"KA", "WB", "TN", "BH"}) {
        ViewerStation s{QString::fromLatin1(state)};
        s.insertReading({{u"Serialno"_s, u"K1"_s}});
        auto v = s.open(4, QStringLiteral("K1"));
        // Bihar is the exception because it uses this label for its F10 hint, so there the label
        // is visible although Ctrl+C does nothing.
        EXPECT_TRUE(control(v.get(), u"LbCancel"_s)->isHidden() ||
                    QLatin1String(state) == QLatin1String("BH"));
        key(v.get(), Qt::Key_C, Qt::ControlModifier);
        // The flag is read from the table: an unsupported key must leave the record alone as well
        // as stay silent.
        EXPECT_EQ(s.main().first(u"SELECT cancel FROM reading"_s).text(0), u"0"_s) << state;
        EXPECT_TRUE(s.prompter.shown().empty()) << state;
    }
}

TEST(FrmReportshowTest, DatabaseErrorWhilePrintingIsShownAndTheViewerStays) {
    ViewerStation s(QStringLiteral("KA"));
    s.insertReading({{u"Serialno"_s, u"K9"_s}});
    auto v = s.open(4, QStringLiteral("K9"));
    // Renamed only after the viewer has opened, so its own loading succeeds and the failure
    // happens within P.
    s.main().exec(u"ALTER TABLE reading RENAME TO reading_gone"_s); // the certificate's query now fails
    s.prompter.expectMessage(u"no such table: reading"_s);
    key(v.get(), Qt::Key_P);
    EXPECT_TRUE(s.prompter.allConsumed());
    // The error must end only the print: the viewer remains on screen and no half-made report
    // window is left behind.
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(reportWindow(), nullptr);
}

TEST(FrmReportshowTest, TamilNaduDateListHasNoPhotoAndOffersTheDataFile) {
    ViewerStation s(QStringLiteral("TN"));
    s.insertReading({{u"Serialno"_s, u"T1"_s}, {u"Testdate"_s, QDate(2024, 3, 5)}});
    // A photo is stored for this test, so its absence on screen comes from the state and the mode
    // and not from missing data.
    s.insertPhoto(QStringLiteral("T1"), jpegOf(Qt::blue));
    s.request.from = QDate(2024, 3, 1);
    s.request.to = QDate(2024, 3, 31);
    auto v = s.open(1);
    EXPECT_TRUE(control(v.get(), u"Image1"_s)->isHidden());
    EXPECT_TRUE(v->photo().isNull());
    EXPECT_FALSE(control<QPushButton>(v.get(), u"CmdTN"_s)->isHidden());

    // Esc outside mode 4 asks nothing and leaves.
    QSignalSpy closed(v.get(), &FrmReportshow::closed);
    key(v.get(), Qt::Key_Escape);
    // The count is read after a little test-clock time, so a close put off by a short timer is
    // included.
    s.clock.advance(100);
    EXPECT_EQ(closed.count(), 1);
}

TEST(FrmReportshowTest, TamilNaduEscAfterATestClearsTheJobOnlyOnYes) {
    const QString question = QStringLiteral("Make sure the test certificate is printed correctly\n"
                                            "Press 'Yes' to delete photo and exit\n"
                                            "Press 'No' to remain in this screen.");
    ViewerStation s(QStringLiteral("TN"));
    // The previous-job mark exists both in the customer table and in the loaded profile. Both are
    // set so that the checks after Yes can show that both are cleared.
    s.main().exec(u"UPDATE customer SET PREVIOUSJOB = 1"_s);
    s.ctx.profile.PreviousJob = 1;
    s.insertReading({{u"Serialno"_s, u"T1"_s}});
    s.insertPhoto(QStringLiteral("T1"), jpegOf(Qt::blue));
    // A photo of another test. Yes empties the whole image table, taking the count from 2 to 0,
    // and does not remove just T1's picture.
    s.insertPhoto(QStringLiteral("T0"), jpegOf(Qt::green));
    auto v = s.open(4, QStringLiteral("T1"));
    // Right after a test the photo shows and the data-file button is hidden, the reverse of the
    // date list in this state.
    EXPECT_FALSE(control(v.get(), u"Image1"_s)->isHidden());
    EXPECT_TRUE(control<QPushButton>(v.get(), u"CmdTN"_s)->isHidden());
    QSignalSpy closed(v.get(), &FrmReportshow::closed);

    s.prompter.expectQuestion(question, false);
    key(v.get(), Qt::Key_Escape);
    // Five times the wait used after Yes below, so a close that was merely late would be noticed
    // after No.
    s.clock.advance(500);
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(s.image().first(u"SELECT count(*) FROM image1"_s).value(0).toInt(), 2);
    EXPECT_EQ(s.ctx.profile.PreviousJob, 1);

    s.prompter.expectQuestion(question, true);
    key(v.get(), Qt::Key_Escape);
    // The photos and the mark are already cleared before the clock moves; the close is checked
    // only after it.
    EXPECT_EQ(s.image().first(u"SELECT count(*) FROM image1"_s).value(0).toInt(), 0);
    EXPECT_EQ(s.main().first(u"SELECT PREVIOUSJOB FROM customer"_s).value(0).toInt(), 0);
    EXPECT_EQ(s.ctx.profile.PreviousJob, 0);
    s.clock.advance(100);
    EXPECT_EQ(closed.count(), 1);
}

TEST(FrmReportshowTest, F10IsForBiharCommercialVehiclesAndChecksTheChoice) {
    // The scripted prompter is given the whole question, so the wording and the line breaks here
    // have to match the program's text exactly.
    const QString menu =
        QStringLiteral("Enter '1' to create word file containing PUC certificate alone.\n"
                       "Enter '2' to create word file containing FITNESS certificate alone.\n"
                       "Enter '3' to create word file containing BOTH the certificate.");
    {
        ViewerStation s(QStringLiteral("BH"));
        // VHMODE 0 is refused with a message before any question is asked; the second station uses
        // 1 and gets as far as the menu.
        s.insertReading({{u"Serialno"_s, u"B1"_s}, {u"VHMODE"_s, 0}});
        auto v = s.open(4, QStringLiteral("B1"));
        EXPECT_EQ(text(v.get(), u"LbCancel"_s), u"Press  'F10' to Create Word Document"_s);
        // On the key line of the footer, clear of the trial rows and of the other hints.
        QWidget* hint = control(v.get(), u"LbCancel"_s);
        EXPECT_FALSE(hint->geometry().intersects(control(v.get(), u"Frame1"_s)->geometry()));
        for (const char* other : {"Label28", "Label29", "LbValiddte", "LbFee"})
            EXPECT_FALSE(hint->geometry().intersects(control(v.get(), QLatin1String(other))->geometry()))
                << other;
        // The hint's text must fit the label's width, or its end would be cut off.
        EXPECT_LE(hint->fontMetrics().horizontalAdvance(text(v.get(), u"LbCancel"_s)), hint->width());
        s.prompter.expectMessage(u"This feature is available only for Commercial type Vehicles"_s);
        key(v.get(), Qt::Key_F10);
        EXPECT_TRUE(s.prompter.allConsumed());
    }
    ViewerStation s(QStringLiteral("BH"));
    s.insertReading({{u"Serialno"_s, u"B2"_s}, {u"VHMODE"_s, 1}});
    auto v = s.open(4, QStringLiteral("B2"));
    // 0 and 4 lie just outside the valid choices 1 to 3, abc is not a number, and the empty
    // optional is a cancelled input box. All four end in "Invalid Entry", so cancelling counts as
    // a wrong answer and not as a silent way out.
    for (std::optional<QString> answer : {std::optional<QString>(u"0"_s), std::optional<QString>(u"4"_s),
                                          std::optional<QString>(u"abc"_s), std::optional<QString>()}) {
        s.prompter.expectInput(menu, answer).expectMessage(u"Invalid Entry"_s);
        key(v.get(), Qt::Key_F10);
        EXPECT_TRUE(s.prompter.allConsumed()) << answer.value_or(u"(cancelled)"_s).toStdString();
    }
}

TEST(FrmReportshowTest, ThePleaseWaitBoxHidesTheReadingsBehindIt) {
    ViewerStation s(QStringLiteral("BH"));
    // RecCount 0 makes all ten trial rows visible and the loop puts 88.8 in each, so there is
    // plenty of text behind the box that could show through.
    QHash<QString, QVariant> row{{u"Serialno"_s, u"B3"_s}, {u"VHMODE"_s, 1}, {u"RecCount"_s, 0}};
    for (int k = 1; k <= 10; ++k)
        row.insert(QStringLiteral("O%1").arg(k), 88.8);
    s.insertReading(row);
    auto v = s.open(4, QStringLiteral("B3"));
    s.prompter.expectInput(QLatin1String(cert::kBiharQuestion), QStringLiteral("1"));
    key(v.get(), Qt::Key_P);
    QWidget* box = control(v.get(), u"Pic_Bihar"_s);
    ASSERT_TRUE(box->isVisible());
    // Without an overlap the pixel count below would pass whatever the box did.
    ASSERT_TRUE(box->geometry().intersects(control(v.get(), u"Frame1"_s)->geometry()));
    // Grabs the viewer with its child widgets painted on it, so the picture shows what really lies
    // on top.
    const QImage shot = v->grab().toImage();
    // Inside its frame the box shows its own ground and its words only: no reading and no screen
    // colour shows through.
    const QRect inside = box->geometry().adjusted(3, 3, -3, -3);
    // The box's own background colour. A pixel counts as ground only when it matches exactly.
    const QRgb ground = box->palette().color(QPalette::Window).rgb();
    int own = 0, other = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            // Dark pixels are taken for the box's own lettering and are not counted on either
            // side. Lighter ones that are not ground count as foreign, and these include the
            // smoothed edges of letters.
            if (p == ground)
                ++own;
            else if (qGray(p) > 40 && p != QColor(Qt::black).rgb())
                ++other;
        }
    // More than half must be plain ground and less than a twentieth foreign; the small allowance
    // is there because smoothed text is never purely one colour.
    EXPECT_GT(own, inside.width() * inside.height() / 2);
    EXPECT_LT(other, inside.width() * inside.height() / 20) << "the viewer shows through the box";
    // If the trial frame had the same colour as the box, its pixels would pass as ground and the
    // count would prove nothing.
    EXPECT_NE(QColor(ground), control(v.get(), u"Frame1"_s)->palette().color(QPalette::Window));
    // Messages are allowed from here on, since what follows when the clock moves is not what this
    // test checks.
    s.prompter.allowMessages(true);
    s.clock.advance(1000);
}

TEST(FrmReportshowTest, RemarksAreEditedAndSavedTrimmed) {
    ViewerStation s(QStringLiteral("WB"));
    s.insertReading({{u"Serialno"_s, u"W1"_s}});
    auto v = s.open(4, QStringLiteral("W1"));
    auto* edit = control<QPushButton>(v.get(), u"CmdEdit"_s);
    auto* box = control<QLineEdit>(v.get(), u"TxtRemarks"_s);
    EXPECT_FALSE(box->isEnabled());
    // The limit covers what the operator types, before trimming: the eleven characters below fit
    // and are stored as eight.
    EXPECT_EQ(box->maxLength(), 30);

    // One button does both jobs: the first click enables the box and turns the caption to Save,
    // the second stores the text and restores Edit.
    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_TRUE(box->isEnabled());
    EXPECT_EQ(edit->text(), u"Save"_s);
    box->clear();
    // P is a letter of the remark here, not the print key.
    QTest::keyClicks(box, u"  PAPER OK "_s);
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_FALSE(box->isEnabled());
    EXPECT_EQ(edit->text(), u"Edit"_s);
    // The blanks at both ends are dropped, while the one between the words stays.
    EXPECT_EQ(s.main().first(u"SELECT Remarks FROM reading"_s).text(0), u"PAPER OK"_s);
    EXPECT_TRUE(s.prompter.shown().empty());
}

TEST(FrmReportshowTest, POnPrePrintedStationeryPrintsThePassOrRejectionCertificateDirectly) {
    ViewerStation s(QStringLiteral("KA"));
    QTemporaryDir out;
    s.ctx.settings.printFolder = out.path();
    // Selects the pre-printed stationery, for which P prints directly after some waits.
    s.ctx.profile.CertificateFormat = 1;
    // The printing reads the rows in memory, not the tables.
    s.main().exec(u"UPDATE printersetting SET VehiclenoX = 9000, ChkVehicleNo = 1"_s);
    // Differs from the 9000 written to the table above, so a print that read the table would land
    // far to the right and fail.
    s.ctx.certificatePositions.set(u"VehiclenoX"_s, 1000);
    s.ctx.certificatePositions.set(u"VehicleNoY"_s, 1200);
    s.ctx.certificatePositions.set(u"ChkVehicleNo"_s, 1);
    s.ctx.certificatePositions.set(u"Orientation"_s, 1);
    // The rejection certificate has its own set of positions, far enough from the pass set that
    // the place of the vehicle number tells which set was used.
    s.ctx.rejCertificatePositions.set(u"VehiclenoX"_s, 4000);
    s.ctx.rejCertificatePositions.set(u"VehicleNoY"_s, 1500);
    s.ctx.rejCertificatePositions.set(u"ChkVehicleNo"_s, 1);
    s.insertReading({{u"Serialno"_s, u"P1"_s}, {u"VehicleNo"_s, u"KA01PASS"_s}, {u"Result"_s, u"PASS"_s}});
    s.insertReading({{u"Serialno"_s, u"P2"_s}, {u"VehicleNo"_s, u"KA01FAIL"_s}, {u"Result"_s, u"FAIL"_s}});
    s.insertReading({{u"Serialno"_s, u"P3"_s}, {u"VehicleNo"_s, u"KA01ABRT"_s}, {u"Result"_s, u"ABORTED"_s}});
    s.prompter.allowMessages(true); // where the print went, when no printer is installed
    const struct {
        const char* serial;
        const char* vehicle;
        int left, top;
    } cases[] = {
        {"P1", "KA01PASS", 1000, 1200}, {"P2", "KA01FAIL", 4000, 1500}, {"P3", "KA01ABRT", 4000, 1500}};
    // PASS takes the first set of positions; FAIL and ABORTED both take the rejection set.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        auto v = s.open(4, QLatin1String(c.serial));
        EXPECT_EQ(text(v.get(), u"Label28"_s), u"Press P to Print report"_s);
        // All three cases print to one folder, so the pattern includes the serial number to leave
        // out the files of earlier passes.
        const QStringList mine{u"RptPrePrinted_"_s + QLatin1String(c.serial) + u"_*.pdf"_s};
        key(v.get(), Qt::Key_P);
        EXPECT_TRUE(QDir(out.path()).entryList(mine).isEmpty()) << "printed before its waits";
        s.clock.advance(2000);
        const QStringList pdfs = QDir(out.path()).entryList(mine);
        // Exactly one file is required, because first() below needs an entry and a second would
        // mean a double print.
        ASSERT_EQ(pdfs.size(), 1);
        const PdfText pdf = PdfText::read(QDir(out.path()).filePath(pdfs.first()));
        const auto vno = pdf.find(QLatin1String(c.vehicle));
        ASSERT_TRUE(vno);
        // Positions are in twips, twenty to a point: 1000 and 1200 become 50 and 60 points, 4000
        // and 1500 become 200 and 75. Half a point is allowed for rounding.
        EXPECT_NEAR(vno->box.left(), twipsToPoints(c.left), 0.5);
        EXPECT_NEAR(vno->box.top(), twipsToPoints(c.top), 0.5);
        // Lets timers that are still pending run out before the viewer is destroyed at the end of
        // the pass.
        s.clock.advance(4000);
    }
}

} // namespace
} // namespace fx::test
