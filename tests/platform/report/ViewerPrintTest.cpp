// The report window, direct printing and the PDF copy of every print.
#include "FileModes.h"
#include "PdfText.h"
#include "ReportSamples.h"
#include "ScriptedPrompter.h"
#include "platform/report/ReportPreparation.h"
#include "platform/report/ReportViewer.h"
#include "platform/report/ReportWindowHost.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>

using namespace Qt::StringLiterals;

using namespace fx::report;
using fx::report::samples::salesLayout;

namespace {

// The main frame's part: a hidden "Exit" item that closes the current report window.
class TestFrame final : public ReportWindowHost {
public:
    // The lambda captures this without a context object. That holds because exitItem is a member,
    // so the connection ends with the frame. With no current window, a trigger does nothing.
    TestFrame() {
        exitItem.setVisible(false);
        QObject::connect(&exitItem, &QAction::triggered, [this] {
            if (current) current->close();
        });
    }
    // The second argument is ignored, so the window is shown as it is, with no tie to an opener.
    void showReportWindow(QWidget* w, QWidget*) override { w->show(); }
    // The last window registered becomes the current one, and the Exit item is visible from then
    // on.
    void registerReportWindow(QWidget* w) override {
        current = w;
        exitItem.setVisible(true);
    }
    // A window that is no longer current must not clear a newer one. If A registers, then B, and A
    // unregisters last, B stays current and the item stays visible.
    void unregisterReportWindow(QWidget* w) override {
        if (current != w) return;
        current = nullptr;
        exitItem.setVisible(false);
    }
    // The argument is ignored: the call goes through the Exit item, so it closes the current
    // window along the same path as an operator choosing Exit.
    void closeReportWindow(QWidget*) override { exitItem.trigger(); }
    QAction exitItem{QStringLiteral("Exit")};
    // Not owned. It must be null again once the window unregisters, since the Exit handler calls
    // close() through it.
    QWidget* current = nullptr;
};

class FakePrinter final : public PrinterDevice {
public:
    bool available() const override { return installed; }
    QString name() const override { return QStringLiteral("TestPrinter"); }
    // The job is recorded before the result is decided, so a failed print also adds an entry to
    // printed. The error text is written only on failure, and then the pointer must not be null.
    bool print(const Document& doc, QString* error) override {
        printed.push_back({doc.name, doc.pageCount(), doc.orientation});
        if (fails) *error = QStringLiteral("paper jam");
        return !fails;
    }
    // A few values copied from the document, so they can be checked after the document itself is
    // gone.
    struct Job {
        QString name;
        int pages;
        Orientation orientation;
    };
    QPageSize defaultPaper() const override { return paper; }
    // Read at each call, so a test can change them between prints: installed answers available(),
    // fails decides what print() returns.
    bool installed = true, fails = false;
    QPageSize paper = QPageSize(QPageSize::A4);
    std::vector<Job> printed;
};

class ReportOutput : public ::testing::Test {
protected:
    // The first argument is the folder for PDF copies, the second the fallback. Left out, both are
    // empty and a print has no place for a PDF.
    ReportServices services(QString pdfFolder = {}, QString fallback = {}) {
        return ReportServices{clock, prompter, PrintSetup{std::move(pdfFolder), std::move(fallback)},
                              &printer, &frame};
    }
    QString folder(const QString& name) { return dir.filePath(name); }
    // A fixed start makes the PDF names predictable: 14:05:09 on 5 March 2024 ends a name in
    // 20240305-140509. Tests move this time with advance().
    fx::VirtualClock clock{QDateTime(QDate(2024, 3, 5), QTime(14, 5, 9))};
    fx::test::ScriptedPrompter prompter;
    FakePrinter printer;
    TestFrame frame;
    // The directory and the PDFs in it are removed when the fixture is destroyed.
    QTemporaryDir dir;
};

// One viewer from opening to closing. The steps build on each other: paging ends on the last page,
// the zoom is compared with the size measured just before, and closing through Exit must end the
// layout exactly once.
TEST_F(ReportOutput, ViewerPagesPrintsAndClosesThroughExit) {
    auto layout = salesLayout();
    int activated = 0, terminated = 0;
    layout->onActivate = [&](Layout&) { ++activated; };
    layout->onTerminate = [&](Layout&) { ++terminated; };
    // The QPointer becomes null when the viewer is destroyed, which is how the end of the test
    // sees that it is gone. The two callbacks write to locals, so these are declared before the
    // viewer.
    QPointer<ReportViewer> v = ReportViewer::open(std::move(layout), services(folder(u"prints"_s)), u"S-1"_s);
    ASSERT_TRUE(v);
    // Activation has already run when open() returns, and the window is already registered with
    // the frame.
    EXPECT_EQ(activated, 1);
    EXPECT_TRUE(frame.exitItem.isVisible());
    EXPECT_EQ(v->pageCount(), 3);
    auto* label = v->findChild<QLabel*>(u"LbPage"_s);
    EXPECT_EQ(label->text(), u"Page 1 of 3"_s);
    v->findChild<QPushButton*>(u"CmdNext"_s)->click();
    EXPECT_EQ(label->text(), u"Page 2 of 3"_s);
    v->findChild<QPushButton*>(u"CmdLast"_s)->click();
    EXPECT_EQ(label->text(), u"Page 3 of 3"_s);
    // On the last page there is nothing to move on to, so the button is disabled.
    EXPECT_FALSE(v->findChild<QPushButton*>(u"CmdNext"_s)->isEnabled());
    const QSize small = v->findChild<QLabel*>(u"PageView"_s)->pixmap().size();
    // Twice the earlier width holds because the viewer opens at zoom 1.0. The two pixels of slack
    // allow for rounding.
    v->setZoom(2.0);
    EXPECT_NEAR(v->findChild<QLabel*>(u"PageView"_s)->pixmap().width(), small.width() * 2, 2);

    v->findChild<QPushButton*>(u"CmdPrint"_s)->click();
    ASSERT_EQ(printer.printed.size(), 1u);
    EXPECT_EQ(printer.printed[0].pages, 3);
    // The name joins layout, record and clock time. The test never creates the prints folder, so
    // printing has to make it.
    const QString pdf = folder(u"prints/RptSales_S-1_20240305-140509.pdf"_s);
    const auto text = fx::test::PdfText::read(pdf);
    ASSERT_TRUE(text.ok()) << text.error().toStdString();
    EXPECT_EQ(text.pageCount(), 3);
    EXPECT_TRUE(text.find(u"Page 3 of 3"_s, 3));
    EXPECT_TRUE(prompter.shown().empty()); // printed and copied: nothing to tell

    frame.exitItem.trigger();
    // No event loop runs here, so deferred deletions are delivered by hand. Without this the
    // viewer could still exist when its pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(v);
    EXPECT_EQ(terminated, 1);
    EXPECT_FALSE(frame.exitItem.isVisible());
    EXPECT_EQ(frame.current, nullptr);
}

// The same keys go to three different child widgets of one viewer, and each time the viewer has to
// react as if the key were its own.
TEST_F(ReportOutput, ViewerKeysWorkWhereverTheFocusIsInside) {
    QPointer<ReportViewer> v = ReportViewer::open(salesLayout(), services(folder(u"keys"_s)), u"S-2"_s);
    ASSERT_TRUE(v);
    for (const char* focus : {"PageArea", "CbZoom", "CmdNext"}) {
        SCOPED_TRACE(focus);
        QWidget* w = v->findChild<QWidget*>(QLatin1String(focus));
        ASSERT_NE(w, nullptr);
        // The viewer is shared by the rounds, and each key sequence leaves it on the last page, so
        // page and zoom are set back first.
        v->setPage(0);
        v->setZoom(1.0);
        // The printer's list grows over the rounds, so each round compares with its own starting
        // count.
        const size_t printedBefore = printer.printed.size();
        // A key and the state expected after it. Pages count from zero here, while the label in
        // the window counts from one.
        struct Step {
            Qt::Key key;
            Qt::KeyboardModifiers mods;
            int page;
            double zoom;
        };
        // The steps are cumulative, so their order matters. With three pages the third PageDown
        // has nowhere to go and stays at index 2. Plus takes the zoom from 1.0 to 1.25 and Minus
        // brings it back.
        const Step steps[] = {
            {Qt::Key_PageDown, Qt::NoModifier, 1, 1.0},  {Qt::Key_PageDown, Qt::NoModifier, 2, 1.0},
            {Qt::Key_PageDown, Qt::NoModifier, 2, 1.0},  {Qt::Key_PageUp, Qt::NoModifier, 1, 1.0},
            {Qt::Key_Home, Qt::ControlModifier, 0, 1.0}, {Qt::Key_End, Qt::ControlModifier, 2, 1.0},
            {Qt::Key_Plus, Qt::NoModifier, 2, 1.25},     {Qt::Key_Minus, Qt::NoModifier, 2, 1.0},
        };
        for (const Step& st : steps) {
            QTest::keyClick(w, st.key, st.mods);
            EXPECT_EQ(v->currentPage(), st.page) << st.key;
            EXPECT_DOUBLE_EQ(v->zoom(), st.zoom) << st.key;
        }
        QTest::keyClick(w, Qt::Key_P);
        for (int i = 0; i < 3; ++i) { // a held P: its repeats print nothing more
            // The last argument marks the event as an auto-repeat, which is what tells a held key
            // from a fresh press. One press and three repeats must give one job.
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_P, Qt::NoModifier, QStringLiteral("p"), true);
            QApplication::sendEvent(w, &repeat);
        }
        EXPECT_EQ(printer.printed.size(), printedBefore + 1);
    }
    QTest::keyClick(v->findChild<QWidget*>(u"CbZoom"_s), Qt::Key_Escape); // ESC closes, as the Exit item does
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(v);
}

// Each case sets the printer's state and the two folders, prints the same layout, and compares
// three things: the result, the PDF on disk and the messages to the operator.
TEST_F(ReportOutput, EveryPrintEndsOnPaperOrAsAToldPdf) {
    const QString prints = folder(u"prints"_s), fallback = folder(u"fallback"_s);
    const QString name = u"RptSales_S-1_20240305-140509.pdf"_s;
    // An empty folder string means that folder is not set. An empty message list means the
    // operator must be told nothing.
    struct Case {
        const char* what;
        bool installed, fails;
        QString pdfFolder, fallbackFolder;
        bool printed;
        QString pdf;          // expected PDF, empty for none
        QStringList messages; // told to the operator
    };
    // The fallback is used only when there is neither a printer nor a PDF folder: in the first
    // case it is set but gets no file. A failed printer with a folder gives two messages, the
    // failure first and then where the report was saved.
    const Case cases[] = {
        {"printer, no folder", true, false, {}, fallback, true, {}, {}},
        {"printer and folder", true, false, prints, fallback, true, prints + u"/"_s + name, {}},
        {"no printer: the folder's PDF is the print",
         false,
         false,
         prints,
         fallback,
         false,
         prints + u"/"_s + name,
         {u"No printer is installed. The report was saved as "_s + prints + u"/"_s + name}},
        {"no printer, no folder: the fallback",
         false,
         false,
         {},
         fallback,
         false,
         fallback + u"/"_s + name,
         {u"No printer is installed. The report was saved as "_s + fallback + u"/"_s + name}},
        {"nowhere to go",
         false,
         false,
         {},
         {},
         false,
         {},
         {u"No printer is installed and the report could not be saved: no folder is set for printed reports"_s}},
        {"printer fails",
         true,
         true,
         prints,
         fallback,
         false,
         prints + u"/"_s + name,
         {u"The report could not be printed: paper jam"_s,
          u"The report was saved as "_s + prints + u"/"_s + name}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one file name, so a PDF left by an earlier case could pass for the
        // present one. Removing the folders also makes each print create its own.
        QDir(prints).removeRecursively();
        QDir(fallback).removeRecursively();
        // A new prompter for each case, so the texts compared at the end belong to this case
        // alone.
        fx::test::ScriptedPrompter told;
        told.allowMessages(true);
        printer.installed = c.installed;
        printer.fails = c.fails;
        // The host is null because a direct print opens no window.
        ReportServices s{clock, told, PrintSetup{c.pdfFolder, c.fallbackFolder}, &printer, nullptr};
        auto layout = salesLayout();
        const PrintResult r = printDirect(*layout, s, u"S-1"_s);
        EXPECT_EQ(r.printed, c.printed);
        EXPECT_EQ(r.pdfPath, c.pdf);
        if (!c.pdf.isEmpty()) {
            EXPECT_EQ(fx::test::PdfText::read(c.pdf).pageCount(), 3);
            // A printed certificate carries the owner's data: the file and a folder made for it are
            // owner-only.
            EXPECT_FALSE(fx::test::OthersCanAccess(c.pdf));
            // path() gives the folder that holds the PDF, which this print has just created.
            EXPECT_FALSE(fx::test::OthersCanAccess(QFileInfo(c.pdf).path()));
        }
        // The whole lists are compared, so a missing, extra or reordered message fails the case.
        EXPECT_EQ(told.shownTexts(), c.messages);
    }
}

// Follows a layout through a direct print: the data is fetched once, the orientation set during
// activation reaches the printer, and the source is released once.
TEST_F(ReportOutput, DirectPrintTakesTheOrientationSetOnActivateAndTerminates) {
    // Counts its calls, so that a second fetch or a missing release shows up. It is declared
    // before the layout and so outlives it.
    struct Counting final : DataSource {
        ReportData fetch() override {
            ++fetched;
            return ReportData::flat({makeRow({u"a"_s}, {1})});
        }
        void release() override { ++released; }
        int fetched = 0, released = 0;
    } source;
    Layout l(u"RptPrePrinted"_s);
    l.addSection(SectionKind::Detail, u"Section1"_s, 500).addTextBox(u"txtA"_s, u"a"_s, 0, 0, 500, 300);
    l.bind(source);
    // The orientation changes inside the callback, so the pages have to be laid out after
    // activation, not before.
    l.onActivate = [](Layout& x) { x.orientation = Orientation::Landscape; };
    ReportServices s = services();
    const PrintResult r = printDirect(l, s, u"S-9"_s);
    EXPECT_TRUE(r.printed);
    ASSERT_EQ(printer.printed.size(), 1u);
    EXPECT_EQ(printer.printed[0].orientation, Orientation::Landscape);
    EXPECT_EQ(printer.printed[0].pages, 1);
    EXPECT_EQ(source.fetched, 1);
    // The layout still exists at this point, so the release comes from the print ending and not
    // from the layout's destruction.
    EXPECT_EQ(source.released, 1);
    EXPECT_EQ(frame.current, nullptr); // printed straight away: never the current report window
}

TEST(PdfFileName, NamesLayoutRecordAndTime) {
    // Single digits in month, day and time are padded: 1 March 2024, 9:05:07 becomes
    // 20240301-090507.
    const QDateTime at(QDate(2024, 3, 1), QTime(9, 5, 7));
    EXPECT_EQ(ReportPrinter::pdfFileName(u"RptDailySummary"_s, u"01/03/2024 to 31/03/2024"_s, at),
              u"RptDailySummary_01-03-2024-to-31-03-2024_20240301-090507.pdf"_s);
    // An empty record drops its separator as well, so no double underscore appears.
    EXPECT_EQ(ReportPrinter::pdfFileName(u"RptYear"_s, u""_s, at), u"RptYear_20240301-090507.pdf"_s);
    // The slash becomes a dash and the dots stay, so the record text adds no folder level to the
    // path.
    EXPECT_EQ(ReportPrinter::pdfFileName(u"RptCertificate"_s, u"../x"_s, at),
              u"RptCertificate_..-x_20240301-090507.pdf"_s);
}

} // namespace

namespace {

// Many rows, so a slow pace takes several seconds of virtual time.
std::unique_ptr<Layout> longList(int rows) {
    auto l = std::make_unique<Layout>(u"RptLong"_s);
    l->addSection(SectionKind::Detail, u"Detail"_s, 300).addTextBox(u"txtN"_s, u"n"_s, 500, 0, 2000, 300);
    QVector<fx::db::Row> data;
    for (int i = 0; i < rows; ++i)
        data << makeRow({u"n"_s}, {i});
    // The rows are in the layout from the start, so the virtual time in the tests below goes into
    // laying out pages, not into reading.
    l->setData(ReportData::flat(data));
    return l;
}

const PreparationPace kSlow{1000, 5, 10}; // 5 rows every 10 ms: 1000 rows take 2 s

// Runs at the default pace, where a short report is ready after 1 ms of virtual time.
TEST_F(ReportOutput, APreparedReportShowsOnItsOwnPaperOnALetterPrinterWithoutAProgressBoxWhenQuick) {
    printer.paper = QPageSize(QPageSize::Letter);
    QWidget opener;
    ReportViewer* shown = nullptr;
    bool done = false;
    // start() returns at once and the callback later receives the finished viewer. The opener
    // becomes the preparation's parent, which is why findChild can look for it there.
    ReportPreparation::start(salesLayout(), services(), u"S-1"_s, &opener, [&](ReportViewer* v) {
        shown = v;
        done = true;
    });
    EXPECT_FALSE(done); // a continuation: nothing happens before the event loop runs
    clock.advance(1);
    ASSERT_TRUE(done);
    ASSERT_NE(shown, nullptr);
    // The printer's default is Letter, but the layout's own A4 has to win.
    EXPECT_EQ(shown->document().pageSize.id(), QPageSize::A4);
    EXPECT_EQ(shown->pageCount(), 3);
    // The preparation removes itself when done. Its deletion is deferred, so it is delivered
    // before the opener is searched.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(opener.findChild<ReportPreparation*>(), nullptr);
    delete shown;
}

// The same 1000-row report runs twice: first given up with ESC after the box appears, then left to
// finish.
TEST_F(ReportOutput, ALongReportShowsItsProgressAndEscGivesItUp) {
    QWidget opener;
    int terminated = 0;
    auto layout = longList(1000);
    layout->onTerminate = [&](Layout&) { ++terminated; };
    bool done = false;
    ReportViewer* shown = nullptr;
    ReportPreparation* p = ReportPreparation::start(
        std::move(layout), services(), {}, &opener,
        [&](ReportViewer* v) {
            done = true;
            shown = v;
        },
        kSlow);
    // At 900 ms there is no box yet, at 1100 ms there is. The work needs 2000 ms, so the report is
    // still unfinished when ESC arrives.
    clock.advance(900);
    EXPECT_EQ(p->progressBox(), nullptr);
    clock.advance(200);
    QDialog* box = p->progressBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(done);
    QTest::keyClick(box, Qt::Key_Escape);
    // No time passes between the key and this check: ESC calls the callback straight away, with a
    // null viewer.
    EXPECT_TRUE(done);
    EXPECT_EQ(shown, nullptr);
    EXPECT_EQ(terminated, 1);
    // Far longer than the rest of the work would take, so a preparation that was still running
    // would show its report by now.
    clock.advance(5000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(opener.findChild<ReportPreparation*>(), nullptr);
    for (QWidget* w : QApplication::topLevelWidgets()) {
        EXPECT_EQ(qobject_cast<ReportViewer*>(w), nullptr);
        // A hidden progress box may still await deletion, so only a visible one counts. For
        // viewers the check above is stricter: none may exist.
        EXPECT_FALSE(w->objectName() == u"FrmProgress"_s && w->isVisible());
    }

    // Left alone, the same report shows once laid out, and its box goes.
    ReportPreparation* q = ReportPreparation::start(
        longList(1000), services(), {}, &opener, [&](ReportViewer* v) { shown = v; }, kSlow);
    clock.advance(1500);
    // Watches the box itself: the pointer must be null once the report is shown, so hiding the box
    // is not enough.
    QPointer<QDialog> box2 = q->progressBox();
    ASSERT_TRUE(box2);
    // Brings the time to 2500 ms, past the 2000 ms the rows need.
    clock.advance(1000);
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(box2);
    EXPECT_GT(shown->pageCount(), 5);
    delete shown;
}

// The box covers what comes before the pages too: a screen's groundwork and a layout's data read a slice at
// a time. ESC there stops both at once.
TEST_F(ReportOutput, TheProgressBoxCoversTheGroundworkAndTheReadingOfTheData) {
    // The 200th call of readSlice is the first to return true, meaning the reading is complete.
    // fetch puts the count into its single row.
    struct SlowSource final : DataSource {
        bool readSlice(int) override { return ++reads >= 200; } // 200 slices, 2 s at kSlow
        ReportData fetch() override { return ReportData::flat({makeRow({u"n"_s}, {reads})}); }
        int reads = 0;
    };
    // The first round spends its time in the groundwork with no source bound, the second in the
    // source with the groundwork ready at once.
    for (const bool inGroundwork : {true, false}) {
        SCOPED_TRACE(inGroundwork ? "groundwork" : "data");
        QWidget opener;
        SlowSource source;
        int slices = 0;
        // Called again as long as it returns More, and it must fill out before it returns Ready.
        // In the groundwork round 149 calls return More and the 150th builds the layout.
        const auto work = [&](std::unique_ptr<Layout>& out) {
            if (inGroundwork && ++slices < 150) return Groundwork::More; // 1.5 s of counting
            out = std::make_unique<Layout>(u"RptSlow"_s);
            out->addSection(SectionKind::Detail, u"Detail"_s, 300)
                .addTextBox(u"txtN"_s, u"n"_s, 500, 0, 2000, 300);
            if (!inGroundwork) out->bind(source);
            return Groundwork::Ready;
        };
        ReportViewer* shown = nullptr;
        bool done = false;
        ReportPreparation* p = ReportPreparation::start(
            work, services(), {}, &opener,
            [&](ReportViewer* v) {
                done = true;
                shown = v;
            },
            kSlow);
        // Past the point where the box appears, but well short of the 1.5 s of groundwork or the 2
        // s of reading.
        clock.advance(1010);
        ASSERT_NE(p->progressBox(), nullptr) << "the box shows before a page is laid out";
        // Taken just before ESC. Both counters must still have these values 3 s later.
        const int readsAtEsc = source.reads, slicesAtEsc = slices;
        QTest::keyClick(p->progressBox(), Qt::Key_Escape);
        EXPECT_TRUE(done);
        clock.advance(3000);
        EXPECT_EQ(shown, nullptr);
        EXPECT_EQ(source.reads, readsAtEsc) << "nothing more is read after ESC";
        EXPECT_EQ(slices, slicesAtEsc);

        // Left alone, the report comes with what the whole reading gave.
        slices = 0;
        // Both counters are shared with the run that was given up, so they go back to zero to make
        // the second run do its full count.
        source.reads = 0;
        ReportPreparation::start(
            work, services(), {}, &opener, [&](ReportViewer* v) { shown = v; }, kSlow);
        clock.advance(3000);
        ASSERT_NE(shown, nullptr);
        // In the groundwork round the layout has no source, so nothing is read. In the data round
        // reading stops at exactly 200 slices.
        EXPECT_EQ(source.reads, inGroundwork ? 0 : 200);
        delete shown;
        shown = nullptr;
    }
}

// Unlike ESC, which calls back with null, closing the opener must not call back at all: the screen
// that would use the report is gone.
TEST_F(ReportOutput, AScreenClosedWhileItsReportIsPreparedGetsNoReport) {
    // On the heap, so that it can be destroyed halfway through the preparation.
    auto* opener = new QWidget;
    bool called = false;
    ReportPreparation::start(
        longList(1000), services(), {}, opener, [&](ReportViewer*) { called = true; }, kSlow);
    clock.advance(500);
    delete opener;
    clock.advance(5000);
    EXPECT_FALSE(called);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<ReportViewer*>(w), nullptr);
}

} // namespace
