/*
 * Builds the empty designs of three period summaries and later puts rows and captions into them.
 * Each Rpt function returns a layout tied to a named command, with text boxes that name the fields
 * they show. The matching Fill function binds that layout to its command and sets labels such as
 * LbDte1 by name, so a label renamed in a design must be renamed in the filling code too. The
 * register filled by FillWBDailySummary splits this into binding and captions, in that order,
 * because the captions need the row count. Positions are plain numbers given as left, top, width
 * and height.
 */
#include "reports/SummaryLayouts.h"

#include "data/DataEnvironment.h"
#include "reports/LayoutParts.h"
#include "store/StationProfile.h"

#include <QLocale>

namespace fx::reports {

using namespace parts;

namespace {

using report::Control;
using report::Section;
using report::SectionKind;

QString dmy(const QDate& d) {
    return dateText(d, "dd/MM/yyyy");
}

} // namespace

// Date and result stand in a group header instead of in columns, since the rows come grouped by
// both. portraitSummary makes the page head and the detail section, and the group header is added
// to the same layout afterwards.
std::unique_ptr<report::Layout> RptDailySummary() {
    auto l = statementLayout("RptDailySummary", "Grouping_by_dte_and_result", 9, 600);
    // The same array places the cells and the ruled lines below, so a changed left moves both. A
    // line goes 40 to the left of its column, inside the gap of 50: the first column ends at 600 +
    // 1900 = 2500, the second starts at 2550 and the line between them is at 2510.
    static const report::Column columns[] = {
        {"Serial No.", "txtSerialno", "serialno", 600, 1900},
        {"Vehicle No.", "txtVehicleNo", "VehicleNo", 2550, 1900},
        {"Vehicle Make", "txtmake", "make", 4500, 1900},
        {"Vehicle Model", "txtmodel", "model", 6450, 1900},
        {"Opacity %", "txtOavg", "Oavg", 8400, 1200},
        {"Valid Upto", "txtValidtill", "Validtill", 9650, 1650, "dd/MM/yyyy"},
    };
    Section& d = portraitSummary(*l, "Label1", "DAILY SUMMARY", "Dailysummary_Detail", columns).detail;

    Section& g = l->addGroupHeader(QStringLiteral("Dailysummary_Header"), 500);
    g.addLabel(QStringLiteral("LbTestdate"), QStringLiteral("Testdate  :"), 600, 120, 1300, 280).bold();
    g.addTextBox(QStringLiteral("txtTestdate"), QStringLiteral("Testdate"), 1950, 120, 1800, 280,
                 QStringLiteral("dd/MM/yyyy"));
    g.addLabel(QStringLiteral("LbResult"), QStringLiteral("Result  :"), 4500, 120, 1100, 280).bold();
    g.addTextBox(QStringLiteral("txtResult"), QStringLiteral("Result"), 5650, 120, 1800, 280);

    // Ruled lines between the columns.
    for (int i = 1; i < 6; ++i)
        d.addLine(QStringLiteral("LineCol%1").arg(i), columns[i].left - 40, 0, 0, 300);

    report::addPageFooter(*l, QStringLiteral("Page %p of %P"), 8300, 80, 3000);
    return l;
}

// The rows depend only on p.from and p.to; monthMode changes nothing but the wording. The caller
// must therefore pass whole months itself when it asks for month mode.
void FillDailySummary(report::Layout& l, data::DataEnvironment& env, const ReportPeriod& p,
                      const StationProfile& s, const QDateTime& now) {
    boundToPeriod(l, env, "Grouping_by_dte_and_result", p.from, p.to);
    // LbDte tells when the report was made, LbDte1 which period it covers.
    l.setCaption(QStringLiteral("LbDte"), QStringLiteral("Report Date : ") + dmy(now.date()));
    setStation(l, s);
    if (p.monthMode) {
        l.setCaption(QStringLiteral("LbDte1"), QStringLiteral("From : ") + dateText(p.from, "MMMM") +
                                                   QStringLiteral("      To : ") + dateText(p.to, "MMMM"));
        // Only month mode replaces the title. In day mode the design's DAILY SUMMARY stays, for a
        // range of several days too.
        l.setCaption(QStringLiteral("Label1"), QStringLiteral("Monthly Summary"));
    } else if (p.from == p.to) {
        l.setCaption(QStringLiteral("LbDte1"), QStringLiteral("Date : ") + dmy(p.from));
    } else {
        l.setCaption(QStringLiteral("LbDte1"),
                     QStringLiteral("From : ") + dmy(p.from) + QStringLiteral("      To : ") + dmy(p.to));
    }
}

// The heading of this register has three levels over the measured values and one level elsewhere,
// so the column headings are first placed alike and some are then moved down by hand.
std::unique_ptr<report::Layout> RptWBDailySummary() {
    auto l = statementLayout("RptWBDailySummary", "Dailysummary1", 8, 500);
    // Landscape and the row numbers come with Initialize, as the register's own set-up.
    report::numberRowsInLandscape(*l, QStringLiteral("Dailysummary1_Detail"), QStringLiteral("Txtsno"),
                                  QStringLiteral("."));
    Section& h = l->addSection(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 1300);
    report::addTitle(h, QStringLiteral("Label1"), QStringLiteral("Daily Report For Diesel Vehicles"), 500, 50,
                     15800, 380);
    // Holds two lines, the station name and its address, which is why it is 760 high. The caption
    // stays empty until CaptionWBDailySummary sets it.
    h.addLabel(QStringLiteral("LbCentre"), QString(), 500, 480, 15800, 760).centred().sized(10, true);

    Section& ph = l->addSection(SectionKind::PageHeader, QStringLiteral("PageHeader"), 1700);
    ph.addLabel(QStringLiteral("Label2"), QStringLiteral("Report Date : "), 500, 50, 1400, 260);
    ph.addLabel(QStringLiteral("LbDte"), QString(), 1900, 50, 3800, 260);
    ph.addLabel(QStringLiteral("Label3"), QStringLiteral("ReportTime : "), 6000, 50, 1400, 260);
    ph.addLabel(QStringLiteral("LbTme"), QString(), 7400, 50, 1800, 260);
    ph.addLabel(QStringLiteral("LbReportFor"), QString(), 500, 350, 9000, 260).bold();
    ph.addLabel(QStringLiteral("Label5"), QStringLiteral("Smoke meter : FUMETRIX"), 11000, 350, 5300, 260)
        .aligned(Qt::AlignRight);
    // registerColumns takes the first two headings and the columns that end the table. The last
    // one reaches 14900 + 1400 = 16300, just inside the ruled lines, which run from 450 to 16350.
    // A wider column here needs longer lines as well.
    const std::vector<report::Column> columns =
        registerColumns("1\nS.no", "2\nPUCC No. (Computer generated)",
                        {
                            {"", "SpecOT", "SpecOT", 12000, 600},
                            {"K", "Kavg", "Kavg", 12600, 700},
                            {"HSU", "Oavg", "Oavg", 13300, 700},
                            {"11\nResult", "Result", "Result", 14000, 900},
                            {"12\nRemarks", "Remarks", "Remarks", 14900, 1400},
                        });
    ph.addLine(QStringLiteral("LineHeadTop"), 450, 680, 15900, 0);
    // The three heading levels are each 260 high and stack without a gap: this one at 700, the two
    // group headings at 960 and the single headings at 1220.
    ph.addLabel(QStringLiteral("LbHeadMeasured"), QStringLiteral("10 Measured Values"), 10600, 700, 3400, 260)
        .centred();
    ph.addLabel(QStringLiteral("LbHeadRpm"), QStringLiteral("Mean Flushing RPM"), 10600, 960, 1400, 260)
        .centred()
        .sized(7);
    ph.addLabel(QStringLiteral("LbHeadSmoke"), QStringLiteral("Smoke Density"), 12600, 960, 1400, 260)
        .centred()
        .sized(7);
    // The name must be the one given to numberRowsInLandscape above, which was called before this
    // section existed and so can know it by name only.
    Section& d = l->addSection(SectionKind::Detail, QStringLiteral("Dailysummary1_Detail"), 300);
    // Has to run before the loop below, which looks up the headings by their number, LbHead1
    // onwards.
    report::addColumns(&ph, d, columns, listTable(720, 900));
    // The measured values' headings one line high, under their group's headings.
    for (int i = 0; i < int(columns.size()); ++i)
        if (columns[i].left >= 10600 && columns[i].left < 14000) {
            // The pointer is used without a test, so each column in this range must have its
            // heading. SpecOT at 12000, Kavg at 12600 and Oavg at 13300 fall inside; Result at
            // 14000 is just outside and keeps its tall heading.
            Control& head = *ph.control(QStringLiteral("LbHead%1").arg(i + 1));
            head.top = 1220;
            head.height = 260;
        }
    ph.addLine(QStringLiteral("LineHeadBottom"), 450, 1650, 15900, 0);
    report::addPageFooter(*l, QStringLiteral("Page No. %p of %P"), 13300, 80, 3000);
    Section& f = l->addSection(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 500);
    // This wording shows only in an unfilled layout: CaptionWBDailySummary replaces the whole
    // caption, text and number together.
    f.addLabel(QStringLiteral("LbTot"), QStringLiteral("No. of vehicles = "), 500, 150, 5000, 280).bold();
    return l;
}

// The one-step form, for a caller that does not read the register itself. The count is asked of
// the bound command, so the period must be set before it.
void FillWBDailySummary(report::Layout& l, data::DataEnvironment& env, const ReportPeriod& p,
                        const StationProfile& s, const QDateTime& now) {
    data::Command& cmd = BindWBDailySummary(l, env, p);
    CaptionWBDailySummary(l, p, s, now, cmd.recordCount());
}

// Returns the command so that the caller can read and count the same rows the layout prints.
data::Command& BindWBDailySummary(report::Layout& l, data::DataEnvironment& env, const ReportPeriod& p) {
    data::Command& cmd = boundToPeriod(l, env, "Dailysummary1", p.from, p.to);
    return cmd;
}

// Touches no data. The number of rows comes in as total, so a caller that reads in slices can call
// this once it has the final count.
void CaptionWBDailySummary(report::Layout& l, const ReportPeriod& p, const StationProfile& s,
                           const QDateTime& now, int total) {
    // The C locale gives English day and month names whatever the machine is set to. For 1 March
    // 2024 at 14:05:09 the captions read "Friday,March 01,2024" and "02:05:09 PM".
    const QLocale en = QLocale::c();
    l.setCaption(QStringLiteral("LbDte"), en.toString(now.date(), QStringLiteral("dddd,MMMM dd,yyyy")));
    l.setCaption(QStringLiteral("LbTme"), en.toString(now.time(), QStringLiteral("hh:mm:ss AP")));
    // The commas and the final full stop are added whatever the fields hold, so an empty field
    // still leaves its comma.
    l.setCaption(QStringLiteral("LbCentre"), s.StationName + u'\n' + s.AddressLine1 + u',' + s.AddressLine2 +
                                                 u',' + s.StateName + u',' + s.PhoneNo + u'.');
    l.setCaption(QStringLiteral("LbTot"), QStringLiteral("Total vehicles = ") + QString::number(total));
    // Month mode compares month and year: 1 to 31 March 2024 is "the month of", while March 2023
    // to March 2024 is worded as a range. Day mode compares the full dates.
    QString reportFor;
    if (p.monthMode)
        reportFor = p.from.month() == p.to.month() && p.from.year() == p.to.year()
                        ? QStringLiteral("Report for the month of ") + dateText(p.from, "MMM/yyyy")
                        : QStringLiteral("Report for the month from ") + dateText(p.from, "MMM/yyyy") +
                              QStringLiteral(" To ") + dateText(p.to, "MMM/yyyy");
    else
        reportFor = p.from == p.to ? QStringLiteral("Report For ") + dateText(p.from, "dd/MMM/yyyy")
                                   : QStringLiteral("Report For From ") + dateText(p.from, "dd/MMM/yyyy") +
                                         QStringLiteral(" To ") + dateText(p.to, "dd/MMM/yyyy");
    l.setCaption(QStringLiteral("LbReportFor"), reportFor);
}

// The whole statement stands in the detail section, so one record of GJ_SUM gives one complete
// statement: the table, the three lists and the count of cancellations.
std::unique_ptr<report::Layout> RptGJ_Sum() {
    auto l = statementLayout("RptGJ_Sum", "GJ_SUM", 10, 600);
    Section& h = l->addSection(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 2500);
    h.addLabel(QStringLiteral("Label2"), QStringLiteral("Centre License No.  :"), 600, 100, 2600, 280);
    h.addLabel(QStringLiteral("LbCode"), QStringLiteral("Code No. :"), 3250, 100, 4000, 280);
    stationLines(h, 600, 500, 10700);
    Control& equipment = h.addLabel(QStringLiteral("Label3"),
                                    QStringLiteral("Equipment : FUMETRIX diesel smoke meter, by Fumetrix"),
                                    600, 1750, 10700, 280);
    equipment.alignment = Qt::AlignHCenter;
    h.addLabel(QStringLiteral("LbDte1"), QString(), 600, 2100, 10700, 300).bold();

    Section& d = l->addSection(SectionKind::Detail, QStringLiteral("GJ_SUM_Detail"), 5200);
    // Headings and cells share these positions. Index 0 is the category column, so the four
    // figures of a row use lefts[i + 1].
    const int lefts[] = {600, 3100, 5200, 7300, 9400};
    const char* heads[] = {"Vehicle Category", "Total Vehicles Checked", "Vehicles Rejected",
                           "Vehicles Passed", "Vehicles Cancelled"};
    // The frame runs from 50 to 50 + 2990 = 3040. The last row starts at 650 + 6 * 330 = 2630 and
    // is 300 high, so it ends inside at 2930.
    d.addShape(QStringLiteral("ShapeTable"), 550, 50, 10800, 8 * 330 + 350);
    for (int i = 0; i < 5; ++i) {
        Control& head = d.addLabel(QStringLiteral("LbHead%1").arg(i + 1), QLatin1String(heads[i]), lefts[i],
                                   100, i == 0 ? 2450 : 2050, 500);
        head.font.setBold(true);
    }
    const char* rows[] = {"2-Wheeler",  "3-Wheeler", "4-Wheeler", "6-Wheeler",
                          "10-Wheeler", "Trailor",   "Total"};
    const char* suffix[] = {"2W", "3W", "4W", "6W", "10W", "trailor"};
    for (int r = 0; r < 7; ++r) {
        const int top = 650 + r * 330;
        d.addLabel(QStringLiteral("LbRow%1").arg(r + 1), QLatin1String(rows[r]), lefts[0], top, 2450, 300)
            .bold(r == 6);
        // The order must follow the headings: checked, rejected, passed, cancelled. Row 1 takes
        // Tot3W, Rej3W, Pass3W and Can3W. The seventh row reads total fields of its own; nothing
        // is added up here.
        const QStringList fields = r < 6 ? QStringList{QStringLiteral("Tot") + QLatin1String(suffix[r]),
                                                       QStringLiteral("Rej") + QLatin1String(suffix[r]),
                                                       QStringLiteral("Pass") + QLatin1String(suffix[r]),
                                                       QStringLiteral("Can") + QLatin1String(suffix[r])}
                                         : QStringList{QStringLiteral("totcheck"), QStringLiteral("totrej"),
                                                       QStringLiteral("totpass"), QStringLiteral("totcam")};
        for (int i = 0; i < 4; ++i)
            d.addTextBox(QStringLiteral("txt") + fields[i], fields[i], lefts[i + 1], top, 2000, 300)
                .bold(r == 6);
    }
    d.addLine(QStringLiteral("LineTotal"), 550, 650 + 6 * 330 - 20, 10800, 0);
    // The lists grow with their serial numbers and run onto further pages; what follows moves down.
    struct List {
        const char* label;
        const char* caption;
        const char* field;
    } const lists[] = {
        {"Label6", "Total Sr. nos. of PUC certificate issued : Sr. no.", "issuedlist"},
        {"Label7", "Rejected PUC certificate Sr. nos.  :", "rejlist"},
        {"Label8", "Cancelled PUC certificate Sr. nos. :", "canlist"},
    };
    // Each list takes 650: a heading at top and its box 300 below. Afterwards top stands past the
    // last list, and Label5 uses it, so a further list needs no other position changed.
    int top = 3400;
    for (const List& x : lists) {
        d.addLabel(QLatin1String(x.label), QLatin1String(x.caption), 600, top, 10700, 280).bold();
        d.addTextBox(QStringLiteral("txt") + QLatin1String(x.field), QLatin1String(x.field), 600, top + 300,
                     10700, 280)
            .grows();
        top += 650;
    }
    d.addLabel(QStringLiteral("Label5"), QStringLiteral("Total No. of PUCC Cancelled :"), 600, top, 10700,
               280)
        .bold();

    Section& f = l->addSection(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 900);
    f.addLabel(QStringLiteral("Label9"), QStringLiteral("(Stamp & Signature of Authorised person)"), 6500,
               500, 4800, 280)
        .aligned(Qt::AlignRight);
    return l;
}

// The command gets no dates, because GJ_SUM already holds the figures of one period. The period
// passed here only words the date line and must be the one the table was filled for.
void FillGJSum(report::Layout& l, data::DataEnvironment& env, const ReportPeriod& p, const StationProfile& s,
               int cancelled) {
    boundTo(l, env, "GJ_SUM");
    setStation(l, s);
    l.setCaption(QStringLiteral("LbCode"), s.CentreCode);
    // Label5 has its wording from the layout, so only the number is handed over; a plain
    // setCaption would replace that wording.
    l.setCaptionAfterDesign(QStringLiteral("Label5"), QString::number(cancelled));
    QString date;
    if (p.monthMode)
        date = p.from.month() == p.to.month()
                   ? QStringLiteral("For Month Of : ") + dateText(p.from, "MMMM,yyyy")
                   : QStringLiteral("For Month From  : ") + dateText(p.from, "MMMM,yyyy") +
                         QStringLiteral("      To   ") + dateText(p.to, "MMMM,yyyy");
    else
        date = p.from == p.to ? QStringLiteral("Report date : ") + dmy(p.from)
                              : QStringLiteral("Report date : From  ") + dmy(p.from) +
                                    QStringLiteral("      To   ") + dmy(p.to);
    l.setCaption(QStringLiteral("LbDte1"), date);
}

} // namespace fx::reports
