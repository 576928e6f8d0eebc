/*
 * Builds the fixed pages of the state statements and puts the data of one run into them. Each
 * layout function places named sections and controls; the matching fill function binds the layout
 * to its data and writes captions by those same names, so a name changed on one side must change
 * on the other. The two landscape lists share the KA_Summary command, which selectStateList has to
 * set before the fill. The Delhi summary, Kerala and Madurai statements bind to commands of their
 * own. Positions are absolute, so moving a control means checking its neighbours and the section
 * height.
 */
#include "reports/StateLayouts.h"

#include "data/DataEnvironment.h"
#include "reports/LayoutParts.h"

namespace fx::reports {

using namespace parts;
using report::Control;
using report::Section;
using report::SectionKind;

namespace {

// The state lists' layouts read the recordset selectStateList has just opened, not a second query.
void boundToStateList(report::Layout& l, data::DataEnvironment& env) {
    // The command is shared by name and nothing here checks which list it holds, so the caller
    // must have selected the list that fits this layout.
    l.bind(env.command(QStringLiteral("KA_Summary")));
}

// Both KA_Summary lists go through here and then call numberRowsInLandscape themselves; this
// function only fixes the 500 they have in common.
std::unique_ptr<report::Layout> landscape(const char* name, const char* command, int pt) {
    return statementLayout(name, command, pt, 500);
}

} // namespace

// Builds the statement by appending to one base text. The base ends inside its WHERE clause, so an
// extra condition can follow with AND, and ORDER BY has to come last.
bool selectStateList(data::DataEnvironment& env, StateList list, const QDate& from, const QDate& to) {
    static const char* const base = "SELECT * FROM reading WHERE Testdate BETWEEN ? AND ?";
    QString sql = QLatin1String(base);
    // Each list says its order: the date index would otherwise give a day by result and class. "Table
    // order" is the order the tests were stored in, the row id.
    switch (list) {
    // The row id settles the order of tests that share a time, so two prints of the same day list
    // them alike.
    case StateList::DelhiDay:
        sql += QStringLiteral(" ORDER BY Testtime, rowid");
        break;
    case StateList::KarnatakaDay:
        sql += QStringLiteral(" ORDER BY rowid");
        break;
    // Everything but a pass is listed, so ABORTED appears beside FAIL. A null Result makes the
    // comparison null in SQL, and such a row stays out.
    case StateList::KarnatakaRejects:
        sql += QStringLiteral(" AND Result <> 'PASS'") + db::kNoCase + QStringLiteral(" ORDER BY rowid");
        break;
    // Serial number comes first, and the row id only decides between tests with equal numbers.
    case StateList::KarnatakaMonth:
        sql += QStringLiteral(" ORDER BY Serialno, rowid");
        break;
    }
    data::Command& cmd = env.command(QStringLiteral("KA_Summary"));
    cmd.setText(sql);
    // Parameters 0 and 1 are the two question marks of BETWEEN. The appended parts add no further
    // ones, so these indexes hold for each list; a new list with a bound value of its own would
    // need index 2.
    cmd.setParameter(0, from);
    cmd.setParameter(1, to);
    return cmd.recordCount() > 0;
}

// Builds the page with empty captions for station and dates, which FillDelhi writes later. The
// columns on the left come from registerColumns, and those given here carry on from 12000.
std::unique_ptr<report::Layout> RptDelhi() {
    auto l = landscape("RptDelhi", "KA_Summary", 8);
    // The detail section does not exist yet at this point: it is named here and added further
    // down, so both places must use the same name.
    report::numberRowsInLandscape(*l, QStringLiteral("KA_Summary_Detail"), QStringLiteral("Txtsno"));
    Section& h = l->addSection(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 1100);
    report::addTitle(h, QStringLiteral("Label1"), QStringLiteral("DAILY REPORT FOR DIESEL VEHICLES"), 500, 50,
                     15800, 380);
    h.addLabel(QStringLiteral("LbCname"), QString(), 500, 480, 15800, 280).bold().centred();
    h.addLabel(QStringLiteral("LbCode"), QString(), 500, 780, 15800, 280).centred();

    Section& ph = l->addSection(SectionKind::PageHeader, QStringLiteral("PageHeader"), 1700);
    ph.addLabel(QStringLiteral("LbTdte"), QString(), 500, 50, 6000, 280).bold();
    ph.addLabel(QStringLiteral("LbRdte"), QString(), 10300, 50, 6000, 280).aligned(Qt::AlignRight);
    // Each column starts where the one before ends: 12000 + 900 = 12900, then 13500, 14100 and
    // 15000. The last ends at 16300, the right edge of the title (500 + 15800), so widening one
    // column means shifting those after it.
    const std::vector<report::Column> columns =
        registerColumns("1\nS.No.", "2\nPUCC NO. (computer generated)",
                        {
                            {"Tempe-\nrature", "SpecOT", "SpecOT", 12000, 900},
                            {"K", "Kavg", "Kavg", 12900, 600},
                            {"HSU", "Oavg", "Oavg", 13500, 600},
                            {"11\nResult", "Result", "Result", 14100, 900},
                            {"12\nRemarks", "Remarks", "Remarks", 15000, 1300},
                        });
    ph.addLine(QStringLiteral("LineHeadTop"), 450, 400, 15900, 0);
    // This caption spans the measured columns: 10600 + 3500 = 14100, exactly where Result begins.
    ph.addLabel(QStringLiteral("LbHeadMeasured"), QStringLiteral("10 Measured Values"), 10600, 430, 3500, 260)
        .centred();
    // Ends at 12000, where the temperature column begins, so it covers only the part between 10600
    // and 12000.
    ph.addLabel(QStringLiteral("LbHeadRpm"), QStringLiteral("Mean Flushing RPM"), 10600, 720, 1400, 260)
        .sized(7);
    // Stands over K and HSU together: 12900 + 1200 = 14100, the sum of their two widths of 600.
    ph.addLabel(QStringLiteral("LbHeadSmoke"), QStringLiteral("Smoke density"), 12900, 720, 1200, 260)
        .sized(7);
    Section& d = l->addSection(SectionKind::Detail, QStringLiteral("KA_Summary_Detail"), 300);
    report::addColumns(&ph, d, columns, listTable(1000, 640));
    // Lies 40 above the bottom of the 1700 high page header, so it closes the headings just before
    // the first row.
    ph.addLine(QStringLiteral("LineHeadBottom"), 450, 1660, 15900, 0);
    return l;
}

// Expects a layout from RptDelhi and a KA_Summary already set to the day. The date of the tests
// and the date of printing are separate arguments because an earlier day can be reported later.
void FillDelhi(report::Layout& l, data::DataEnvironment& env, const QDate& day, const StationProfile& s,
               const QDate& today) {
    boundToStateList(l, env);
    l.setCaption(QStringLiteral("LbTdte"), QStringLiteral("TEST DATE : ") + dateText(day, "dd/MM/yyyy"));
    l.setCaption(QStringLiteral("LbRdte"), QStringLiteral("REPORT DATE : ") + dateText(today, "dd/MM/yyyy"));
    l.setCaption(QStringLiteral("LbCname"), QStringLiteral("( ") + s.StationName + QStringLiteral(" )"));
    l.setCaption(QStringLiteral("LbCode"), QStringLiteral("( ") + s.CentreCode + QStringLiteral(" )"));
}

// Serves the day, month and rejects lists alike. The page is built in its widest form, with the
// validity column, and FillKAReport hides or shortens what a rejects list does not show.
std::unique_ptr<report::Layout> RptKA_report() {
    auto l = landscape("RptKA_report", "KA_Summary", 8);
    report::numberRowsInLandscape(*l, QStringLiteral("KA_Summary_Detail"), QStringLiteral("Txtsno"));
    Section& h = l->addSection(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 1900);
    report::addTitle(h, QStringLiteral("LbHeading"),
                     QStringLiteral("REPORTS(OUTPUTS) OF POLLUTION CHECKING CENTERS FOR DIESEL VEHICLES"),
                     500, 50, 15800, 360, 12);
    h.addLabel(QStringLiteral("LbHead1"), QString(), 500, 480, 6000, 280).bold();
    h.addLabel(QStringLiteral("Lbdte"), QString(), 6600, 480, 3000, 280).bold();
    h.addLabel(QStringLiteral("LbCname"), QString(), 500, 800, 10000, 280).bold();
    h.addLabel(QStringLiteral("LbAdd1"), QString(), 500, 1100, 10000, 280);
    h.addLabel(QStringLiteral("Label2"), QStringLiteral("Page No. : "), 12800, 800, 1300, 280);
    // No fill code writes this label: the %p stays in place as the page number mark beside its
    // caption.
    h.addLabel(QStringLiteral("LbPage"), QStringLiteral("%p"), 14100, 800, 800, 280);
    h.addLabel(QStringLiteral("LbDte2"), QString(), 12800, 1100, 3500, 280);
    h.addLabel(QStringLiteral("LbTime"), QString(), 12800, 1400, 3500, 280);

    Section& ph = l->addSection(SectionKind::PageHeader, QStringLiteral("PageHeader"), 750);
    // The first text box is Txtsno, the one given to numberRowsInLandscape above, so the two names
    // must stay equal. The columns adjoin from 500 up to 12900 + 900 = 13800, which leaves the
    // validity column its place on the right.
    static const report::Column columns[] = {
        {"Sl.No.", "Txtsno", "Serialno", 500, 700},
        {"Printed\nCertificate No.", "PrePrintedNo", "PrePrintedNo", 1200, 1500},
        {"Category", "vehicletype", "vehicletype", 2700, 1200},
        {"Make", "make", "make", 3900, 1200},
        {"Model", "model", "model", 5100, 1200},
        {"Vehicle No.", "VehicleNo", "VehicleNo", 6300, 1400},
        {"Test Date", "Testdate", "Testdate", 7700, 1100, "dd/MM/yyyy"},
        {"Opacity (%)", "Oavg", "Oavg", 8800, 900},
        {"KValue\n(1/m)", "Kavg", "Kavg", 9700, 900},
        {"Idle RPM", "SpecIr", "SpecIr", 10600, 800},
        {"Max. RPM", "SpecMr", "SpecMr", 11400, 800},
        {"", "SpecOT", "SpecOT", 12200, 700},
        {"Result", "Result", "Result", 12900, 900},
    };
    ph.addLine(QStringLiteral("Line1"), 450, 20, 14400, 0);
    Section& d = l->addSection(SectionKind::Detail, QStringLiteral("KA_Summary_Detail"), 300);
    report::addColumns(&ph, d, columns, listTable(60, 600));
    // The validity column stands outside the column array, as four separately named parts: this
    // heading, its text box and two vertical lines. FillKAReport switches them by name, so a fifth
    // part would have to join its list. The 60 and 600 repeat the values given to listTable, which
    // keeps the heading level with the others.
    ph.addLabel(QStringLiteral("Label14"), QStringLiteral("Valid Upto"), 13850, 60, 1100, 600).sized(7, true);
    // At 13820 the line falls in the gap between the end of Result at 13800 and the validity text
    // at 13850.
    ph.addLine(QStringLiteral("Line3"), 13820, 20, 0, 700);
    d.addTextBox(QStringLiteral("Text13"), QStringLiteral("Validtill"), 13850, 20, 1100, 260,
                 QStringLiteral("dd/MM/yyyy"));
    // As tall as the detail section, 300, so the pieces of successive rows join into one unbroken
    // line.
    d.addLine(QStringLiteral("Line33"), 13820, 0, 0, 300);
    ph.addLine(QStringLiteral("Line2"), 450, 700, 14400, 0);
    // Drawn at 299 in a section 300 high: the last position inside the row, so each test gets a
    // rule beneath it.
    d.addLine(QStringLiteral("Line18"), 450, 299, 14400, 0);
    return l;
}

// The two flags only change the look and do not select data. They must agree with the list chosen
// before: monthMode with KarnatakaMonth, rejected with KarnatakaRejects.
void FillKAReport(report::Layout& l, data::DataEnvironment& env, const QDate& picked, bool monthMode,
                  bool rejected, const StationProfile& s, const QDateTime& now) {
    boundToStateList(l, env);
    // A rejects list is printed without Valid Upto, so its heading, value and both vertical lines
    // disappear together; leaving one out would print a stray line or an empty column.
    for (const char* c : {"Label14", "Text13", "Line3", "Line33"})
        l.setVisible(QLatin1String(c), !rejected);
    // With the validity column gone, the horizontal lines end at 450 + 13536 = 13986 instead of
    // 14850, still beyond the Result column's end at 13800. The full width is not set again here,
    // so each fill needs a newly built layout.
    if (rejected)
        for (const char* c : {"Line1", "Line2", "Line18"})
            l.setWidth(QLatin1String(c), 13536);
    // For 5 March 2024 a month list shows "Mar,2024" and a day list "Mar 05,2024".
    l.setCaption(QStringLiteral("Lbdte"), dateText(picked, monthMode ? "MMM,yyyy" : "MMM dd,yyyy"));
    l.setCaption(QStringLiteral("LbHead1"), monthMode ? QStringLiteral("Monthly Report On Pollution-checks :")
                                                      : QStringLiteral("Daily Report On Pollution-checks :"));
    l.setCaption(QStringLiteral("LbCname"), s.StationName);
    l.setCaption(QStringLiteral("LbAdd1"), s.AddressLine1 + u',' + s.AddressLine2 + u',' + s.StateName);
    l.setCaption(QStringLiteral("LbDte2"), QStringLiteral("Date : ") + dateText(now.date(), "dd/MM/yyyy"));
    // The C locale keeps the time the same under any user setting, and hh without an AM/PM mark
    // counts 24 hours, as in 15:05. Date and time come from the same `now`, so they cannot fall on
    // different sides of midnight.
    l.setCaption(QStringLiteral("LbTime"),
                 QStringLiteral("Time : ") + QLocale::c().toString(now.time(), QStringLiteral("hh:mm")));
}

namespace {

// Both Delhi-format summaries are the same form; `daily` changes only the layout name, some
// wording and the name of the label that takes the cancelled count. writeDelhiSummary leaves a
// single row, so the detail section holds the entire form and not one line of a list.
std::unique_ptr<report::Layout> delhiSummaryLayout(bool daily) {
    auto l = statementLayout(daily ? "RptDelDailysum" : "RptDelmonthlysum", "DelhiSummary", 10, 600);
    Section& h = l->addSection(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 2900);
    report::addTitle(h, QStringLiteral("Label1"),
                     daily ? QStringLiteral("DAILY REPORT OF POLLUTION CHECKING CENTRES")
                           : QStringLiteral("MONTHLY REPORT OF POLLUTION CHECKING CENTRES"),
                     600, 50, 10700, 380, 13);
    h.addLabel(QStringLiteral("Label2"), daily ? QStringLiteral("Date : ") : QStringLiteral("Month : "), 600,
               500, 1200, 280);
    h.addLabel(QStringLiteral("Lbdte"), QString(), 1800, 500, 4000, 280).bold();
    h.addLabel(QStringLiteral("Label3"),
               daily ? QStringLiteral("Name of Pollution Checking Center :")
                     : QStringLiteral("Name of Pollution Checking Centre :"),
               600, 850, 4200, 280);
    const char* station[] = {"LbCname", "LbAddress1", "LbAddress2", "LbState"};
    // The four lines start at 850, 1170, 1490 and 1810. The last ends at 2090, just above the code
    // number at 2100, so a fifth line or a larger step would run into it.
    for (int i = 0; i < 4; ++i)
        h.addLabel(QLatin1String(station[i]), QString(), 4900, 850 + i * 320, 6400, 280).bold(i == 0);
    h.addLabel(QStringLiteral("Label4"), QStringLiteral("Code No.  :"), 600, 2100, 1400, 280);
    h.addLabel(QStringLiteral("LbCode"), QString(), 2000, 2100, 4000, 280).bold();
    h.addLabel(QStringLiteral("Label6"), QStringLiteral("Make of equipment : FUMETRIX smoke meter"), 600,
               2450, 10700, 280);

    const int lefts[] = {600, 3300, 5900, 8600};
    const char* heads[] = {"Vehicle Category", "Total Vehicle Checked", "Vehicle Rejected (PUCC not issued)",
                           "PUCC issued"};
    const int rowH = 330;
    // The height is 600 for the headings, 7 rows of 330 and 2300 for what follows: 5210 in all.
    // The row count 7 is repeated in the shape, the loop and the positions below, and all must
    // change together.
    Section& d = l->addSection(SectionKind::Detail, QStringLiteral("Detail"), 600 + 7 * rowH + 2300);
    d.addShape(QStringLiteral("ShapeTable"), 550, 0, 10800, 600 + 7 * rowH + 60);
    for (int i = 0; i < 4; ++i)
        d.addLabel(QStringLiteral("LbHead%1").arg(i + 1), QLatin1String(heads[i]), lefts[i], 40, 2500, 520)
            .bold();
    const char* rows[] = {"Bus", "Truck", "Tempo", "Cars", "Delivary Van", "Others", "Total"};
    // The prefixes stand in the order of the first five row captions, because the loop uses one
    // index for both. Joined with TOT, FAIL and PASS they give the column names that
    // writeDelhiSummary fills.
    const char* prefix[] = {"BUS", "TRUCK", "TEMPO", "CARS", "VAN"};
    // Rows 0 to 4 are the named types, row 5 is Others and row 6 the total. The last two have
    // field names that do not follow the prefix pattern, so they are written out. Each row lists
    // checked, rejected, issued, in the order of the headings.
    for (int r = 0; r < 7; ++r) {
        const int top = 620 + r * rowH;
        QStringList fields;
        if (r < 5)
            fields = {QLatin1String(prefix[r]) + QStringLiteral("TOT"),
                      QLatin1String(prefix[r]) + QStringLiteral("FAIL"),
                      QLatin1String(prefix[r]) + QStringLiteral("PASS")};
        else if (r == 5)
            fields = {QStringLiteral("OthersTOT"), QStringLiteral("OthersFail"),
                      QStringLiteral("OthersPass")};
        else
            fields = {QStringLiteral("tot"), QStringLiteral("totrej"), QStringLiteral("totpass")};
        d.addLabel(QStringLiteral("LbRow%1").arg(r + 1), QLatin1String(rows[r]), lefts[0], top, 2500, 300)
            .bold(r == 6);
        // Column 0 holds the caption, so field i goes to lefts[i + 1]. For Bus the boxes are
        // txtBUSTOT at 3300, txtBUSFAIL at 5900 and txtBUSPASS at 8600.
        for (int i = 0; i < 3; ++i)
            d.addTextBox(QStringLiteral("txt") + fields[i], fields[i], lefts[i + 1], top, 2000, 300)
                .bold(r == 6);
    }
    // 620 + 6 * 330 - 20 = 2580, just above the Total row, which starts at 2600.
    d.addLine(QStringLiteral("LineTotal"), 550, 620 + 6 * rowH - 20, 10800, 0);
    int top = 600 + 7 * rowH + 200;
    d.addLabel(QStringLiteral("Label7"), QStringLiteral("PUCC issued : Sr. No."), 600, top, 3200, 280).bold();
    // A long list can need more than one line, hence grows(). The section leaves space for it: the
    // last label starts at 4010 and ends at 4290 of 5210.
    d.addTextBox(QStringLiteral("txtPASSLIST"), QStringLiteral("PASSLIST"), 3900, top, 7400, 280).grows();
    top += 450;
    d.addLabel(QStringLiteral("Label8"), QStringLiteral("Sr.No. of PUCC cancelled"), 600, top, 3200, 280)
        .bold();
    // Despite its name, FAILLIST carries the serial numbers of cancelled certificates and not of
    // failed tests: writeDelhiSummary stores cancelList in it.
    d.addTextBox(QStringLiteral("txtFAILLIST"), QStringLiteral("FAILLIST"), 3900, top, 7400, 280).grows();
    top += 450;
    // The count is added to this caption by FillDelhiSummary, which picks the label name by the
    // same daily test, so the two choices must stay alike.
    d.addLabel(QLatin1String(daily ? "Label16" : "Label5"), QStringLiteral("Total No. of PUCC Cancelled :"),
               600, top, 10700, 280)
        .bold();

    Section& f = l->addSection(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 900);
    f.addLabel(QStringLiteral("Label9"),
               daily ? QStringLiteral("Name & Sign. of Authorised Signatory")
                     : QStringLiteral("(Name & Sign. of Authorised Signatory)"),
               6000, 500, 5300, 280)
        .aligned(Qt::AlignRight);
    return l;
}

} // namespace

std::unique_ptr<report::Layout> RptDelDailysum() {
    return delhiSummaryLayout(true);
}
std::unique_ptr<report::Layout> RptDelmonthlysum() {
    return delhiSummaryLayout(false);
}

// writeDelhiSummary has to run first, since the bound row comes from it. `daily` must be the value
// the layout was built with, otherwise the cancelled count is sent to a label that this layout
// does not have.
void FillDelhiSummary(report::Layout& l, data::DataEnvironment& env, bool daily, const QDate& picked,
                      int cancelled, const StationProfile& s) {
    boundTo(l, env, "DelhiSummary");
    setStation(l, s);
    l.setCaption(QStringLiteral("LbCode"), s.CentreCode);
    l.setCaption(QStringLiteral("Lbdte"), dateText(picked, daily ? "MMM dd,yyyy" : "MMMM,yyyy"));
    // Adds to the designed caption instead of replacing it: with 3 cancelled, the daily form reads
    // "Total No. of PUCC Cancelled :  3".
    l.setCaptionAfterDesign(QLatin1String(daily ? "Label16" : "Label5"),
                            QLatin1String(daily ? "  " : "   ") + QString::number(cancelled));
}

// A portrait-width list with one line per test. Its station block, licence number and month are
// left open for FillKerala.
std::unique_ptr<report::Layout> RptKerala() {
    auto l = statementLayout("RptKerala", "Kerala", 9, 600);
    Section& h = l->addSection(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 2400);
    report::addTitle(h, QStringLiteral("Label1"), QStringLiteral("Report to Regional Transport Officer"), 600,
                     50, 10700, 380, 13);
    h.addLabel(QStringLiteral("LbMon"), QStringLiteral("for the month of "), 600, 470, 10700, 280)
        .bold()
        .centred();
    h.addLabel(QStringLiteral("Label2"), QStringLiteral("Name and address of the Testing Station :"), 600,
               850, 4500, 280);
    const char* station[] = {"LbCname", "LbAddress1", "LbAddress2", "LbState"};
    // The step is 295, so the fourth line starts at 1735 and ends at 2005, clear of the licence
    // number at 2030.
    for (int i = 0; i < 4; ++i)
        h.addLabel(QLatin1String(station[i]), QString(), 5200, 850 + i * 295, 6100, 270).bold(i == 0);
    h.addLabel(QStringLiteral("Label3"), QStringLiteral("Licence No. :"), 600, 2030, 1600, 280);
    h.addLabel(QStringLiteral("LbCode"), QString(), 2200, 2030, 4000, 280).bold();

    Section& ph = l->addSection(SectionKind::PageHeader, QStringLiteral("PageHeader"), 500);
    // The running number is read from the Sno field of the data, unlike the landscape lists, whose
    // rows are numbered by the layout. The columns adjoin from 600 to 9300 + 2000 = 11300.
    static const report::Column columns[] = {
        {"Sl.No.", "txtSno", "Sno", 600, 900},
        {"Regn.No.", "txtVehicleNo", "VehicleNo", 1500, 2000},
        {"Class of Vehicle", "txtvehicletype", "vehicletype", 3500, 2200},
        {"Result", "txtResult", "Result", 5700, 1300},
        {"Certificate No.", "txtSerialno", "Serialno", 7000, 2300},
        {"Date of Testing", "txtTestdate", "Testdate", 9300, 2000, "dd/MM/yyyy"},
    };
    Section& d = l->addSection(SectionKind::Detail, QStringLiteral("Kerala_Detail"), 300);
    report::ColumnStyle table(80, 300);
    table.headTrim = 40;
    report::addColumns(&ph, d, columns, table);
    ph.addLine(QStringLiteral("LineHead"), 550, 440, 10800, 0);
    Section& f = l->addSection(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 1400);
    f.addLabel(QStringLiteral("Label4"), QStringLiteral("Seal"), 600, 500, 2000, 280);
    f.addLabel(QStringLiteral("Label5"), QStringLiteral("Signature"), 7500, 500, 3800, 280);
    f.addLabel(QStringLiteral("Label6"), QStringLiteral("(Name of the Authorised Signatory"), 7500, 850, 3800,
               280);
    return l;
}

// The licence number printed is the station's CentreCode. The month follows the designed text,
// which already ends in a space: "for the month of March,2024".
void FillKerala(report::Layout& l, data::DataEnvironment& env, const QDate& picked, const StationProfile& s) {
    boundTo(l, env, "Kerala");
    setStation(l, s);
    l.setCaption(QStringLiteral("LbCode"), s.CentreCode);
    l.setCaptionAfterDesign(QStringLiteral("LbMon"), dateText(picked, "MMMM,yyyy"));
}

// A month on one page: one detail row per day, and a footer with column sums, the first and last
// certificate IDs and the month's totals.
std::unique_ptr<report::Layout> RptMadurai() {
    auto l = statementLayout("RptMadurai", "RepMadurai", 8, 400);
    Section& h = l->addSection(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 1700);
    report::addTitle(h, QStringLiteral("Label1"), QStringLiteral("VEHICLE EMISSION CHECK CENTRE"), 500, 20,
                     10900, 340, 12);
    h.addLabel(QStringLiteral("LbDte"), QStringLiteral("Report for the month of"), 500, 380, 10900, 260)
        .bold()
        .centred();
    h.addLabel(QStringLiteral("LbCusAddress"), QString(), 500, 680, 10900, 800).centred();

    // Date, five classes of pass and rejected, the day's last IDs and the issued count.
    Section& ph = l->addSection(SectionKind::PageHeader, QStringLiteral("PageHeader"), 800);
    const char* classes[] = {"2Wheeler", "3Wheeler", "4Wheeler", "Bus", "Others"};
    ph.addLabel(QStringLiteral("LbHeadDate"), QStringLiteral("Date"), 500, 250, 600, 260).bold();
    for (int i = 0; i < 5; ++i) {
        // Each class is 1300 wide, room for two counts of 650. 3Wheeler (i = 1) starts at 2400,
        // and the fifth class ends at 7600, where the ID columns begin.
        const int left = 1100 + i * 1300;
        ph.addLabel(QStringLiteral("LbHeadClass%1").arg(i + 1),
                    QLatin1String(classes[i]) + QStringLiteral("\nDiesel"), left, 0, 1300, 500)
            .bold()
            .centred();
        ph.addLabel(QStringLiteral("LbHeadPR%1").arg(i + 1), QStringLiteral(" Pass     Rej"), left, 520, 1300,
                    260)
            .centred();
    }
    ph.addLabel(QStringLiteral("LbHeadIds"), QStringLiteral("CPUC (Diesel) Certificate Ending IDs"), 7600, 0,
                2900, 500)
        .bold()
        .centred();
    ph.addLabel(QStringLiteral("LbHeadPassed"), QStringLiteral(" Passed "), 7600, 520, 1450, 260).centred();
    ph.addLabel(QStringLiteral("LbHeadRejected"), QStringLiteral("Rejected"), 9050, 520, 1450, 260).centred();
    ph.addLabel(QStringLiteral("LbHeadIssued"), QStringLiteral("Issued"), 10500, 250, 900, 260).bold();
    ph.addLine(QStringLiteral("LineHead"), 450, 790, 11000, 0);

    // Pass and rejected alternate in the order of the class headings, so entries 2i and 2i + 1
    // belong to class i. Reordering one array without the other would put counts under the wrong
    // heading.
    static const char* const counts[] = {"2wpass", "2wrej",   "3wpass", "3wrej",     "4wpass",
                                         "4wrej",  "Buspass", "Busrej", "otherpass", "otherrej"};
    Section& d = l->addSection(SectionKind::Detail, QStringLiteral("RepMadurai_Detail"), 280);
    d.addTextBox(QStringLiteral("txtnos"), QStringLiteral("nos"), 500, 10, 600, 260);
    Section& f = l->addSection(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 3600);
    f.addLine(QStringLiteral("LineTotal"), 450, 10, 11000, 0);
    f.addLabel(QStringLiteral("LbTotal"), QStringLiteral("Total"), 500, 40, 600, 260).bold();
    // The daily count and its month sum are placed in the same pass with the same left edge, so
    // they stay in line. Entry 3, 3wrej, lands at 1100 + 3 * 650 = 3050, the right half of
    // 3Wheeler.
    for (int i = 0; i < 10; ++i) {
        const int left = 1100 + i * 650;
        d.addTextBox(QStringLiteral("txt") + QLatin1String(counts[i]), QLatin1String(counts[i]), left, 10,
                     600, 260)
            .centred();
        f.addFunction(QStringLiteral("Fn") + QLatin1String(counts[i]), QLatin1String(counts[i]),
                      report::FunctionKind::Sum, left, 40, 600, 260)
            .bold()
            .centred();
    }
    d.addTextBox(QStringLiteral("txtPassID"), QStringLiteral("PassID"), 7600, 10, 1400, 260).centred();
    d.addTextBox(QStringLiteral("txtRejID"), QStringLiteral("RejID"), 9050, 10, 1400, 260).centred();
    d.addTextBox(QStringLiteral("txtIssued"), QStringLiteral("Issued"), 10500, 10, 900, 260).centred();
    f.addLabel(QStringLiteral("Label2"), QStringLiteral("Total No. of vehicles "), 7600, 40, 2800, 260)
        .bold();
    f.addFunction(QStringLiteral("FnIssued"), QStringLiteral("Issued"), report::FunctionKind::Sum, 10500, 40,
                  900, 260)
        .bold()
        .centred();
    // Each caption a label of its own, so a long serial number never runs into the next caption.
    const char* const ids[][2] = {{"LbPass", "Passed"}, {"LbRej", "Rejected"}};
    // The control names are made from the first entry, such as LbPass_Start and LbPass_End, and
    // FillMadurai writes to exactly these. The passed line is at 500, the rejected one at 820.
    for (int i = 0; i < 2; ++i) {
        const int top = 500 + i * 320;
        f.addLabel(QLatin1String(ids[i][0]),
                   QStringLiteral("CPUC(Diesel) Certificated %1").arg(QLatin1String(ids[i][1])), 500, top,
                   2900, 260);
        f.addLabel(QStringLiteral("%1_Opening").arg(QLatin1String(ids[i][0])), QStringLiteral("Opening ID :"),
                   3400, top, 1150, 260);
        f.addLabel(QStringLiteral("%1_Start").arg(QLatin1String(ids[i][0])), QString(), 4600, top, 1700, 260)
            .bold();
        f.addLabel(QStringLiteral("%1_Ending").arg(QLatin1String(ids[i][0])), QStringLiteral("Ending ID :"),
                   6700, top, 1250, 260);
        f.addLabel(QStringLiteral("%1_End").arg(QLatin1String(ids[i][0])), QString(), 8000, top, 1800, 260)
            .bold();
    }
    f.addLabel(QStringLiteral("Label3"), QStringLiteral("Passed : "), 500, 1250, 1300, 260);
    // These three totals are captions filled from MaduraiTotals, while the sums above are worked
    // out by the report from the daily rows.
    f.addLabel(QStringLiteral("LbPass1"), QString(), 1800, 1250, 1200, 260).bold();
    f.addLabel(QStringLiteral("Label4"), QStringLiteral("Rejected : "), 3200, 1250, 1300, 260);
    f.addLabel(QStringLiteral("LbRej1"), QString(), 4500, 1250, 1200, 260).bold();
    f.addLabel(QStringLiteral("Label5"), QStringLiteral("Certificates Issued : "), 6000, 1250, 2500, 260);
    f.addLabel(QStringLiteral("LbTot1"), QString(), 8500, 1250, 1200, 260).bold();
    f.addLabel(QStringLiteral("RptGendte"), QString(), 500, 1800, 5000, 260);
    f.addLabel(QStringLiteral("LbFor"), QString(), 6500, 1800, 4900, 260).bold().aligned(Qt::AlignRight);
    // The gap between the station name, which ends at 2060, and this caption at 2900 is the space
    // for signing.
    f.addLabel(QStringLiteral("Label6"), QStringLiteral("Signature"), 9000, 2900, 2400, 260)
        .aligned(Qt::AlignRight);
    return l;
}

// The totals must come from the fillRepmad call that wrote the bound rows; otherwise the captions
// and the column sums would describe different months.
void FillMadurai(report::Layout& l, data::DataEnvironment& env, const QDate& picked, const MaduraiTotals& t,
                 const StationProfile& s, const QDate& today) {
    boundTo(l, env, "RepMadurai");
    l.setCaption(QStringLiteral("LbPass1"), QString::number(t.passed));
    l.setCaption(QStringLiteral("LbRej1"), QString::number(t.rejected));
    // Issued includes the rejected tests: 40 passed and 5 rejected print as 45, in step with the
    // daily Issued column.
    l.setCaption(QStringLiteral("LbTot1"), QString::number(t.passed + t.rejected));
    l.setCaptionAfterDesign(QStringLiteral("LbDte"), QStringLiteral("  ") + dateText(picked, "MMM yyyy"));
    l.setCaption(QStringLiteral("LbCusAddress"),
                 s.StationName + u'\n' + s.AddressLine1 + s.AddressLine2 + u'\n' + s.StateName);
    // A month without a pass, or without a rejection, arrives here with "----" already in place of
    // its IDs, so no check for empty text is needed.
    l.setCaption(QStringLiteral("LbPass_Start"), t.passFirst);
    l.setCaption(QStringLiteral("LbPass_End"), t.passLast);
    l.setCaption(QStringLiteral("LbRej_Start"), t.rejFirst);
    l.setCaption(QStringLiteral("LbRej_End"), t.rejLast);
    l.setCaption(QStringLiteral("RptGendte"),
                 QStringLiteral("Report Generated on : ") + dateText(today, "dd-MMM-yyyy"));
    l.setCaption(QStringLiteral("LbFor"), QStringLiteral("For ") + s.StationName);
}

} // namespace fx::reports
