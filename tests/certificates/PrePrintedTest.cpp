// The pre-printed pass and rejection certificates as the printer gets them: positions read back from the PDF.
#include "PrePrintedSupport.h"

#include "certificates/RptCertificate.h"
#include "certificates/screens/PrePrintedPrint.h"
#include "data/DataEnvironment.h"
#include "platform/report/PageCheck.h"
#include "platform/report/ReportPdf.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

// Each test gets its own station, readings and output folder. A test stores a reading, then prints
// it either straight from a filled layout with print() or through the timed sequence with
// printDirect(), and reads the resulting PDF back.
class PrePrintedTest : public ::testing::Test {
protected:
    ViewerStation s;
    // The folder and the PDFs in it go when the fixture is destroyed, so a path returned by the
    // helpers is good only within its test.
    QTemporaryDir out;
    int m_serial = 0;

    // Stores a reading under a fresh serial and returns that serial. The ten opacities and
    // K-values are written after the caller's values and replace any given: row k holds 10 + k and
    // 1 + k / 100, so row 10 reads 20.0 and 1.10. Each value thus tells which row it came from.
    QString store(QHash<QString, QVariant> values) {
        const QString serial = QStringLiteral("PP%1").arg(++m_serial);
        values.insert(QStringLiteral("Serialno"), serial);
        for (int k = 1; k <= 10; ++k) {
            values.insert(QStringLiteral("O%1").arg(k), 10.0 + k);
            values.insert(QStringLiteral("K%1").arg(k), 1.0 + k / 100.0);
        }
        s.insertReading(values);
        return serial;
    }

    // Fills the layout from the row and writes it as the printer would get it.
    QString print(const QString& serial, const PositionRow& row, bool rejection = false,
                  const cert::SheetInputs* sheet = nullptr) {
        // The caller's sheet is used where a test needs a photo or Kerala values; otherwise one is
        // loaded for the serial.
        const cert::SheetInputs in = sheet ? *sheet : sheetOf(s, serial);
        auto layout = cert::RptPrePrinted();
        cert::BindCertificate(*layout, *s.ctx.dataEnvironment, serial);
        cert::FillPrePrinted(*layout, row, in, s.ctx.profile, rejection);
        // The file is named after the serial alone, so printing the same serial again writes over
        // the earlier PDF. Tests read or render a page before they print that serial a second
        // time.
        const QString path = out.filePath(serial + QStringLiteral(".pdf"));
        QString error;
        EXPECT_TRUE(report::writePdf(report::compose(*layout, s.clock.now()), path, &error))
            << error.toStdString();
        return path;
    }

    // Through the whole direct-print sequence on virtual time; the PDF it left in the print folder.
    QString printDirect(const QString& serial, bool rejection) {
        // This device reports itself unavailable, which sends the print to a PDF in the folder
        // given below; the result carries its path.
        NoPrinter printer;
        report::ReportServices services{
            s.clock, s.prompter, {out.filePath(QStringLiteral("printed")), {}}, &printer, nullptr};
        s.prompter.allowMessages(true); // where the print went
        // The print is tied to this object and is dropped if it is destroyed during the waits, so
        // it has to live until the clock has been advanced.
        QObject owner;
        std::optional<report::PrintResult> printed;
        // The callback writes through a reference to the local above, which stays unset until the
        // print finishes.
        const auto done = [&printed](const report::PrintResult& r) { printed = r; };
        if (rejection)
            cert::RejPrePrintedCertficate(s.ctx, sheetOf(s, serial), services, &owner, done);
        else
            cert::PrePrintedCertficate(s.ctx, sheetOf(s, serial), services, &owner, done);
        // Stopping one short of 2000 and then adding the last 1 pins the total wait exactly: an
        // earlier print fails the first check, a later one the second.
        s.clock.advance(1999);
        EXPECT_FALSE(printed) << "printed before its two waits";
        s.clock.advance(1);
        EXPECT_TRUE(printed);
        // Lets whatever is still due in this span run while the printer, services and owner exist,
        // as they are all locals of this method.
        s.clock.advance(4000);
        return printed ? printed->pdfPath : QString();
    }
};

// Only the opacity column is ticked. The K-value column has a position but no tick, so it must
// neither print nor widen the frame.
TEST_F(PrePrintedTest, TheTrialTableFollowsTheEnabledColumnsAndTheGap) {
    // RecCount works backwards here: 10 - RecCount trial rows print. Zero gives all ten, 6 gives
    // four and 8 gives two.
    const QString serial = store({{u"RecCount"_s, 0}});
    const PositionRow row = positions({{"Opax", 1500},
                                       {"Opay", 4500},
                                       {"chkOpa", 1},
                                       {"GAPY", 220},
                                       {"ChkBorder", 1},
                                       {"ChkSno", 1},
                                       {"Kval", 5000},
                                       {"KvalY", 4500}});
    const QString path = print(serial, row);
    const PdfText pdf = PdfText::read(path);
    ASSERT_TRUE(pdf.ok()) << pdf.error().toStdString();

    // Row numbers 500 left of the only enabled column; row k at Opay + (k - 1) x GAPY.
    const auto one = pdf.find(QStringLiteral("1."));
    const auto ten = pdf.find(QStringLiteral("10."));
    ASSERT_TRUE(one && ten);
    // The column stands at 1500, so the numbers start at 1500 - 500 = 1000. Row 10 lies nine gaps
    // below the first: 4500 + 9 x 220 = 6480.
    EXPECT_NEAR(one->box.left(), twipsToPoints(1000), 0.5);
    EXPECT_NEAR(one->box.top(), twipsToPoints(4500), 0.5);
    EXPECT_NEAR(ten->box.top(), twipsToPoints(6480), 0.5);
    // Row 10's stored opacity is 10 + 10, a value no other row has.
    const auto opacity10 = pdf.find(QStringLiteral("20.0"));
    ASSERT_TRUE(opacity10);
    EXPECT_NEAR(opacity10->box.left(), twipsToPoints(1500), 0.5);
    EXPECT_NEAR(opacity10->box.top(), twipsToPoints(6480), 0.5);
    EXPECT_FALSE(pdf.find(QStringLiteral("1.10"))) << "the K-value column is not enabled";

    // The frame starts 550 left of the column and is 1400 wide; the rules run 10 above each row.
    const int dpi = 288;
    // At 288 dpi a point is four pixels, so the 10 twips (0.5 pt) between a rule and its row span
    // two pixels and the 0.3 pt tolerance can tell them apart.
    const QImage page = renderPdfPage(path, 1, dpi);
    ASSERT_FALSE(page.isNull());
    // Height 4200 lies between the frame's top at 4000 and the first row rule at 4490, where no
    // trial text stands, so the dark runs found are upright rules. The expected edges are 1500 -
    // 550 = 950 and 950 + 1400 = 2350, with the column's rule 100 left of its text.
    const QVector<double> across = darkRuns(page, twipsToPoints(4200), false, dpi);
    EXPECT_TRUE(hasRunNear(across, twipsToPoints(950))) << "frame's left edge";
    EXPECT_TRUE(hasRunNear(across, twipsToPoints(1400))) << "rule left of the opacity column";
    EXPECT_TRUE(hasRunNear(across, twipsToPoints(950 + 1400))) << "frame's right edge";
    // The line at 975 runs just inside the frame's left edge at 950 and short of the row numbers
    // at 1000, so it crosses the level rules without touching text. Line1 is at 4500 - 10 = 4490
    // and Line11 ten gaps lower, 4490 + 10 x 220 = 6690.
    const QVector<double> down = darkRuns(page, twipsToPoints(975), true, dpi);
    EXPECT_TRUE(hasRunNear(down, twipsToPoints(4000))) << "frame's top, 500 above the first row";
    EXPECT_TRUE(hasRunNear(down, twipsToPoints(4490))) << "Line1";
    EXPECT_TRUE(hasRunNear(down, twipsToPoints(6690))) << "Line11";
    EXPECT_TRUE(hasRunNear(down, twipsToPoints(7000))) << "frame's bottom";
}

// Headings in columns only as wide as the stationery leaves them: on two lines, each word whole, the unit
// never broken ("Kval (1/" over "m)"), and clear of the next column's rule.
TEST_F(PrePrintedTest, NarrowColumnsKeepTheirHeadingsWhole) {
    // All ten rows print, so the widest row number and the full set of values share the page with
    // the headings.
    const QString serial = store({{u"RecCount"_s, 0}});
    // The columns start at 1500, 2300, 3000 and 3700, which leaves only 700 to 800 twips for each
    // heading before the next column.
    const PositionRow row = positions(
        {{"Opax", 1500}, {"Opay", 4500},    {"chkOpa", 1},     {"Kval", 2300},     {"KvalY", 4500},
         {"ChkKval", 1}, {"IRpmX", 3000},   {"IRpmY", 4500},   {"ChkIRpm", 1},     {"OTX", 3700},
         {"OTY", 4500},  {"ChkOT", 1},      {"GAPY", 220},     {"Headings", 1},    {"ChkBorder", 1},
         {"ChkSno", 1},  {"Opaavgx", 1500}, {"Opaavgy", 7000}, {"Kvalavgx", 2300}, {"Kvalavgy", 7000}});
    // The recorder has to exist before print() composes the page, or findings made there would not
    // reach it.
    report::PageCheckRecorder rec;
    const PdfText pdf = PdfText::read(print(serial, row));
    EXPECT_TRUE(rec.findings().isEmpty()) << rec.text().toStdString();
    for (const char* word : {"Sr.no.", "Opacity", "(%)", "Kval", "(1/m)", "Idle", "RPM", "(\u00B0C)"}) {
        // The degree sign takes two bytes in this narrow string, so it is read as UTF-8; as
        // Latin-1 it would become two characters and never match.
        const auto hit = pdf.find(QString::fromUtf8(word));
        EXPECT_TRUE(hit) << word << " in " << pdf.text(1).toStdString();
    }
    const auto unit = pdf.find(QStringLiteral("(1/m)"));
    ASSERT_TRUE(unit);
    // A column's rule stands 100 left of its text, so the unit must fit between 2300 - 100 = 2200
    // and 3000 - 100 = 2900.
    EXPECT_GT(unit->box.left(), twipsToPoints(2300 - 100));
    EXPECT_LT(unit->box.right(), twipsToPoints(3000 - 100));
}

// The span is a text of the form "largest.smallest" over the ticked columns, and spanOf() splits
// it again. A tick is any non-zero value, so -1 counts in the second case. In the third, Opax at
// 1500 is unticked and the smallest becomes 3000. Positions without a tick give an empty text,
// which splits to 0 and 0.
TEST_F(PrePrintedTest, ColumnSpanTakesTheOuterEnabledColumns) {
    struct Case {
        std::initializer_list<std::pair<const char*, int>> values;
        const char* span;
        int maxX, minX;
    } const cases[] = {
        {{{"Opax", 1500}, {"chkOpa", 1}}, "1500.1500", 1500, 1500},
        {{{"Opax", 1500}, {"chkOpa", 1}, {"Kval", 2500}, {"ChkKval", -1}, {"OTX", 8000}, {"ChkOT", 1}},
         "8000.1500",
         8000,
         1500},
        {{{"Opax", 1500},
          {"chkOpa", 0},
          {"IRpmX", 4000},
          {"ChkIRpm", 1},
          {"AccTmeX", 3000},
          {"ChkAccTme", 1}},
         "4000.3000",
         4000,
         3000},
        {{{"Opax", 1500}, {"Kval", 2500}}, "", 0, 0},
    };
    for (const Case& c : cases) {
        PositionRow row;
        for (const auto& [n, v] : c.values)
            row.set(QLatin1String(n), v);
        // The rightmost column comes first: ticked columns at 1500, 2500 and 8000 give
        // "8000.1500", and the middle one leaves no trace.
        const QString span = cert::ColumnSpan(row);
        EXPECT_EQ(span, QLatin1String(c.span));
        EXPECT_EQ(cert::spanOf(span).maxX, c.maxX) << c.span;
        EXPECT_EQ(cert::spanOf(span).minX, c.minX) << c.span;
    }
}

// With nothing ticked the span is 0, and 500 left of that would be off the paper, so the numbers
// are expected at 0. Their height still follows Opay although the opacity column itself is off.
TEST_F(PrePrintedTest, NoEnabledColumnPutsRowNumbersAndFrameAtThePageEdge) {
    const QString serial = store({{u"RecCount"_s, 8}});
    const PdfText pdf =
        PdfText::read(print(serial, positions({{"Opay", 4500}, {"GAPY", 220}, {"ChkSno", 1}})));
    const auto one = pdf.find(QStringLiteral("1."));
    ASSERT_TRUE(one);
    EXPECT_NEAR(one->box.left(), 0, 0.5);
    EXPECT_NEAR(one->box.top(), twipsToPoints(4500), 0.5);
}

TEST_F(PrePrintedTest, OnlyTheRecordedRowsPrintAndDelhiStarsTheLastFour) {
    // The stored averages differ from what the four printed rows would give: opacities 11 to 14
    // average 12.5, not 13.5. Finding 13.5 therefore shows that the stored text is printed and not
    // a fresh calculation.
    const QString serial = store({{u"RecCount"_s, 6},
                                  {u"Oavg"_s, u"13.5"_s},
                                  {u"Kavg"_s, u"1.55"_s},
                                  {u"SpecIr"_s, u"750"_s},
                                  {u"SpecMr"_s, u"2300"_s}});
    const PositionRow row = positions({{"Opax", 1500},
                                       {"Opay", 4500},
                                       {"chkOpa", 1},
                                       {"Kval", 3000},
                                       {"KvalY", 4500},
                                       {"ChkKval", 1},
                                       {"GAPY", 220},
                                       {"ChkSno", 1},
                                       {"Headings", 1},
                                       {"Opaavgx", 1500},
                                       {"Opaavgy", 8000},
                                       {"ChkOpaavg", 1},
                                       {"Kvalavgx", 3000},
                                       {"Kvalavgy", 8000},
                                       {"ChkKvalavg", 1}});
    // Lists the row numbers found on the page, so one comparison checks both that rows 1 to 4
    // print and that 5 to 10 do not.
    const auto rows = [](const PdfText& pdf) {
        QStringList shown;
        for (int r = 1; r <= 10; ++r)
            if (pdf.find(QString::number(r) + QLatin1Char('.'))) shown << QString::number(r);
        return shown.join(QLatin1Char(','));
    };
    const PdfText ka = PdfText::read(print(serial, row));
    EXPECT_EQ(rows(ka), u"1,2,3,4"_s);
    EXPECT_FALSE(ka.find(QStringLiteral("15.0"))) << "row 5's opacity";
    EXPECT_FALSE(ka.find(QStringLiteral("*")));
    const auto avg = ka.find(QStringLiteral("13.5"));
    ASSERT_TRUE(avg);
    EXPECT_NEAR(avg->box.top(), twipsToPoints(8000), 0.5) << "the average where the row puts it";

    // The same reading and positions are printed again under Delhi's rules, so every difference
    // from the first page comes from the state.
    s.setState(QStringLiteral("DL"));
    const PdfText dl = PdfText::read(print(serial, row));
    EXPECT_EQ(rows(dl), u"1,2,3,4"_s);
    // Four trials are recorded, so each printed row gets a star, 400 right of the K-value column
    // at 3000 and at the top of its row: 4500, 4720, 4940 and 5160.
    const QVector<PdfHit> stars = dl.findAll(QStringLiteral("*"));
    ASSERT_EQ(stars.size(), 4);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(stars[k].box.left(), twipsToPoints(3000 + 400), 0.5);
        EXPECT_NEAR(stars[k].box.top(), twipsToPoints(4500 + k * 220), 0.5) << "beside row " << k + 1;
        // The K-value keeps clear of its star.
        const auto kValue = dl.find(QStringLiteral("1.0%1").arg(k + 1));
        ASSERT_TRUE(kValue);
        EXPECT_LT(kValue->box.right() + 1, stars[k].box.left()) << "row " << k + 1;
    }
    // The mean line right below the last trial.
    const int meanTop = 4500 + 4 * 220;
    // The line takes the place of a fifth row, at 4500 + 4 x 220 = 5380. Each text may stand
    // elsewhere on the page too, so one hit at this height is enough.
    for (const char* t : {"Mean", "13.5", "1.55"}) {
        bool found = false;
        for (const PdfHit& hit : dl.findAll(QLatin1String(t)))
            found = found || std::abs(hit.box.top() - twipsToPoints(meanTop)) <= 0.5;
        EXPECT_TRUE(found) << t << " on the mean line";
    }
    EXPECT_TRUE(dl.find(QStringLiteral("HSU (%)")));
    EXPECT_TRUE(dl.find(QStringLiteral("Flushing Cycle Mean RPM: Min 750 Max 2300")));

    // Two trials: only the stars of recorded rows print.
    const QString two = store({{u"RecCount"_s, 8}});
    // RecCount 8 leaves 10 - 8 = 2 trials, so stars follow the recorded rows and are not a fixed
    // four.
    EXPECT_EQ(PdfText::read(print(two, row)).findAll(QStringLiteral("*")).size(), 2);
}

// The rules of one state: Tamil Nadu's year of registration, Andhra Pradesh's fee caption, Gujarat's bold
// result and Puducherry's second test date.
TEST_F(PrePrintedTest, StateRulesOfTamilNaduAndhraPradeshGujaratAndPuducherry) {
    const QString serial = store({{u"YrReg"_s, u"Mar,2004"_s},
                                  {u"Fee"_s, 150},
                                  {u"Result"_s, u"PASS"_s},
                                  {u"Testdate"_s, QDate(2024, 1, 31)},
                                  {u"Validtill"_s, QDate(2025, 1, 30)}});
    // The year of registration and the test date have positions but no ticks. Whatever prints of
    // them can then come only from a state's own rule.
    const PositionRow row = positions({{"YrRegX", 1600},
                                       {"YrRegY", 3400},
                                       {"ChkYrreg", 0},
                                       {"TestFeeX", 6000},
                                       {"TestFeeY", 7500},
                                       {"ChkTestFee", 1},
                                       {"ResultX", 5500},
                                       {"ResultY", 8200},
                                       {"ChkResult", 1},
                                       {"ValiduptoX", 5000},
                                       {"ValidUptoY", 7800},
                                       {"ChkValidUpto", 1},
                                       {"TestDateX", 1000},
                                       {"TestDateY", 1000},
                                       {"ChkTestDate", 0}});
    // Returns the filled layout without printing it, for checks on a control's properties. It
    // leaves the station in the state it was given, so later prints must set their own.
    const auto fill = [&](const QString& state, bool rejection) {
        s.setState(state);
        auto layout = cert::RptPrePrinted();
        cert::BindCertificate(*layout, *s.ctx.dataEnvironment, serial);
        cert::FillPrePrinted(*layout, row, sheetOf(s, serial), s.ctx.profile, rejection);
        return layout;
    };

    // Tamil Nadu prints the year of registration whether or not it is ticked, once.
    s.setState(QStringLiteral("TN"));
    const PdfText tn = PdfText::read(print(serial, row));
    const QVector<PdfHit> years = tn.findAll(QStringLiteral("Mar,2004"));
    // Exactly one hit: the state's rule must not add a second copy beside the ordinary field.
    ASSERT_EQ(years.size(), 1);
    EXPECT_NEAR(years[0].box.left(), twipsToPoints(1600), 0.5);
    s.setState(QStringLiteral("MH"));
    EXPECT_FALSE(PdfText::read(print(serial, row)).find(QStringLiteral("Mar,2004"))) << "not ticked";

    // Andhra Pradesh names the fee, ending just left of it; elsewhere the fee stands alone.
    s.setState(QStringLiteral("AP"));
    const PdfText ap = PdfText::read(print(serial, row));
    const auto caption = ap.find(QStringLiteral("Test Fee : Rs")), fee = ap.find(QStringLiteral("150.00"));
    // Both must be found before their boxes are compared, since the checks below read through
    // them.
    ASSERT_TRUE(caption && fee);
    EXPECT_NEAR(fee->box.left(), twipsToPoints(6000), 0.5);
    EXPECT_LT(caption->box.right(), fee->box.left());
    // The two checks together hold the caption's right end within the 10 points just before the
    // fee.
    EXPECT_GT(caption->box.right(), fee->box.left() - 10) << "right beside the fee";
    EXPECT_NEAR(caption->box.center().y(), fee->box.center().y(), 1);
    s.setState(QStringLiteral("MH"));
    EXPECT_FALSE(PdfText::read(print(serial, row)).find(QStringLiteral("Test Fee : Rs")));

    // Gujarat's pass certificate prints the result in bold of the same font; its rejection does not.
    const auto result = [](const report::Layout& l) { return l.control(QStringLiteral("txtResult"))->font; };
    const QFont plain = result(*fill(QStringLiteral("MH"), false));
    const QFont bold = result(*fill(QStringLiteral("GJ"), false));
    EXPECT_FALSE(plain.bold());
    EXPECT_TRUE(bold.bold());
    EXPECT_EQ(bold.family(), plain.family());
    EXPECT_EQ(bold.pointSizeF(), plain.pointSizeF());
    EXPECT_FALSE(result(*fill(QStringLiteral("GJ"), true)).bold());

    // Puducherry prints the test date a second time, 2000 twips left of the validity, on a pass only.
    s.setState(QStringLiteral("PY"));
    const PdfText py = PdfText::read(print(serial, row));
    // The ordinary test date is unticked, so a hit is the second one. It stands at 5000 - 2000 =
    // 3000, level with the validity at 7800.
    const auto second = py.find(QStringLiteral("31/01/2024"));
    ASSERT_TRUE(second) << py.text(1).toStdString();
    EXPECT_NEAR(second->box.left(), twipsToPoints(5000 - 2000), 0.5);
    EXPECT_NEAR(second->box.top(), twipsToPoints(7800), 0.5);
    EXPECT_FALSE(PdfText::read(print(serial, row, true)).find(QStringLiteral("31/01/2024")));
    s.setState(QStringLiteral("MH"));
    EXPECT_FALSE(PdfText::read(print(serial, row)).find(QStringLiteral("31/01/2024")));
}

// The five values come from the sheet and not from the trial rows, and they take the places of
// rows 1 to 5. They match rows 6 to 10 of the stored reading. All ten rows are recorded, so "11.0"
// would show if the ordinary table were printed as well.
TEST_F(PrePrintedTest, KeralaPrintsTheLastFiveValues) {
    s.setState(QStringLiteral("KL"));
    const QString serial = store({{u"RecCount"_s, 0}});
    cert::SheetInputs in = sheetOf(s, serial);
    in.kerala.opacity = {u"16.0"_s, u"17.0"_s, u"18.0"_s, u"19.0"_s, u"20.0"_s};
    in.kerala.k = {u"1.06"_s, u"1.07"_s, u"1.08"_s, u"1.09"_s, u"1.10"_s};
    const PositionRow row = positions({{"Opax", 1500},
                                       {"Opay", 4500},
                                       {"chkOpa", 1},
                                       {"Kval", 3000},
                                       {"KvalY", 4500},
                                       {"ChkKval", 1},
                                       {"GAPY", 350}});
    const PdfText pdf = PdfText::read(print(serial, row, false, &in));
    EXPECT_FALSE(pdf.find(QStringLiteral("11.0"))) << "the ten opacity rows stay off";
    const auto first = pdf.find(QStringLiteral("16.0"));
    const auto last = pdf.find(QStringLiteral("1.10"));
    ASSERT_TRUE(first && last);
    EXPECT_NEAR(first->box.top(), twipsToPoints(4500), 0.5);
    EXPECT_NEAR(first->box.left(), twipsToPoints(1500), 0.5);
    // The fifth value stands four gaps below the first: 4500 + 4 x 350 = 5900.
    EXPECT_NEAR(last->box.top(), twipsToPoints(4500 + 4 * 350), 0.5);
    EXPECT_NEAR(last->box.left(), twipsToPoints(3000), 0.5);
}

TEST_F(PrePrintedTest, KarnatakaPrintsTheValidityAtThePhotosLowerLeft) {
    // This date differs from the validity text that sheetOf() supplies, 30/01/2025, so the line on
    // the page can be traced to the stored record.
    const QString serial = store({{u"Validtill"_s, QDate(2024, 3, 5)}, {u"SpecOT"_s, u"60"_s}});
    const PositionRow row = positions({{"PhotoX", 4800},
                                       {"PhotoY", 9000},
                                       {"ChkPhoto", 1},
                                       {"PHOTOWIDTH", 4300},
                                       {"PHOTOHEIGHT", 2500},
                                       {"SpecOTX", 5500},
                                       {"SpecOTY", 7800},
                                       {"ChkSpecOT", 1}});
    // No state is set before this print, so the test relies on the station starting out as
    // Karnataka. No photo is supplied either: the line takes its place from the row's photo
    // position and height, 9000 + 2500 - 300 = 11200.
    const PdfText ka = PdfText::read(print(serial, row));
    const auto valid = ka.find(QStringLiteral("Valid Upto : Mar 05,2024"));
    ASSERT_TRUE(valid) << ka.text(1).toStdString();
    EXPECT_NEAR(valid->box.left(), twipsToPoints(4800), 0.5);
    EXPECT_NEAR(valid->box.top(), twipsToPoints(9000 + 2500 - 300), 0.5);
    const auto unit = ka.find(QStringLiteral("\u00B0C"));
    ASSERT_TRUE(unit);
    // The unit stands 300 right of the oil temperature field, 5500 + 300 = 5800, and like the
    // validity line it is absent in the other state.
    EXPECT_NEAR(unit->box.left(), twipsToPoints(5800), 0.5);

    s.setState(QStringLiteral("MH"));
    const PdfText other = PdfText::read(print(serial, row));
    EXPECT_FALSE(other.find(QStringLiteral("Valid Upto :")));
    EXPECT_FALSE(other.find(QStringLiteral("\u00B0C")));
}

TEST_F(PrePrintedTest, OnPhotoCaptionsAndStationLines) {
    s.ctx.profile.CentreCode = QStringLiteral("KA-0042");
    s.ctx.profile.StationName = QStringLiteral("GREEN WAY PUC");
    s.ctx.profile.AddressLine1 = QStringLiteral("12 MG ROAD");
    s.ctx.profile.AddressLine2 = QStringLiteral("BANGALORE");
    const QString serial = store({{u"Testtime"_s, QTime(14, 5, 9)}});
    // The photo covers 5800 to 9800 across and 3800 to 5300 down, and the three captions start
    // inside it. The centre name has a position but its tick is 0.
    const PositionRow row = positions(
        {{"PhotoSnox", 6000},   {"PhotoSnoY", 4000},  {"ChkPhotoSno", 1},    {"PhotoTmeX", 6000},
         {"PhotoTmeY", 4400},   {"ChkPhotoTme", 1},   {"PhotoCCodeX", 6000}, {"PhotoCCodeY", 4800},
         {"ChkPhotoCCode", 1},  {"Addressx", 1000},   {"Addressy", 1000},    {"ChkAddress", 1},
         {"CenterNameX", 1000}, {"CenterNameY", 700}, {"ChkCenterName", 0},  {"PhotoX", 5800},
         {"PhotoY", 3800},      {"ChkPhoto", 1},      {"PHOTOWIDTH", 4000},  {"PHOTOHEIGHT", 1500}});
    // The captions stand on the photo and show on paper: the photo prints beneath them, not over them.
    cert::SheetInputs in = sheetOf(s, serial);
    const QColor photoColour(200, 30, 30);
    // 320 x 120 has the same proportions as the 4000 x 1500 frame, so the picture can fill it
    // without bars or cropping.
    in.photo = QImage::fromData(jpegOf(photoColour, {320, 120}));
    const QString path = print(serial, row, false, &in);
    const PdfText pass = PdfText::read(path);
    const int dpi = 144;
    const QImage page = renderPdfPage(path, 1, dpi);
    ASSERT_FALSE(page.isNull());
    const auto pixel = [&](double xPt, double yPt) {
        return page.pixelColor(int(xPt * dpi / 72), int(yPt * dpi / 72));
    };
    // This point is 100 twips in from the photo's lower right corner, clear of the captions. The
    // limits are loose because JPEG does not keep colours exactly.
    const QColor corner = pixel(twipsToPoints(5800 + 4000 - 100), twipsToPoints(3800 + 1500 - 100));
    EXPECT_GT(corner.red(), 150) << "the photo prints";
    EXPECT_LT(corner.green(), 80);
    for (const QString& caption :
         {QStringLiteral("Serial No. :"), QStringLiteral("Test Time :"), QStringLiteral("Center Code :")}) {
        const auto word = pass.find(caption);
        ASSERT_TRUE(word) << caption.toStdString();
        // The photo's red has a grey value of about 88, so samples under 40 can only be the
        // caption's ink. Steps of 0.25 pt at 144 dpi hit each pixel about four times, so more than
        // 20 dark samples means more than about five dark pixels.
        int ink = 0;
        for (double x = word->box.left(); x < word->box.right(); x += 0.25)
            for (double y = word->box.top(); y < word->box.bottom(); y += 0.25)
                if (qGray(pixel(x, y).rgb()) < 40) ++ink;
        EXPECT_GT(ink, 20) << caption.toStdString() << " is hidden under the photo";
    }
    const auto sno = pass.find(QStringLiteral("Serial No. : ") + serial);
    ASSERT_TRUE(sno);
    EXPECT_NEAR(sno->box.left(), twipsToPoints(6000), 0.5);
    // The pass certificate formats the stored time, 14:05:09, on the twelve-hour clock.
    EXPECT_TRUE(pass.find(QStringLiteral("Test Time : 02:05:09 PM")));
    EXPECT_TRUE(pass.find(QStringLiteral("Center Code : KA-0042")));
    EXPECT_TRUE(pass.find(QStringLiteral("12 MG ROAD,BANGALORE")));
    EXPECT_FALSE(pass.find(QStringLiteral("GREEN WAY PUC"))) << "its check is off";
    // The rejection certificate prints the time as the viewer shows it.
    const PdfText rej = PdfText::read(print(serial, row, true));
    // Here the time is the sheet's own text from sheetOf(), which differs from the stored 14:05:09
    // and so shows which source was used.
    EXPECT_TRUE(rej.find(QStringLiteral("Test Time : 10:00:00")));
}

// The same row is printed both ways: the pass puts the numbers at 2000 - 500 = 1500 and the
// rejection at 2000 - 300 = 1700.
TEST_F(PrePrintedTest, RejectionRowNumbersStand300LeftOfTheFirstColumn) {
    const QString serial = store({{u"Result"_s, u"FAIL"_s}, {u"RecCount"_s, 5}});
    const PositionRow row =
        positions({{"Opax", 2000}, {"Opay", 4000}, {"chkOpa", 1}, {"GAPY", 220}, {"ChkSno", 1}});
    // A missing number gives -1, far from the expected 75 and 85 points, so the comparison fails
    // without reading an empty hit. The file is read at once because both prints use the same
    // path.
    const auto rowOne = [](const QString& path) {
        const auto hit = PdfText::read(path).find(QStringLiteral("1."));
        return hit ? hit->box.left() : -1.0;
    };
    EXPECT_NEAR(rowOne(print(serial, row, false)), twipsToPoints(1500), 0.5);
    EXPECT_NEAR(rowOne(print(serial, row, true)), twipsToPoints(1700), 0.5);
}

TEST_F(PrePrintedTest, DirectPrintWaitsOnTheClockAndTakesItsOrientationFromThePassRow) {
    const QString pass = store({{u"VehicleNo"_s, u"KA05PASS"_s}});
    const QString fail = store({{u"VehicleNo"_s, u"KA05FAIL"_s}, {u"Result"_s, u"FAIL"_s}});
    // The two rows hold opposite orientations and different field places, so each result below
    // shows which row supplied it.
    s.ctx.certificatePositions =
        positions({{"Orientation", 0}, {"VehiclenoX", 1000}, {"VehicleNoY", 1000}, {"ChkVehicleNo", 1}});
    s.ctx.rejCertificatePositions =
        positions({{"Orientation", 1}, {"VehiclenoX", 3000}, {"VehicleNoY", 2000}, {"ChkVehicleNo", 1}});

    const PdfText landscape = PdfText::read(printDirect(pass, false));
    ASSERT_TRUE(landscape.ok());
    // 841.9 and 595.3 points are the long and short sides of A4.
    EXPECT_NEAR(landscape.pageSize(1).width(), 841.9, 0.5) << "stored orientation 0 prints landscape";
    const auto vno = landscape.find(QStringLiteral("KA05PASS"));
    ASSERT_TRUE(vno);
    EXPECT_NEAR(vno->box.left(), twipsToPoints(1000), 0.5);

    // The rejection certificate: the rejection row places the fields, the pass row sets the printer.
    const PdfText rej = PdfText::read(printDirect(fail, true));
    // The rejection row's own orientation is 1, which would give a width of 595.3; the landscape
    // page shows that the pass row decided.
    EXPECT_NEAR(rej.pageSize(1).width(), 841.9, 0.5);
    const auto rvno = rej.find(QStringLiteral("KA05FAIL"));
    ASSERT_TRUE(rvno);
    EXPECT_NEAR(rvno->box.left(), twipsToPoints(3000), 0.5);
    EXPECT_NEAR(rvno->box.top(), twipsToPoints(2000), 0.5);

    // Only the pass row in the context changes, and the next print turns to portrait, so the
    // orientation is read anew for each print.
    s.ctx.certificatePositions.set(QStringLiteral("Orientation"), 1);
    EXPECT_NEAR(PdfText::read(printDirect(pass, false)).pageSize(1).width(), 595.3, 0.5);
}

TEST_F(PrePrintedTest, AViewerClosedDuringTheWaitsPrintsNothing) {
    const QString serial = store({});
    NoPrinter printer;
    const QString folder = out.filePath(QStringLiteral("printed"));
    report::ReportServices services{s.clock, s.prompter, {folder, {}}, &printer, nullptr};
    // Both moments fall before the 2000 at which printDirect() sees the print happen, one early
    // and one late in the wait.
    for (int closeAfter : {500, 1500}) {
        auto owner = std::make_unique<QObject>();
        bool printed = false;
        cert::PrePrintedCertficate(s.ctx, sheetOf(s, serial), services, owner.get(),
                                   [&printed](const report::PrintResult&) { printed = true; });
        s.clock.advance(closeAfter);
        // Destroying the owner is what closing the viewer amounts to here. The clock then runs
        // well past 2000 within the same pass of the loop, while the flag the callback refers to
        // still exists.
        owner.reset();
        s.clock.advance(6000);
        EXPECT_FALSE(printed) << closeAfter;
    }
    // The flag shows only that the callback never ran; this also rules out a file written without
    // it. The list is empty too if the folder was never created.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST_F(PrePrintedTest, DelhiPrintsTheRejectionSlip) {
    s.setState(QStringLiteral("DL"));
    s.ctx.profile.CentreCode = QStringLiteral("DL-17");
    s.ctx.profile.StationName = QStringLiteral("RING ROAD PUC");
    s.ctx.profile.AddressLine1 = QStringLiteral("RING ROAD");
    s.ctx.profile.AddressLine2 = QStringLiteral("NEW DELHI");
    s.ctx.profile.StateName = QStringLiteral("DELHI");
    // The rows hold opposite orientations, so the landscape page checked at the end can only come
    // from the rejection row, unlike the other direct prints.
    s.ctx.rejCertificatePositions = positions({{"Orientation", 0}});
    s.ctx.certificatePositions = positions({{"Orientation", 1}});
    // The result picks the reason: FAIL gives the high reading and ABORTED the invalid test. The
    // stored limits differ, 2.45 and 1.62, yet the slip is expected to show 2.45 for both, so that
    // line does not follow the record.
    const struct {
        const char* result;
        const char* klimit;
        const char* reason;
    } cases[] = {{"FAIL", "2.45", cert::kReasonHigh}, {"ABORTED", "1.62", cert::kReasonInvalid}};
    for (const auto& c : cases) {
        const QString serial = store({{u"Result"_s, QLatin1String(c.result)},
                                      {u"KLIMIT"_s, QLatin1String(c.klimit)},
                                      {u"VehicleNo"_s, u"DL3CAB1234"_s}});
        // Under this state the ordinary rejection call yields the slip in place of the pre-printed
        // sheet, after the same waits; the file name tells which report was printed.
        const QString path = printDirect(serial, true);
        EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("RptRejectionslip_")))
            << path.toStdString();
        const PdfText pdf = PdfText::read(path);
        ASSERT_TRUE(pdf.ok());
        const QString text = pdf.text(1);
        // The address line joins four profile fields with commas: station name, both address lines
        // and the state name.
        for (const QString& t : {QString::fromLatin1(c.reason), QStringLiteral("REJECTION SLIP"),
                                 QStringLiteral("Centre Code : DL-17"),
                                 QStringLiteral("Name & Address : RING ROAD PUC,RING ROAD,NEW DELHI,DELHI"),
                                 QStringLiteral("65% / 2.45(1/m)"), QStringLiteral("DL3CAB1234"),
                                 QStringLiteral("31/Jan/2024"), QStringLiteral("10:00:00 AM")})
            EXPECT_TRUE(text.contains(t))
                << c.result << ": " << t.toStdString() << "\n in " << text.toStdString();
        // The slip's own orientation comes from the rejection row.
        EXPECT_NEAR(pdf.pageSize(1).width(), 841.9, 0.5);
    }
}

} // namespace
} // namespace fx::test
