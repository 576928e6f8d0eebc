// The vehicle list: its three layouts read back from their PDFs, the list screen and its Print.
#include "MastersStation.h"
#include "PdfText.h"

#include "masters/MasterReports.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportPdf.h"
#include "shell/ScreenNames.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QTableView>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

namespace names = fx::screens;

// Checks the list by reading finished PDF files back as words with positions. The three rows
// differ in both category columns, so the words on a line show which column a layout printed. The
// files go to a temporary folder that is removed together with the fixture.
class VehicleList : public MastersStation {
protected:
    void SetUp() override {
        station.main().exec(u"DELETE FROM master"_s);
        // Stored out of order; the list is in make order.
        station.main().exec(u"INSERT INTO master VALUES ('TATA', 'ACE', 'LCV', 'GOODS'), "
                            "('ASHOK', 'DOST', 'LMV', 'PICKUP'), ('MAHINDRA', 'BOLERO', 'JEEP', 'SUV')"_s);
    }
    // Binds the layout to the station's data, composes it with the test clock's time, writes the
    // PDF and reads it back. The rows must be in the table before the call. The checks inside are
    // not fatal, since a function that returns a value cannot use ASSERT; a failed write is
    // reported and a PdfText is still returned.
    PdfText print(report::Layout& layout) {
        masters::BindMasterList(layout, *ctx.dataEnvironment);
        // FX_LAYOUT_PAGES=<folder> keeps the pages there, to look at.
        const QString keep = qEnvironmentVariable("FX_LAYOUT_PAGES");
        if (!keep.isEmpty()) QDir().mkpath(keep);
        // The file is named after the layout, so the three layouts of one test do not overwrite
        // each other.
        const QString path =
            (keep.isEmpty() ? QDir(out.path()) : QDir(keep)).filePath(layout.name() + QStringLiteral(".pdf"));
        QString error;
        EXPECT_TRUE(report::writePdf(report::compose(layout, clock.now()), path, &error))
            << error.toStdString();
        PdfText pdf = PdfText::read(path);
        EXPECT_TRUE(pdf.ok()) << pdf.error().toStdString();
        return pdf;
    }
    // The words on one line of the page, left to right, from the line of the first word given.
    static QStringList lineOf(const PdfText& pdf, const QString& first, int page = 1) {
        // The first hit picks the line, so the word passed in should not occur higher up on the
        // page.
        const auto hit = pdf.find(first, page);
        if (!hit) return {};
        QVector<PdfWord> words;
        // Words count as one line when their top edges differ by less than one unit, since
        // rounding can keep equal lines from comparing equal.
        for (const PdfWord& w : pdf.words(page))
            if (std::abs(w.box.top() - hit->box.top()) < 1) words << w;
        // Sorted by the left edge, so that the result follows the columns and not the order in
        // which the words were read.
        std::sort(words.begin(), words.end(),
                  [](const PdfWord& a, const PdfWord& b) { return a.box.left() < b.box.left(); });
        QStringList out;
        for (const PdfWord& w : words)
            out << w.text;
        return out;
    }
    QTemporaryDir out;
};

TEST_F(VehicleList, LayoutsPrintTheirHeadingsAndRowsInMakeOrder) {
    struct Case {
        std::unique_ptr<report::Layout> layout;
        QStringList head, first, last;
    };
    // Headings of two words come back as two words each. RptMaster has no category; RptMaster1
    // prints Category, so ASHOK shows LMV; RptDelMaster1 prints DelCat, so the same row shows
    // PICKUP.
    Case cases[] = {
        {masters::RptMaster(),
         {u"Vehicle"_s, u"Make"_s, u"Vehicle"_s, u"Model"_s},
         {u"ASHOK"_s, u"DOST"_s},
         {u"TATA"_s, u"ACE"_s}},
        {masters::RptMaster1(),
         {u"Vehicle"_s, u"Make"_s, u"Vehicle"_s, u"Model"_s, u"Category"_s},
         {u"ASHOK"_s, u"DOST"_s, u"LMV"_s},
         {u"TATA"_s, u"ACE"_s, u"LCV"_s}},
        {masters::RptDelMaster1(),
         {u"Vehicle"_s, u"Make"_s, u"Vehicle"_s, u"Model"_s, u"Category"_s},
         {u"ASHOK"_s, u"DOST"_s, u"PICKUP"_s},
         {u"TATA"_s, u"ACE"_s, u"GOODS"_s}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.layout->name().toStdString());
        const PdfText pdf = print(*c.layout);
        ASSERT_EQ(pdf.pageCount(), 1);
        EXPECT_TRUE(pdf.find(u"Vehicle List"_s, 1));
        EXPECT_EQ(lineOf(pdf, u"Make"_s), c.head);
        EXPECT_EQ(lineOf(pdf, u"ASHOK"_s), c.first);
        EXPECT_EQ(lineOf(pdf, u"TATA"_s), c.last);
        const auto ashok = pdf.find(u"ASHOK"_s), mahindra = pdf.find(u"MAHINDRA"_s),
                   tata = pdf.find(u"TATA"_s);
        // All three must be found before their boxes are read below, since an empty result has no
        // box.
        ASSERT_TRUE(ashok && mahindra && tata);
        EXPECT_LT(ashok->box.top(), mahindra->box.top());
        EXPECT_LT(mahindra->box.top(), tata->box.top());
        EXPECT_LT(pdf.find(u"Make"_s)->box.top(), ashok->box.top());
    }
}

TEST_F(VehicleList, LongListRepeatsTheColumnHeadsOnEveryPage) {
    // Adds MAKE000 to MAKE079 to the three rows of the fixture. The padding with zeros keeps the
    // names in numeric order when sorted as text.
    for (int i = 0; i < 80; ++i)
        station.main().exec(u"INSERT INTO master VALUES (?, 'M', 'LMV', 'CAR')"_s,
                            {QStringLiteral("MAKE%1").arg(i, 3, 10, QLatin1Char('0'))});
    auto layout = masters::RptMaster1();
    const PdfText pdf = print(*layout);
    // Fatal, because on a single page the checks for repeated heads and for the missing title on
    // page 2 would prove nothing.
    ASSERT_GE(pdf.pageCount(), 2);
    for (int page = 1; page <= pdf.pageCount(); ++page) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(pdf.find(u"Vehicle Make"_s, page));
        EXPECT_TRUE(pdf.find(QStringLiteral("Page %1 of %2").arg(page).arg(pdf.pageCount()), page));
    }
    EXPECT_FALSE(pdf.find(u"Vehicle List"_s, 2)); // the title heads the first page only
    // Counts the rows over all pages, so none is lost or printed twice at a page break. The match
    // is by case, so the heading "Make" is not counted, and no make of the fixture starts with
    // MAKE.
    int rows = 0;
    for (const PdfWord& w : pdf.words())
        if (w.text.startsWith(u"MAKE"_s)) ++rows;
    EXPECT_EQ(rows, 80);
}

TEST_F(VehicleList, ListScreenPrintsTheStationsCategoriesAndShowsTheList) {
    // With the state DL, Print has to choose the layout that shows DelCat; both the file name and
    // the SUV in the MAHINDRA line are checked for it.
    station.setCustomer(u"StateCode"_s, u"DL"_s);
    loadProfile();
    ctx.serviceMode = ServiceMode::ServiceConsole;
    // A new folder inside the temporary one, so that exactly one file in it afterwards means
    // exactly one print.
    ctx.settings.printFolder = out.filePath(u"printed"_s);
    QDir().mkpath(ctx.settings.printFolder);
    open(names::kVehicleList, "CmdView");
    auto* grid = child<QTableView>("DataGrid1");
    ASSERT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), QStringLiteral("ASHOK"));
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Model"));
    // Remembered to tell the report window from the list, and to check that leaving the report
    // brings this same list back.
    QWidget* list = frame.topScreen();

    prompter.allowMessages(true); // "no printer" or the printer's own report
    ASSERT_EQ(focusedName(), QStringLiteral("CmdPrint"));
    enter();
    const QStringList printed = QDir(ctx.settings.printFolder).entryList(QDir::Files);
    ASSERT_EQ(printed.size(), 1);
    EXPECT_TRUE(printed.first().startsWith(u"RptDelMaster1"_s));
    const PdfText pdf = PdfText::read(QDir(ctx.settings.printFolder).filePath(printed.first()));
    EXPECT_EQ(lineOf(pdf, u"MAHINDRA"_s), (QStringList{u"MAHINDRA"_s, u"BOLERO"_s, u"SUV"_s}));

    ASSERT_NE(frame.topScreen(), list); // then the list is shown in the report window
    EXPECT_EQ(frame.topScreen()->metaObject()->className(), std::string("fx::report::ReportViewer"));
    frame.reportExitAction()->trigger();
    settle();
    EXPECT_EQ(frame.topScreen(), list);
    prompter.allowMessages(false);
    QTest::mouseClick(child<QPushButton>("CmdExit"), Qt::LeftButton);
    EXPECT_EQ(focusedName(), QStringLiteral("CmdView"));
    EXPECT_TRUE(opener->isEnabled());
}

TEST_F(VehicleList, MasterMenuViewShowsTheRowsAndCloseReturnsToView) {
    open(names::kMasterMenu, "CmdMaster");
    QTest::mouseClick(child<QPushButton>("CmdView"), Qt::LeftButton);
    auto* grid = child<QTableView>("DataGrid1");
    EXPECT_TRUE(grid->isVisible());
    // The list is shown within the master menu itself, so Frame1 must be hidden while the grid is
    // visible.
    EXPECT_FALSE(child<QWidget>("Frame1")->isVisible());
    QStringList makes;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        makes << grid->model()->index(r, 0).data().toString();
    EXPECT_EQ(makes, (QStringList{u"ASHOK"_s, u"MAHINDRA"_s, u"TATA"_s}));
    enter(); // "Close" has the focus
    EXPECT_FALSE(grid->isVisible());
    EXPECT_EQ(focusedName(), QStringLiteral("CmdView"));
}

} // namespace
} // namespace fx::test
