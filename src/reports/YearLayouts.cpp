/*
 * Builds and fills the yearly statement, two fee summaries and the summary of one result. As each
 * Rpt function creates its labels under fixed names and the Fill function finds them by those
 * names, the two must be changed together. The two yearly reports bind to dbyr but print labels
 * only, so their figures come from the YearCounts or YearFees passed in. For a financial year
 * position 0 means April in captions, figures and chart alike, and the figures must arrive in that
 * order, since nothing here reorders them.
 */
#include "reports/YearLayouts.h"

#include "data/DataEnvironment.h"
#include "reports/LayoutParts.h"

namespace fx::reports {

using namespace parts;
using report::Control;
using report::Section;
using report::SectionKind;

namespace {

// Indexed by calendar month with January at 0. April-first reports reach it through (i + 3) % 12.
const char* const kMonthCaptions[12] = {"Jan",  "Feb", "Mar", "Apr", "May", "June",
                                        "July", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The station lines of the yearly statement and the yearly fee summary, named as their old layouts named
// them.
constexpr std::array<const char*, 4> kYearStation{"Label73", "Label76", "Label77", "Label78"};
// The same array must go to stationLines when the layout is built and to setStation when it is
// filled, or the station captions miss their labels.
constexpr std::array<const char*, 4> kFeeYearStation{"LbCentername", "LbAddress1", "LbAddress2",
                                                     "LbAddress3"};

// The month captions of a statement: calendar months, or April of Y to March of Y+1 with their years.
QStringList monthCaptions(const ReportYear& y) {
    // For the financial year 2023, i = 0 gives m = 3 and "Apr2023", while i = 9 gives m = 0 and
    // "Jan2024". January to March, m below 3, belong to the following year. Calendar captions
    // carry no year.
    QStringList out;
    for (int i = 0; i < 12; ++i) {
        if (!y.financial) {
            out << QLatin1String(kMonthCaptions[i]);
            continue;
        }
        const int m = (i + 3) % 12; // April first
        out << QLatin1String(kMonthCaptions[m]) + QString::number(m >= 3 ? y.year : y.year + 1);
    }
    return out;
}

} // namespace

// Lowers the whole text, then raises a letter only at the start or straight after white space.
// "TWO WHEELER" becomes "Two Wheeler", but "2-WHEELER" becomes "2-wheeler", because the digit
// already ends the start of the word. Empty text stays empty.
QString properCase(const QString& text) {
    QString out = text.toLower();
    bool start = true;
    for (QChar& c : out) {
        if (start && c.isLetter()) c = c.toUpper();
        start = c.isSpace();
    }
    return out;
}

// Values and categories are matched by position alone. With financial set the categories run from
// April to March, so counts must hold April at index 0.
report::BarChart monthChart(const YearCounts& counts, bool financial) {
    report::BarChart chart;
    // The year 0 is never read, as monthCaptions uses the year for financial years only.
    chart.categories = monthCaptions(ReportYear{0, false});
    if (financial) {
        QStringList fy;
        for (int i = 0; i < 12; ++i)
            fy << QLatin1String(kMonthCaptions[(i + 3) % 12]);
        // Built apart from monthCaptions so that the names under the bars stay short, without
        // years.
        chart.categories = fy;
    }
    auto values = [](const std::array<int, 12>& a) {
        QVector<double> v;
        for (int n : a)
            v << n;
        return v;
    };
    // The tested figure has no bars; it stands in the table above the chart.
    chart.series = {{QStringLiteral("Passed"), QColor(40, 150, 60), values(counts.passed)},
                    {QStringLiteral("Failed"), QColor(200, 40, 40), values(counts.failed)},
                    {QStringLiteral("Aborted"), QColor(150, 150, 150), values(counts.aborted)}};
    return chart;
}

// Labels are numbered rather than named, and FillYear works out the same numbers again. The page
// header takes Label71, 72, 74 and 75 and the station lines take the four in kYearStation, so the
// table must stay clear of these.
std::unique_ptr<report::Layout> RptYear() {
    auto l = statementLayout("RptYear", "dbyr", 10, 600);
    Section& h = l->addSection(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 1300);
    stationLines(h, 600, 50, 10700, kYearStation);

    Section& ph = l->addSection(SectionKind::PageHeader, QStringLiteral("PageHeader"), 1500);
    report::addTitle(ph, QStringLiteral("Label71"), QStringLiteral("YEARLY STATEMENT"), 600, 50, 10700, 380);
    ph.addLabel(QStringLiteral("Label74"), QStringLiteral("For the year :"), 600, 500, 1700, 280).bold();
    ph.addLabel(QStringLiteral("Label72"), QString(), 2350, 500, 3000, 280).bold();
    ph.addLabel(QStringLiteral("Label75"), QString(), 6300, 500, 5000, 280).aligned(Qt::AlignRight);
    const int lefts[] = {600, 2600, 4800, 7000, 9200};
    const char* heads[] = {"Month", "No. of vehicle Tested", "No. of vehicle Passed", "No. of vehicle Failed",
                           "No. of vehicle Aborted"};
    ph.addLine(QStringLiteral("LineHeadTop"), 550, 880, 10800, 0);
    for (int i = 0; i < 5; ++i)
        ph.addLabel(QStringLiteral("LbHead%1").arg(i + 1), QLatin1String(heads[i]), lefts[i], 920,
                    i == 0 ? 1900 : 2150, 520)
            .bold();
    ph.addLine(QStringLiteral("LineHeadBottom"), 550, 1470, 10800, 0);

    const int rowH = 320;
    // 13 rows of 320 make 4160. The chart starts 400 lower at 4560 and is 5800 high, ending at
    // 10360 within the section's 10560. Another row moves the chart and the section height along
    // with it.
    Section& d = l->addSection(SectionKind::Detail, QStringLiteral("Detail"), 13 * rowH + 400 + 6000);
    // Label1..12 tested, Label32..43 passed, Label44..55 failed, Label56..67 aborted; totals 26, 68, 69, 70.
    const int firsts[] = {1, 32, 44, 56};
    const int totals[] = {26, 68, 69, 70};
    for (int r = 0; r < 13; ++r) {
        const int top = 60 + r * rowH;
        const bool total = r == 12;
        // The month captions are Label13 to Label24 and the word Total is Label25, which fits
        // between the tested figures and their total, Label26.
        Control& month = d.addLabel(QStringLiteral("Label%1").arg(total ? 25 : 13 + r),
                                    total ? QStringLiteral("Total") : QLatin1String(kMonthCaptions[r]),
                                    lefts[0], top, 1900, 280);
        month.font.setBold(total);
        for (int k = 0; k < 4; ++k) {
            // For March, r = 2, the failed figure, k = 2, is Label46, from 44 + 2. In the total
            // row the number comes from totals instead.
            Control& v = d.addLabel(QStringLiteral("Label%1").arg(total ? totals[k] : firsts[k] + r),
                                    QString(), lefts[k + 1], top, 1500, 280);
            v.alignment = Qt::AlignRight;
            v.font.setBold(total);
        }
    }
    // Lies 30 above the total row: 60 + 12 * 320 - 30 = 3870, where the row starts at 3900.
    d.addLine(QStringLiteral("LineTotal"), 550, 60 + 12 * rowH - 30, 10800, 0);
    d.addLine(QStringLiteral("LineEnd"), 550, 60 + 13 * rowH, 10800, 0);
    d.addChart(QStringLiteral("ChartMonths"), 600, 13 * rowH + 400, 10700, 5800).sized(8);
    return l;
}

// Sets the table cell by cell from counts. The totals are taken as given and not added up from the
// months, so the caller must keep both in agreement.
void FillYear(report::Layout& l, data::DataEnvironment& env, const ReportYear& y, const YearCounts& counts,
              const StationProfile& s, const QDate& today) {
    boundTo(l, env, "dbyr");
    setStation(l, s, kYearStation);
    // The four arrays run in parallel, in the order tested, passed, failed, aborted. The label
    // numbers repeat those in RptYear and must be changed there as well.
    const std::array<int, 12>* tables[] = {&counts.tested, &counts.passed, &counts.failed, &counts.aborted};
    const int firsts[] = {1, 32, 44, 56};
    const int totalLabels[] = {26, 68, 69, 70};
    const int totals[] = {counts.totalTested, counts.totalPassed, counts.totalFailed, counts.totalAborted};
    for (int k = 0; k < 4; ++k) {
        for (int m = 0; m < 12; ++m)
            l.setCaption(QStringLiteral("Label%1").arg(firsts[k] + m), QString::number((*tables[k])[m]));
        l.setCaption(QStringLiteral("Label%1").arg(totalLabels[k]), QString::number(totals[k]));
    }
    l.setCaption(QStringLiteral("Label75"), QStringLiteral("Report Date :") + dateText(today, "dd/MM/yyyy"));
    // The financial year 2023 is shown as "2023 - 2024", a calendar year as the plain number.
    l.setCaption(QStringLiteral("Label72"),
                 y.financial ? QString::number(y.year) + QStringLiteral(" - ") + QString::number(y.year + 1)
                             : QString::number(y.year));
    // A calendar year keeps the captions Jan to Dec from the design; only a financial year needs
    // its rows renamed.
    if (y.financial) {
        const QStringList months = monthCaptions(y);
        for (int i = 0; i < 12; ++i)
            l.setCaption(QStringLiteral("Label%1").arg(13 + i), months[i]);
    }
    l.setChart(QStringLiteral("ChartMonths"), monthChart(counts, y.financial));
}

// One detail row for each record of FeeSummary, with the sum of the fees at the end of the report.
std::unique_ptr<report::Layout> RptFeeSummary() {
    auto l = statementLayout("RptFeeSummary", "FeeSummary", 10, 600);
    Section& h = l->addSection(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 1800);
    report::addTitle(h, QStringLiteral("Label1"), QStringLiteral("FEES SUMMARY"), 600, 50, 10700, 380);
    stationLines(h, 600, 500, 10700);

    Section& ph = l->addSection(SectionKind::PageHeader, QStringLiteral("PageHeader"), 1000);
    ph.addLabel(QStringLiteral("LbDte"), QString(), 600, 60, 5000, 280);
    ph.addLabel(QStringLiteral("LbDte1"), QString(), 5800, 60, 5500, 280).aligned(Qt::AlignRight);
    ph.addLine(QStringLiteral("LineHeadTop"), 550, 450, 10800, 0);
    ph.addLabel(QStringLiteral("Label2"), QStringLiteral("Date"), 1500, 560, 2500, 300).bold();
    // The wording for all vehicle types; FillFeeSummary replaces it when a single type was chosen.
    ph.addLabel(QStringLiteral("LbCap"), QStringLiteral("No. Of Vehicle Tested"), 4200, 560, 3500, 300)
        .bold();
    ph.addLabel(QStringLiteral("Label3"), QStringLiteral("Amount"), 8000, 560, 2500, 300)
        .bold()
        .aligned(Qt::AlignRight);
    ph.addLine(QStringLiteral("LineHeadBottom"), 550, 950, 10800, 0);

    Section& d = l->addSection(SectionKind::Detail, QStringLiteral("Detail"), 320);
    d.addTextBox(QStringLiteral("txtdte"), QStringLiteral("dte"), 1500, 20, 2500, 280,
                 QStringLiteral("dd/MM/yyyy"));
    d.addTextBox(QStringLiteral("txttype"), QStringLiteral("type"), 4200, 20, 2000, 280)
        .aligned(Qt::AlignRight);
    d.addTextBox(QStringLiteral("txtFee"), QStringLiteral("Fee"), 8000, 20, 2500, 280,
                 QLatin1String(kMoneyFormat))
        .aligned(Qt::AlignRight);

    Section& f = l->addSection(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 600);
    f.addLine(QStringLiteral("LineTotal"), 550, 40, 10800, 0);
    f.addLabel(QStringLiteral("Label4"), QStringLiteral("Total Amount: Rs"), 5000, 150, 2900, 300)
        .bold()
        .aligned(Qt::AlignRight);
    // Sums the Fee field of the rows printed, so the total follows the period set on the command.
    // Position, width and format equal those of txtFee, which keeps the total under its column.
    f.addFunction(QStringLiteral("FnTotal"), QStringLiteral("Fee"), report::FunctionKind::Sum, 8000, 150,
                  2500, 300, QLatin1String(kMoneyFormat))
        .bold()
        .aligned(Qt::AlignRight);
    return l;
}

// The type is not given to the command here. It only words a heading, so the rows must already be
// those of that type.
void FillFeeSummary(report::Layout& l, data::DataEnvironment& env, const QDate& from, const QDate& to,
                    const QString& type, const StationProfile& s, const QDate& today) {
    boundToPeriod(l, env, "FeeSummary", from, to);
    setStation(l, s);
    setReportDates(l, from, to, today);
    // "BUS" gives "No of Bus Tested". For all types the caption of the design stays.
    if (type != QLatin1String(kAllTypes))
        l.setCaption(QStringLiteral("LbCap"),
                     QStringLiteral("No of ") + properCase(type) + QStringLiteral(" Tested"));
}

// Twelve fixed rows, LbMon1 to LbMon12 for the names and LbVal1 to LbVal12 for the amounts,
// numbered from 1 while the arrays start at 0.
std::unique_ptr<report::Layout> RptFeeYrSummary() {
    auto l = statementLayout("RptFeeYrSummary", "dbyr", 10, 600);
    Section& h = l->addSection(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 2100);
    report::addTitle(h, QStringLiteral("Label1"), QStringLiteral("FEE SUMMARY"), 600, 50, 10700, 380);
    h.addLabel(QStringLiteral("LbYr"), QString(), 600, 480, 10700, 300).bold().centred();
    stationLines(h, 600, 850, 10700, kFeeYearStation);

    Section& ph = l->addSection(SectionKind::PageHeader, QStringLiteral("PageHeader"), 800);
    ph.addLabel(QStringLiteral("Label5"), QString(), 6300, 40, 5000, 280).aligned(Qt::AlignRight);
    ph.addLine(QStringLiteral("LineHeadTop"), 2450, 360, 7000, 0);
    ph.addLabel(QStringLiteral("Label2"), QStringLiteral("Month"), 2500, 420, 3000, 300).bold();
    ph.addLabel(QStringLiteral("Label3"), QStringLiteral("Amount"), 6300, 420, 3000, 300)
        .bold()
        .aligned(Qt::AlignRight);
    ph.addLine(QStringLiteral("LineHeadBottom"), 2450, 760, 7000, 0);

    const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
    const int rowH = 320;
    // The rows take 12 * 320 = 3840. The remaining 700 hold the line at 3900 and the total, which
    // runs from 4000 to 4300.
    Section& d = l->addSection(SectionKind::Detail, QStringLiteral("Detail"), 12 * rowH + 700);
    for (int i = 0; i < 12; ++i) {
        d.addLabel(QStringLiteral("LbMon%1").arg(i + 1), QLatin1String(months[i]), 2500, 40 + i * rowH, 3500,
                   280);
        d.addLabel(QStringLiteral("LbVal%1").arg(i + 1), QString(), 6300, 40 + i * rowH, 3000, 280)
            .aligned(Qt::AlignRight);
    }
    d.addLine(QStringLiteral("LineTotal"), 2450, 40 + 12 * rowH + 20, 7000, 0);
    // Text and amount share one label. Its right edge, 2500 + 6800 = 9300, is also that of the
    // amounts at 6300 + 3000, so the figures line up.
    d.addLabel(QStringLiteral("LbAmount"), QString(), 2500, 40 + 12 * rowH + 120, 6800, 300)
        .bold()
        .aligned(Qt::AlignRight);
    return l;
}

// fees.month[i] goes to row i + 1 as it is, so for a financial year index 0 has to be April. The
// total is printed as passed in.
void FillFeeYrSummary(report::Layout& l, data::DataEnvironment& env, const ReportYear& y,
                      const YearFees& fees, const StationProfile& s, const QDate& today) {
    boundTo(l, env, "dbyr");
    for (int i = 0; i < 12; ++i)
        l.setCaption(QStringLiteral("LbVal%1").arg(i + 1), amount(fees.month[i]));
    l.setCaption(QStringLiteral("LbAmount"), QStringLiteral("Total Amount : Rs ") + amount(fees.total));
    l.setCaption(QStringLiteral("LbYr"),
                 QStringLiteral("For the year : ") + QString::number(y.year) +
                     (y.financial ? QStringLiteral(" - ") + QString::number(y.year + 1) : QString()));
    l.setCaption(QStringLiteral("Label5"), QStringLiteral("Report Date:") + dateText(today, "dd/MM/yyyy"));
    setStation(l, s, kFeeYearStation);
    if (y.financial) {
        // The space after each name separates it from the year: "April 2023".
        const char* months[] = {"April ",   "May ",      "June ",     "July ",    "August ",   "September ",
                                "October ", "November ", "December ", "January ", "February ", "March "};
        // The first nine months, April to December, lie in y.year; from i = 9, January, the year
        // is one higher.
        for (int i = 0; i < 12; ++i)
            l.setCaption(QStringLiteral("LbMon%1").arg(i + 1),
                         QLatin1String(months[i]) + QString::number(i < 9 ? y.year : y.year + 1));
    }
}

// The rows all share the one result that FillResultSummary asks for, so the group header shows the
// date alone and no column repeats the result.
std::unique_ptr<report::Layout> RptResultdteSummary() {
    auto l = statementLayout("RptResultdteSummary", "Resultdtewise_Grouping", 9, 600);
    static const report::Column columns[] = {
        {"Serial No.", "txtSerialno", "Serialno", 600, 1900},
        {"Vehicle No.", "txtVehicleno", "VehicleNo", 2550, 1900},
        {"Vehicle Make", "txtVehicleMake", "make", 4500, 1900},
        {"Vehicle Model", "txtVehiclemodel", "model", 6450, 1900},
        {"Opacity %", "txtCngCOValue", "Oavg", 8400, 1200},
        {"Valid Upto", "txtValidUpto", "Validtill", 9650, 1650, "dd/MM/yyyy"},
    };
    // The title here is general; FillResultSummary replaces it through LbHead with one that names
    // the result.
    portraitSummary(*l, "LbHead", "SUMMARY BASED ON RESULT", "Resultdtewise_Detail", columns);

    Section& g = l->addGroupHeader(QStringLiteral("Resultdtewise_Header"), 500);
    g.addLabel(QStringLiteral("LbTestdate"), QStringLiteral("Testdate  :"), 600, 120, 1300, 280).bold();
    g.addTextBox(QStringLiteral("txtTestdate"), QStringLiteral("Testdate"), 1950, 120, 1800, 280,
                 QStringLiteral("dd/MM/yyyy"));

    // The footer line is made of four labels, with %p and %P in labels of their own. They read by
    // their left positions, not in the order added: Page at 8600, %p at 9100, of at 9800 and %P at
    // 10350.
    Section& pf = l->addSection(SectionKind::PageFooter, QStringLiteral("PageFooter"), 400);
    pf.addLabel(QStringLiteral("Label7"), QStringLiteral("Page"), 8600, 80, 500, 260);
    pf.addLabel(QStringLiteral("Label8"), QStringLiteral("of"), 9800, 80, 400, 260);
    pf.addLabel(QStringLiteral("LbPageNo"), QStringLiteral("%p"), 9100, 80, 500, 260).centred();
    pf.addLabel(QStringLiteral("LbPages"), QStringLiteral("%P"), 10350, 80, 600, 260);
    return l;
}

// The result does two things here: it limits the rows and it chooses the title.
void FillResultSummary(report::Layout& l, data::DataEnvironment& env, const QDate& from, const QDate& to,
                       const QString& result, const StationProfile& s, const QDate& today) {
    data::Command& cmd = boundToPeriod(l, env, "Resultdtewise_Grouping", from, to);
    // boundToPeriod takes only the two dates, so the result is set separately on the command it
    // returns, before the rows are read.
    cmd.setParameter(2, result);
    setStation(l, s);
    setReportDates(l, from, to, today);
    // The comparison is exact and in capitals. Any value other than PASS or FAIL, an empty one
    // included, gets the title for aborted tests.
    const QString phrase = result == QLatin1String("PASS")   ? QStringLiteral("Summary of Vehicles Passed")
                           : result == QLatin1String("FAIL") ? QStringLiteral("Summary of Vehicles Failed")
                                                             : QStringLiteral("Summary of Vehicles Aborted");
    l.setCaption(QStringLiteral("LbHead"), phrase.toUpper());
}

} // namespace fx::reports
