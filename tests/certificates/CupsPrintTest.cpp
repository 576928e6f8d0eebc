// Printing through a real print system: a private cupsd whose default printer is a cups-pdf queue, and the
// PDF it made compared with the one the program writes into the print folder from the same pages.
#include "CupsDaemon.h"
#include "PdfText.h"
#include "SheetMatch.h"
#include "ViewerStation.h"

#include "certificates/RptCertificate.h"
#include "platform/report/ReportPrinter.h"
#include "platform/report/ReportViewer.h"
#include "shell/StationReports.h"

#include <QApplication>
#include <QDir>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

// A point is 1/72 inch, so this is about a third of a millimetre.
constexpr double kTolerancePt = 1.0;

// The printed sheet is the program's own PDF: page for page, the same paper, and every word drawn where the
// program put it, to within 1 pt. A landscape page comes out turned on a portrait sheet, as a printer prints
// it.
void expectSameSheets(const QString& expectedPdf, const QString& printedPdf, bool landscape) {
    // An ASSERT that fails in here ends only this function; the calling test goes on.
    const PdfText want = PdfText::read(expectedPdf), got = PdfText::read(printedPdf);
    ASSERT_TRUE(want.ok()) << want.error().toStdString();
    ASSERT_TRUE(got.ok()) << got.error().toStdString();
    ASSERT_EQ(got.pageCount(), want.pageCount());
    for (int p = 1; p <= want.pageCount(); ++p) {
        SCOPED_TRACE(p);
        // The landscape A4 page of 842 by 595 pt is expected on a sheet of 595 by 842.
        const QSizeF sheet = landscape ? want.pageSize(p).transposed() : want.pageSize(p);
        EXPECT_NEAR(got.pageSize(p).width(), sheet.width(), kTolerancePt);
        EXPECT_NEAR(got.pageSize(p).height(), sheet.height(), kTolerancePt);
        // matchSheet() is told about the turn, so the words are compared where they land on the
        // turned sheet. At most ten of the misplaced ones are listed in the message.
        const SheetMatch m = matchSheet(expectedPdf, printedPdf, p, kTolerancePt, landscape ? 1 : 0);
        ASSERT_TRUE(m.ok) << m.error.toStdString();
        EXPECT_TRUE(m.misplaced.isEmpty())
            << m.misplaced.size() << " of " << m.words
            << " words: " << m.misplaced.mid(0, 10).join(u", "_s).toStdString();
    }
}

// Runs each test with its own print daemon and a station holding one stored reading, KA0001. Where
// no daemon can be run, the tests are skipped rather than failed.
class CupsPrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        QString why;
        if (!CupsDaemon::possible(&why)) GTEST_SKIP() << why.toStdString();
        // The daemon starts before the station and, in TearDown(), stops after it, so it is there
        // for as long as the station lives.
        cups = std::make_unique<CupsDaemon>();
        ASSERT_TRUE(cups->ok()) << cups->error().toStdString();
        s = std::make_unique<ViewerStation>();
        s->ctx.profile.StationName = QStringLiteral("GREEN WAY PUC CENTRE");
        s->ctx.profile.AddressLine1 = QStringLiteral("12 MG ROAD");
        s->ctx.profile.CentreCode = QStringLiteral("KA-0042");
        s->ctx.settings.printFolder = out.filePath(QStringLiteral("printed"));
        s->insertReading({{u"Serialno"_s, u"KA0001"_s},
                          {u"Result"_s, u"PASS"_s},
                          {u"RecCount"_s, 6},
                          {u"VehicleNo"_s, u"KA05MN1234"_s},
                          {u"Testdate"_s, QDate(2024, 1, 31)},
                          {u"Validtill"_s, QDate(2025, 1, 30)},
                          {u"KLIMIT"_s, u"2.45"_s},
                          {u"Kavg"_s, u"1.21"_s},
                          {u"K1"_s, 1.2}});
    }
    void TearDown() override {
        // Also runs when SetUp() skipped or failed early; resetting an empty unique_ptr does
        // nothing.
        s.reset();
        cups.reset();
    }

    // The standard certificate of KA0001 as the program lays it out for printing.
    std::unique_ptr<report::Layout> certificate() {
        // Builds a new layout on each call, so a test may change one, as the landscape case does,
        // without affecting the next. The reading is taken from the database, with no photo.
        const auto rec = cert::loadViewerRecord(s->main(), QStringLiteral("KA0001"));
        EXPECT_TRUE(rec.has_value());
        auto layout = cert::RptCertificate();
        cert::BindCertificate(*layout, *s->ctx.dataEnvironment, rec->serial);
        cert::StdCertificate(*layout, *rec, QImage(), s->ctx.profile);
        return layout;
    }

    std::unique_ptr<CupsDaemon> cups;
    std::unique_ptr<ViewerStation> s;
    QTemporaryDir out;
};

TEST_F(CupsPrintTest, DirectPrintComesOutOfTheDefaultPrinterAsLaidOut) {
    struct Case {
        const char* what;
        bool landscape;
    } const cases[] = {{"the certificate, portrait", false}, {"the certificate turned to landscape", true}};
    // The daemon's PDFs pile up over the cases, so the count to wait for grows by one each time
    // and the last in the list is the newest.
    int printedSoFar = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto layout = certificate();
        // The page is turned in the layout's onActivate hook, so the change is made during
        // printing and not beforehand.
        if (c.landscape)
            layout->onActivate = [](report::Layout& l) { l.orientation = report::Orientation::Landscape; };
        report::ReportServices services = stationReportServices(s->ctx);
        ASSERT_EQ(services.printer, nullptr); // the system's default printer
        const report::PrintResult r = report::printDirect(*layout, services, QStringLiteral("KA0001"));
        EXPECT_TRUE(r.printed);
        // A successful print still leaves a copy in the print folder. That copy is what the paper
        // is compared with.
        ASSERT_FALSE(r.pdfPath.isEmpty()); // the print folder's copy
        const QStringList printed = cups->waitForPdfs(++printedSoFar);
        ASSERT_EQ(printed.size(), printedSoFar) << cups->log().toStdString();
        const PdfText copy = PdfText::read(r.pdfPath);
        ASSERT_TRUE(copy.find(QStringLiteral("KA05MN1234")));
        // 595 by 842 pt is A4. This makes sure the hook really turned the page, or the landscape
        // case would only repeat the portrait one.
        EXPECT_NEAR(copy.pageSize(1).width(), c.landscape ? 842 : 595, kTolerancePt);
        expectSameSheets(r.pdfPath, printed.last(), c.landscape);
    }
    EXPECT_TRUE(s->prompter.shown().empty());
}

TEST_F(CupsPrintTest, TheReportWindowsPrintGoesToTheDefaultPrinter) {
    auto v = s->open(4, QStringLiteral("KA0001"));
    QTest::keyClick(v->findChild<QListView*>(QStringLiteral("List1")), Qt::Key_P);
    // The P key opens a report window of its own, not a child of the viewer, so it has to be
    // looked for among the top-level widgets.
    report::ReportViewer* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* r = qobject_cast<report::ReportViewer*>(w)) window = r;
    ASSERT_NE(window, nullptr);
    window->findChild<QPushButton*>(QStringLiteral("CmdPrint"))->click();
    window->close();
    const QStringList copies = QDir(s->ctx.settings.printFolder).entryList({QStringLiteral("*.pdf")});
    // Exactly one copy: the print button must not save twice, and closing the window must not save
    // again.
    ASSERT_EQ(copies.size(), 1);
    const QStringList printed = cups->waitForPdfs(1);
    ASSERT_EQ(printed.size(), 1) << cups->log().toStdString();
    expectSameSheets(QDir(s->ctx.settings.printFolder).filePath(copies[0]), printed[0], false);
    EXPECT_TRUE(s->prompter.shown().empty());
}

TEST_F(CupsPrintTest, AStoppedOrRejectingQueueIsToldAndThePrintLandsInThePrintFolder) {
    const QString q = cups->queue();
    struct Case {
        const char* what;
        bool stop;
        QString reason;
        QString told;
    } const cases[] = {
        {"stopped", true, QStringLiteral("out of paper"),
         QStringLiteral("the printer %1 is stopped: out of paper").arg(q)},
        {"refusing jobs", false, QStringLiteral("the tray is open"),
         QStringLiteral("the printer %1 does not accept jobs: the tray is open").arg(q)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears away the copy of the case before.
        QDir(s->ctx.settings.printFolder).removeRecursively();
        // Each case has its own prompter, so the texts compared below are from this print alone.
        ScriptedPrompter told;
        told.allowMessages(true);
        // Undoes the stop of the case before; otherwise the second case would be told about a
        // stopped printer, not one that refuses jobs.
        ASSERT_TRUE(cups->resumeQueue());
        ASSERT_TRUE(c.stop ? cups->stopQueue(c.reason) : cups->rejectJobs(c.reason))
            << cups->error().toStdString();
        const report::ReportServices base = stationReportServices(s->ctx);
        // Takes the page setup from the station but sends the messages to the prompter above. The
        // printer stays null, so the system's default is used, here the disturbed queue.
        report::ReportServices services{s->ctx.clock, told, base.setup, nullptr, nullptr};
        auto layout = certificate();
        const report::PrintResult r = report::printDirect(*layout, services, QStringLiteral("KA0001"));
        EXPECT_FALSE(r.printed);
        ASSERT_FALSE(r.pdfPath.isEmpty());
        EXPECT_TRUE(r.pdfPath.startsWith(s->ctx.settings.printFolder));
        EXPECT_TRUE(PdfText::read(r.pdfPath).find(QStringLiteral("KA05MN1234")));
        // Joining the texts checks their wording, number and order at once: first the reason, then
        // where the report was saved.
        EXPECT_EQ(told.shownTexts().join(u'|').toStdString(),
                  (QStringLiteral("The report could not be printed: ") + c.told +
                   QStringLiteral("|The report was saved as ") + QDir::toNativeSeparators(r.pdfPath))
                      .toStdString());
        EXPECT_EQ(cups->pendingJobs(), 0); // nothing waits to come out later
    }
    // After both cases the printer must not have produced a single sheet.
    EXPECT_TRUE(cups->waitForPdfs(0).isEmpty());
}

} // namespace
} // namespace fx::test
