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

namespace fx::test {
namespace {

using cert::FrmReportshow;

template <class T = QWidget> T* control(QWidget* w, const QString& name) {
    T* c = w->findChild<T*>(name);
    if (!c) ADD_FAILURE() << "no control " << name.toStdString();
    return c;
}
QString text(QWidget* w, const QString& name) {
    return control<QLabel>(w, name)->text();
}
QColor colour(QWidget* w, const QString& name) {
    return control(w, name)->palette().color(QPalette::WindowText);
}
void key(QWidget* screen, Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
    QTest::keyClick(control<QListView>(screen, QStringLiteral("List1")), k, m);
}
// The report window P opened, if any.
report::ReportViewer* reportWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<report::ReportViewer*>(w)) return r;
    return nullptr;
}

TEST(FrmReportshowTest, HidesUnrecordedRowsAndColoursTheCountedTrials) {
    const QColor white(255, 255, 255), yellow(255, 255, 0);
    struct Case {
        int recCount;
        const char* result;
        const char* oavg;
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
        const QString sno = QStringLiteral("S%1").arg(++serial);
        s.insertReading(
            {{"Serialno", sno}, {"RecCount", c.recCount}, {"Result", c.result}, {"Oavg", c.oavg}});
        auto v = s.open(4, sno);
        for (int r = 1; r <= 10; ++r) {
            const QString n = QString::number(r);
            const bool shown = r <= c.shown;
            SCOPED_TRACE(testing::Message() << "RecCount " << c.recCount << " " << c.result << " row " << r);
            EXPECT_EQ(!control(v.get(), "LbS" + n)->isHidden(), shown);
            EXPECT_EQ(!control(v.get(), "LbOt" + QString::number(r - 1))->isHidden(), shown);
            if (!shown) continue;
            const QColor want = c.firstYellow && r >= c.firstYellow ? yellow : white;
            for (const char* cell : {"LbO", "LbK", "LbIr", "LbMr", "LbTme"})
                EXPECT_EQ(colour(v.get(), cell + n), want);
            EXPECT_EQ(colour(v.get(), "LbOt" + QString::number(r - 1)), want);
        }
    }
}

TEST(FrmReportshowTest, ShowsTheRecordInItsFormatsWithItsOwnPhoto) {
    ViewerStation s;
    s.ctx.profile.DateFormat = QStringLiteral("dd-MMM-YYYY");
    s.insertReading({{"Serialno", "A1"},
                     {"VehicleNo", "KA05MN1234"},
                     {"make", "TATA"},
                     {"RecCount", 9},
                     {"O1", 5.26},
                     {"K1", 0.3},
                     {"ir1", 800},
                     {"mr1", 2400},
                     {"tm1", 1.26},
                     {"OT1", "85"},
                     {"Oavg", "5.3"},
                     {"Kavg", "0.30"},
                     {"Testdate", QDate(2024, 1, 31)},
                     {"Validtill", QDate(2025, 1, 30)},
                     {"Fee", 100.0}});
    s.insertReading({{"Serialno", "A2"}, {"Result", "FAIL"}, {"Validtill", "*****"}, {"Oavg", "-----"}});
    s.insertPhoto(QStringLiteral("A1"), jpegOf(Qt::red));
    s.request.from = QDate(2024, 1, 1);
    s.request.to = QDate(2024, 12, 31);
    auto v = s.open(1);

    EXPECT_EQ(text(v.get(), "LbVno"), "KA05MN1234");
    EXPECT_EQ(text(v.get(), "LbMake"), "TATA");
    EXPECT_EQ(text(v.get(), "LbO1"), "05.3");
    EXPECT_EQ(text(v.get(), "LbK1"), "0.30");
    EXPECT_EQ(text(v.get(), "LbIr1"), "800.00");
    EXPECT_EQ(text(v.get(), "LbTme1"), "1.3");
    EXPECT_EQ(text(v.get(), "LbOt0"), "085");
    EXPECT_EQ(text(v.get(), "LbDate"), "31-Jan-2024");
    EXPECT_EQ(text(v.get(), "LbValiddte"), "30-Jan-2025");
    EXPECT_EQ(text(v.get(), "LbRes"), "PASS");
    ASSERT_FALSE(v->photo().isNull());
    EXPECT_GT(qRed(v->photo().pixel(10, 10)), 200);
    EXPECT_EQ(control(v.get(), "Image1")->size(), QSize(4300 / 15, 2500 / 15));

    // The next record has no photo: it shows none rather than the one before.
    QTest::keyClick(control<QListView>(v.get(), "List1"), Qt::Key_Down);
    EXPECT_EQ(text(v.get(), "LbRes"), "FAIL");
    EXPECT_EQ(text(v.get(), "LbValiddte"), "*****");
    EXPECT_EQ(text(v.get(), "LbOavg"), "-----");
    EXPECT_TRUE(v->photo().isNull());
    EXPECT_TRUE(control<QLabel>(v.get(), "Image1")->pixmap().isNull());
}

TEST(FrmReportshowTest, DelhiCancelsOnceAndRefusesToPrintTheCancelledTest) {
    ViewerStation s(QStringLiteral("DL"));
    s.insertReading({{"Serialno", "D1"}, {"Testdate", QDate(2024, 2, 1)}, {"Fee", 100.0}});
    s.main().exec("INSERT INTO feesummary (dte, type, Fee) VALUES (?, '3', 300)", {QDate(2024, 2, 1)});
    auto v = s.open(4, QStringLiteral("D1"));
    EXPECT_FALSE(control(v.get(), "LbCancel")->isHidden());
    EXPECT_FALSE(control(v.get(), "FrameRemarks")->isHidden());

    s.prompter.expectMessage("Test cancelled").expectMessage("Test already cancelled");
    key(v.get(), Qt::Key_C, Qt::ControlModifier);
    s.clock.advance(2000); // "Test cancelled" comes 2 s after the cancel
    key(v.get(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_TRUE(s.prompter.allConsumed());

    const db::Row sum = s.main().first("SELECT type, Fee FROM feesummary");
    EXPECT_EQ(sum.text(0), "2");
    EXPECT_DOUBLE_EQ(sum.value(1).toDouble(), 200.0);
    const db::Row rec = s.main().first("SELECT cancel, Remarks FROM reading WHERE Serialno = 'D1'");
    EXPECT_EQ(rec.text(0), "1");
    EXPECT_EQ(rec.text(1), "CANCEL");
    EXPECT_EQ(control<QLineEdit>(v.get(), "TxtRemarks")->text(), "CANCEL");

    s.prompter.expectMessage("Cannot print on cancelled certificate");
    key(v.get(), Qt::Key_P);
    EXPECT_TRUE(s.prompter.allConsumed());
}

int reportWindows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        n += qobject_cast<report::ReportViewer*>(w) != nullptr;
    return n;
}

void heldKey(QWidget* screen, Qt::Key k, int repeats) {
    QWidget* list = control<QListView>(screen, QStringLiteral("List1"));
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
        s.insertReading({{"Serialno", "D1"}, {"Testdate", QDate(2024, 2, 1)}, {"Fee", 100.0}});
        auto v = s.open(4, QStringLiteral("D1"));
        QObject::connect(v.get(), &FrmReportshow::closed, [&v] { v.release()->deleteLater(); });
        key(v.get(), Qt::Key_C, Qt::ControlModifier);
        s.clock.advance(500);
        if (leave) {
            key(v.get(), Qt::Key_Escape);
        } else {
            s.prompter.expectMessage("Cannot print on cancelled certificate");
            key(v.get(), Qt::Key_P);
            EXPECT_TRUE(s.prompter.allConsumed());
            EXPECT_EQ(reportWindows(), 0);
            s.prompter.expectMessage("Test cancelled");
        }
        s.clock.advance(3000);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(v == nullptr, leave);
        EXPECT_TRUE(s.prompter.allConsumed());
        EXPECT_TRUE(QDir(s.station.folder().root() + "/printed").entryList({"*.pdf"}, QDir::Files).isEmpty());
        EXPECT_EQ(s.main().first("SELECT cancel FROM reading").text(0), "1");
    }
}

TEST(FrmReportshowTest, AHeldPOpensTheCertificateOnce) {
    ViewerStation s(QStringLiteral("DL"));
    s.insertReading({{"Serialno", "D1"}, {"Testdate", QDate(2024, 2, 1)}});
    auto v = s.open(4, QStringLiteral("D1"));
    heldKey(v.get(), Qt::Key_P, 5);
    EXPECT_EQ(reportWindows(), 1);
}

TEST(FrmReportshowTest, GujaratPrintsACancelledTestAndOtherStatesIgnoreCtrlC) {
    {
        ViewerStation s(QStringLiteral("GJ"));
        s.insertReading({{"Serialno", "G1"}});
        auto v = s.open(4, QStringLiteral("G1"));
        s.prompter.expectMessage("Test cancelled");
        key(v.get(), Qt::Key_C, Qt::ControlModifier);
        s.clock.advance(2000);
        key(v.get(), Qt::Key_P); // no refusal: the scripted prompter fails on any other message
        EXPECT_TRUE(s.prompter.allConsumed());
        report::ReportViewer* window = reportWindow();
        ASSERT_NE(window, nullptr) << "P printed nothing";
        EXPECT_EQ(window->layout().name(), "RptCertificate");
    }
    for (const char* state : {"KA", "WB", "TN", "BH"}) {
        ViewerStation s{QString::fromLatin1(state)};
        s.insertReading({{"Serialno", "K1"}});
        auto v = s.open(4, QStringLiteral("K1"));
        EXPECT_TRUE(control(v.get(), "LbCancel")->isHidden() || QLatin1String(state) == QLatin1String("BH"));
        key(v.get(), Qt::Key_C, Qt::ControlModifier);
        EXPECT_EQ(s.main().first("SELECT cancel FROM reading").text(0), "0") << state;
        EXPECT_TRUE(s.prompter.shown().empty()) << state;
    }
}

TEST(FrmReportshowTest, DatabaseErrorWhilePrintingIsShownAndTheViewerStays) {
    ViewerStation s(QStringLiteral("KA"));
    s.insertReading({{"Serialno", "K9"}});
    auto v = s.open(4, QStringLiteral("K9"));
    s.main().exec("ALTER TABLE reading RENAME TO reading_gone"); // the certificate's query now fails
    s.prompter.expectMessage("no such table: reading");
    key(v.get(), Qt::Key_P);
    EXPECT_TRUE(s.prompter.allConsumed());
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(reportWindow(), nullptr);
}

TEST(FrmReportshowTest, TamilNaduDateListHasNoPhotoAndOffersTheDataFile) {
    ViewerStation s(QStringLiteral("TN"));
    s.insertReading({{"Serialno", "T1"}, {"Testdate", QDate(2024, 3, 5)}});
    s.insertPhoto(QStringLiteral("T1"), jpegOf(Qt::blue));
    s.request.from = QDate(2024, 3, 1);
    s.request.to = QDate(2024, 3, 31);
    auto v = s.open(1);
    EXPECT_TRUE(control(v.get(), "Image1")->isHidden());
    EXPECT_TRUE(v->photo().isNull());
    EXPECT_FALSE(control<QPushButton>(v.get(), "CmdTN")->isHidden());

    // Esc outside mode 4 asks nothing and leaves.
    QSignalSpy closed(v.get(), &FrmReportshow::closed);
    key(v.get(), Qt::Key_Escape);
    s.clock.advance(100);
    EXPECT_EQ(closed.count(), 1);
}

TEST(FrmReportshowTest, TamilNaduEscAfterATestClearsTheJobOnlyOnYes) {
    const QString question = QStringLiteral("Make sure the test certificate is printed correctly\n"
                                            "Press 'Yes' to delete photo and exit\n"
                                            "Press 'No' to remain in this screen.");
    ViewerStation s(QStringLiteral("TN"));
    s.main().exec("UPDATE customer SET PREVIOUSJOB = 1");
    s.ctx.profile.PreviousJob = 1;
    s.insertReading({{"Serialno", "T1"}});
    s.insertPhoto(QStringLiteral("T1"), jpegOf(Qt::blue));
    s.insertPhoto(QStringLiteral("T0"), jpegOf(Qt::green));
    auto v = s.open(4, QStringLiteral("T1"));
    EXPECT_FALSE(control(v.get(), "Image1")->isHidden());
    EXPECT_TRUE(control<QPushButton>(v.get(), "CmdTN")->isHidden());
    QSignalSpy closed(v.get(), &FrmReportshow::closed);

    s.prompter.expectQuestion(question, false);
    key(v.get(), Qt::Key_Escape);
    s.clock.advance(500);
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(s.image().first("SELECT count(*) FROM image1").value(0).toInt(), 2);
    EXPECT_EQ(s.ctx.profile.PreviousJob, 1);

    s.prompter.expectQuestion(question, true);
    key(v.get(), Qt::Key_Escape);
    EXPECT_EQ(s.image().first("SELECT count(*) FROM image1").value(0).toInt(), 0);
    EXPECT_EQ(s.main().first("SELECT PREVIOUSJOB FROM customer").value(0).toInt(), 0);
    EXPECT_EQ(s.ctx.profile.PreviousJob, 0);
    s.clock.advance(100);
    EXPECT_EQ(closed.count(), 1);
}

TEST(FrmReportshowTest, F10IsForBiharCommercialVehiclesAndChecksTheChoice) {
    const QString menu =
        QStringLiteral("Enter '1' to create word file containing PUC certificate alone.\n"
                       "Enter '2' to create word file containing FITNESS certificate alone.\n"
                       "Enter '3' to create word file containing BOTH the certificate.");
    {
        ViewerStation s(QStringLiteral("BH"));
        s.insertReading({{"Serialno", "B1"}, {"VHMODE", 0}});
        auto v = s.open(4, QStringLiteral("B1"));
        EXPECT_EQ(text(v.get(), "LbCancel"), "Press  'F10' to Create Word Document");
        // On the key line of the footer, clear of the trial rows and of the other hints.
        QWidget* hint = control(v.get(), "LbCancel");
        EXPECT_FALSE(hint->geometry().intersects(control(v.get(), "Frame1")->geometry()));
        for (const char* other : {"Label28", "Label29", "LbValiddte", "LbFee"})
            EXPECT_FALSE(hint->geometry().intersects(control(v.get(), other)->geometry())) << other;
        EXPECT_LE(hint->fontMetrics().horizontalAdvance(text(v.get(), "LbCancel")), hint->width());
        s.prompter.expectMessage("This feature is available only for Commercial type Vehicles");
        key(v.get(), Qt::Key_F10);
        EXPECT_TRUE(s.prompter.allConsumed());
    }
    ViewerStation s(QStringLiteral("BH"));
    s.insertReading({{"Serialno", "B2"}, {"VHMODE", 1}});
    auto v = s.open(4, QStringLiteral("B2"));
    for (std::optional<QString> answer : {std::optional<QString>("0"), std::optional<QString>("4"),
                                          std::optional<QString>("abc"), std::optional<QString>()}) {
        s.prompter.expectInput(menu, answer).expectMessage("Invalid Entry");
        key(v.get(), Qt::Key_F10);
        EXPECT_TRUE(s.prompter.allConsumed()) << answer.value_or("(cancelled)").toStdString();
    }
}

TEST(FrmReportshowTest, ThePleaseWaitBoxHidesTheReadingsBehindIt) {
    ViewerStation s(QStringLiteral("BH"));
    QHash<QString, QVariant> row{{"Serialno", "B3"}, {"VHMODE", 1}, {"RecCount", 0}};
    for (int k = 1; k <= 10; ++k)
        row.insert(QStringLiteral("O%1").arg(k), 88.8);
    s.insertReading(row);
    auto v = s.open(4, QStringLiteral("B3"));
    s.prompter.expectInput(QLatin1String(cert::kBiharQuestion), QStringLiteral("1"));
    key(v.get(), Qt::Key_P);
    QWidget* box = control(v.get(), "Pic_Bihar");
    ASSERT_TRUE(box->isVisible());
    ASSERT_TRUE(box->geometry().intersects(control(v.get(), "Frame1")->geometry()));
    const QImage shot = v->grab().toImage();
    // Inside its frame the box shows its own ground and its words only: no reading and no screen
    // colour shows through.
    const QRect inside = box->geometry().adjusted(3, 3, -3, -3);
    const QRgb ground = box->palette().color(QPalette::Window).rgb();
    int own = 0, other = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = shot.pixel(x, y);
            if (p == ground)
                ++own;
            else if (qGray(p) > 40 && p != QColor(Qt::black).rgb())
                ++other;
        }
    EXPECT_GT(own, inside.width() * inside.height() / 2);
    EXPECT_LT(other, inside.width() * inside.height() / 20) << "the viewer shows through the box";
    EXPECT_NE(QColor(ground), control(v.get(), "Frame1")->palette().color(QPalette::Window));
    s.prompter.allowMessages(true);
    s.clock.advance(1000);
}

TEST(FrmReportshowTest, RemarksAreEditedAndSavedTrimmed) {
    ViewerStation s(QStringLiteral("WB"));
    s.insertReading({{"Serialno", "W1"}});
    auto v = s.open(4, QStringLiteral("W1"));
    auto* edit = control<QPushButton>(v.get(), "CmdEdit");
    auto* box = control<QLineEdit>(v.get(), "TxtRemarks");
    EXPECT_FALSE(box->isEnabled());
    EXPECT_EQ(box->maxLength(), 30);

    QTest::mouseClick(edit, Qt::LeftButton);
    ASSERT_TRUE(box->isEnabled());
    EXPECT_EQ(edit->text(), "Save");
    box->clear();
    // P is a letter of the remark here, not the print key.
    QTest::keyClicks(box, "  PAPER OK ");
    QTest::mouseClick(edit, Qt::LeftButton);
    EXPECT_FALSE(box->isEnabled());
    EXPECT_EQ(edit->text(), "Edit");
    EXPECT_EQ(s.main().first("SELECT Remarks FROM reading").text(0), "PAPER OK");
    EXPECT_TRUE(s.prompter.shown().empty());
}

TEST(FrmReportshowTest, POnPrePrintedStationeryPrintsThePassOrRejectionCertificateDirectly) {
    ViewerStation s(QStringLiteral("KA"));
    QTemporaryDir out;
    s.ctx.settings.printFolder = out.path();
    s.ctx.profile.CertificateFormat = 1;
    // The printing reads the rows in memory, not the tables.
    s.main().exec("UPDATE printersetting SET VehiclenoX = 9000, ChkVehicleNo = 1");
    s.ctx.certificatePositions.set("VehiclenoX", 1000);
    s.ctx.certificatePositions.set("VehicleNoY", 1200);
    s.ctx.certificatePositions.set("ChkVehicleNo", 1);
    s.ctx.certificatePositions.set("Orientation", 1);
    s.ctx.rejCertificatePositions.set("VehiclenoX", 4000);
    s.ctx.rejCertificatePositions.set("VehicleNoY", 1500);
    s.ctx.rejCertificatePositions.set("ChkVehicleNo", 1);
    s.insertReading({{"Serialno", "P1"}, {"VehicleNo", "KA01PASS"}, {"Result", "PASS"}});
    s.insertReading({{"Serialno", "P2"}, {"VehicleNo", "KA01FAIL"}, {"Result", "FAIL"}});
    s.insertReading({{"Serialno", "P3"}, {"VehicleNo", "KA01ABRT"}, {"Result", "ABORTED"}});
    s.prompter.allowMessages(true); // where the print went, when no printer is installed
    const struct {
        const char* serial;
        const char* vehicle;
        int left, top;
    } cases[] = {
        {"P1", "KA01PASS", 1000, 1200}, {"P2", "KA01FAIL", 4000, 1500}, {"P3", "KA01ABRT", 4000, 1500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.serial);
        auto v = s.open(4, QLatin1String(c.serial));
        EXPECT_EQ(text(v.get(), "Label28"), "Press P to Print report");
        const QStringList mine{"RptPrePrinted_" + QLatin1String(c.serial) + "_*.pdf"};
        key(v.get(), Qt::Key_P);
        EXPECT_TRUE(QDir(out.path()).entryList(mine).isEmpty()) << "printed before its waits";
        s.clock.advance(2000);
        const QStringList pdfs = QDir(out.path()).entryList(mine);
        ASSERT_EQ(pdfs.size(), 1);
        const PdfText pdf = PdfText::read(QDir(out.path()).filePath(pdfs.first()));
        const auto vno = pdf.find(QLatin1String(c.vehicle));
        ASSERT_TRUE(vno);
        EXPECT_NEAR(vno->box.left(), twipsToPoints(c.left), 0.5);
        EXPECT_NEAR(vno->box.top(), twipsToPoints(c.top), 0.5);
        s.clock.advance(4000);
    }
}

} // namespace
} // namespace fx::test
