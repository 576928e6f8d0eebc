/*
 * Builds the design of a one-page certificate for a diesel smoke test and fills it for one record.
 * RptWB lays out the heading, the vehicle block on the left, and the photo and trial table on the
 * right, naming the record column behind each value. FillWB then walks the controls once and sets
 * what those columns do not give: station texts, photo, grade, hidden rows and the date format.
 * The two steps meet through control names and kColumns, so a control renamed in one must be
 * renamed in the other. westBengalChoice stands apart and reads a typed answer.
 */
#include "certificates/RptWB.h"

#include "certificates/TrialRows.h"
#include "platform/report/LayoutBuilder.h"
#include "store/StationProfile.h"

namespace fx::cert {

namespace {

using report::Control;
using report::named;
using report::Section;
using report::SectionKind;

constexpr int kLine = 280;
// Left edge shared by the photo and the trial table; the vehicle block has to end before it.
constexpr int kTableLeft = 5900;
constexpr int kTableTop = 2700;
constexpr int kHeadHeight = 300;
constexpr int kRowHeight = 220;

// The trial table's columns side by side from kTableLeft.
const report::GridColumn kColumns[] = {
    {"Label20", "S.No", "LbS", nullptr, nullptr, kTableLeft, 650},
    {"Label21", "HSU %", "txtO", "O", "0.0", kTableLeft + 650, 800},
    {"Label22", "K m-1", "txtK", "K", "0.00", kTableLeft + 1450, 800},
    {"Label23", "RPM Min.", "txtIr", "ir", "0", kTableLeft + 2250, 1000},
    {"Label24", "RPM Max.", "txtMr", "mr", "0", kTableLeft + 3250, 1000},
    {"Label25", "OPT \u00B0C", "txtOT", "OT", "0", kTableLeft + 4250, 900},
};
// The column widths added up by hand: 650 + 800 + 800 + 1000 + 1000 + 900 = 5150. A width changed
// in kColumns needs this number changed too, or the frame drawn from it no longer fits the table.
constexpr int kTableRight = kTableLeft + 5150;

// The lines are stacked by fixed positions and the last ends at 1630 + 260 = 1890, just inside the
// section height of 1900, so another line needs a taller section.
void addHeader(report::Layout& l) {
    Section& s = l.addSection(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 1900);
    // The first line stands clear of the paper's unprintable top edge.
    s.addLabel(QStringLiteral("Label1"), QStringLiteral("Transport Department Govt. of West Bengal"), 500, 80,
               10900, 240)
        .centred()
        .oneLine()
        .bold();
    s.addLabel(QStringLiteral("Label2"), QStringLiteral("POLLUTION UNDER CONTROL CERTIFICATE"), 500, 320,
               10900, 380)
        .centred()
        .oneLine()
        .sized(13, true);
    s.addLabel(QStringLiteral("Label3"), QStringLiteral("(Under West Bengal  Motor Vehicle Rules, 1989)"),
               500, 720, 10900, 280)
        .centred()
        .oneLine();
    // This caption and the next two start out blank and get the station's name, address and state
    // in FillWB.
    s.addLabel(QStringLiteral("LbCenterName"), QString(), 500, 1040, 10900, 320)
        .centred()
        .oneLine()
        .sized(11, true);
    s.addLabel(QStringLiteral("LbCenterAddress"), QString(), 500, 1370, 10900, 260).centred().oneLine();
    s.addLabel(QStringLiteral("LbState"), QString(), 500, 1630, 10900, 260).centred().oneLine();
}

// The two rows without a caption continue the address below BHAddress1. The formats given for
// Testdate and Validtill are only defaults, since FillWB replaces them with the station's pattern.
void addVehicleBlock(Section& s) {
    const report::Pair pairs[] = {
        {"Label4", "PUCC No.", "Text4", "Serialno"},
        {"Label5", "Vehicle Reg No.", "Text5", "VehicleNo"},
        {"Label6", "Year of Reg.", "Text6", "YrReg"},
        {"Label7", "Veh.  Make", "Text7", "make"},
        {"Label8", "Veh. Model", "Text8", "model"},
        {"Label9", "Category", "Text9", "vehicletype"},
        {"Label10", "Date", "Text11", "Testdate", "dd/MM/yyyy"},
        {"Label11", "Time", "Text12", "TestTime", "hh:mm:ss AM/PM"},
        {"Label12", "Valid Upto", "Text13", "Validtill", "dd/MM/yyyy"},
        {"Label13", "Engine No.", "Text14", "EngNo"},
        {"Label14", "Chassis No.", "Text15", "Chassisno"},
        {"Label15", "Speedo mtr Rdg", "txtkmscovered", "kmscovered"},
        {"Label16", "Name", "txtCustomername", "Customername"},
        {"Label17", "Address", "txtBHAddress1", "BHAddress1"},
        {nullptr, nullptr, "txtBHAddress2", "BHAddress2"},
        {nullptr, nullptr, "txtBHAddress3", "BHAddress3"},
        {"Label18", "Fee:", "txtFee", "Fee", "0.00"},
        {"Label19", "Fuel ", "LbFuel", nullptr},
    };
    report::PairStyle style(500, 2000, 2600, 3200, kLine, kLine);
    style.oneLine = true;
    // LbFuel names no column and FillWB leaves it alone, so its text comes from here.
    style.fixedText = QStringLiteral("Diesel");
    report::addPairs(s, pairs, 100, style);
}

void addTrialTable(Section& s) {
    // Headings centred over their columns, so neighbouring headings keep apart ("RPM Max.", "OPT °C").
    report::GridStyle grid(kTableTop, kHeadHeight, kTableTop + kHeadHeight, kRowHeight, kTrialRows);
    grid.oneLine = true;
    grid.centredHeads = true;
    report::addGrid(s, kColumns, grid);
    // With ten rows this is 2700 + 300 + 10 * 220 + 40 = 5240. The frame's height and the lines
    // below are derived from it, so they move along when the row count or height changes.
    const int meanTop = kTableTop + kHeadHeight + kTrialRows * kRowHeight + 40;
    // The frame stands 60 outside the table on both sides and 40 above it. It runs from 2660 to
    // 5500, which leaves 40 below the mean line ending at 5460.
    s.addShape(QStringLiteral("Shape1"), kTableLeft - 60, kTableTop - 40, kTableRight - kTableLeft + 120,
               meanTop + kRowHeight + 80 - kTableTop);

    s.addLabel(QStringLiteral("Label26"), QStringLiteral("Mean"), kTableLeft, meanTop, 600, kRowHeight)
        .oneLine()
        .bold();
    s.addTextBox(QStringLiteral("txtOavg1"), QStringLiteral("Oavg"), kTableLeft + 600, meanTop, 800,
                 kRowHeight)
        .oneLine();
    s.addTextBox(QStringLiteral("txtKavg1"), QStringLiteral("Kavg"), kTableLeft + 1400, meanTop, 800,
                 kRowHeight)
        .oneLine();
    // 5240 + 220 + 150 = 5610, clear of the frame. This line ends at 5890 while the rule text
    // starts at a fixed 6050, so the table can grow by no more than 160 before the two meet.
    const int rpmTop = meanTop + kRowHeight + 150;
    s.addLabel(QStringLiteral("Label27"), QStringLiteral("Flushing Cycle Mean"), kTableLeft, rpmTop, 2000,
               kLine)
        .oneLine();
    s.addLabel(QStringLiteral("Label28"), QStringLiteral("RPM Min."), kTableLeft + 2000, rpmTop, 900, kLine)
        .oneLine();
    s.addTextBox(QStringLiteral("Text1"), QStringLiteral("SpecIr"), kTableLeft + 2900, rpmTop, 700, kLine)
        .oneLine();
    s.addLabel(QStringLiteral("Label29"), QStringLiteral("RPM Max."), kTableLeft + 3600, rpmTop, 900, kLine)
        .oneLine();
    s.addTextBox(QStringLiteral("Text2"), QStringLiteral("SpecMr"), kTableLeft + 4500, rpmTop, 700, kLine)
        .oneLine();
}

} // namespace

std::unique_ptr<report::Layout> RptWB() {
    auto l = report::newLayout(QStringLiteral("RptWB"), QStringLiteral("Certificate"), 9);
    // The certificate takes the upper part of an A4 sheet.
    l->paper = QPageSize(QPageSize::A4);
    // Header 1900 and detail 8500 with margins of 200 and 5500 come to 16100, against an A4 height
    // of about 16838 twips. A taller section uses up that remainder first and then needs a smaller
    // bottom margin.
    l->topMargin = 200;
    l->bottomMargin = 5500;
    addHeader(*l);
    report::addEmptySections(*l,
                             {SectionKind::PageHeader, SectionKind::PageFooter, SectionKind::ReportFooter});
    Section& d = l->addSection(SectionKind::Detail, QStringLiteral("Detail"), 8500);
    addVehicleBlock(d);
    // The photo ends at 100 + 2500 = 2600, just above the table frame's top edge at 2660.
    Control& photo = d.addImage(QStringLiteral("Image1"), kTableLeft, 100, 4300, 2500);
    photo.borderVisible = false;
    addTrialTable(d);
    // The wording is fixed here; FillWB only switches its visibility.
    d.addLabel(QStringLiteral("LbRule"), QLatin1String(kWBRule), 500, 6050, 10900, 500).bold();

    d.addLabel(QStringLiteral("LbLicenseno"), QStringLiteral("License No. :"), 500, 6650, 10900, kLine)
        .oneLine();
    d.addLabel(QStringLiteral("Label30"), QStringLiteral("Grade:"), 500, 7000, 900, kLine).oneLine();
    d.addLabel(QStringLiteral("LbGrade"), QString(), 1400, 7000, 900, kLine).oneLine().bold();
    d.addLabel(QStringLiteral("Label31"), QStringLiteral("Seal of Testing Centre"), 500, 8100, 3000, kLine)
        .oneLine();
    d.addLabel(QStringLiteral("Label32"), QStringLiteral("Authorised Signatory"), 8600, 8100, 2800, kLine)
        .oneLine();
    return l;
}

// Expects a layout fresh from RptWB: trial rows are hidden here but not shown again, so a layout
// filled before for a record with fewer trials would keep its rows hidden.
void FillWB(report::Layout& layout, const SheetInputs& in, const StationProfile& profile) {
    const int u = in.record.recCount;
    const bool passed = in.record.result == QLatin1String("PASS");
    // A blank station format falls back to dd/MM/yyyy. The pattern goes to the two date boxes
    // only; the time in Text12 keeps its own format.
    const QString datePattern =
        profile.DateFormat.trimmed().isEmpty() ? QStringLiteral("dd/MM/yyyy") : profile.DateFormat.trimmed();
    report::NameMatcher is(layout);
    layout.forEachControl([&](Section&, Control& c) {
        const QString& n = c.name;
        // A result of 0 means the name is not a cell of the trial table, and the name tests below
        // take over. With recCount 7, three trials were recorded: rows 1 to 3 stay and rows 4 to
        // 10 are hidden.
        if (const int r = report::numberedRow(n, kColumns, kTrialRows)) {
            if (!trialRowRecorded(r, u)) c.visible = false;
        } else if (is(n, "Image1")) {
            c.picture = in.photo;
        } else if (is(n, "LbCenterName")) {
            c.caption = profile.StationName;
        } else if (is(n, "LbCenterAddress")) {
            c.caption = profile.AddressLine1 + QLatin1Char(',') + profile.AddressLine2;
        } else if (is(n, "LbState")) {
            c.caption = profile.StateName;
        } else if (is(n, "LbLicenseno")) {
            c.caption = QStringLiteral("License code : ") + profile.AuthorisationNo +
                        QStringLiteral("         License No. : ") + profile.LicenceNumber +
                        QStringLiteral("        Test Station code : ") + profile.CentreCode;
        } else if (is(n, "LbGrade")) {
            c.caption = passed ? QStringLiteral("A") : QStringLiteral("B");
        } else if (is(n, "LbRule")) {
            // The rule line says the vehicle meets the standards: a test that did not pass goes without it.
            c.visible = passed;
        } else if (is(n, "Text11") || is(n, "Text13")) {
            c.format = datePattern;
        }
    });
    // Has to follow the walk, because names reach the matcher only inside it.
    is.check();
}

// Only whole numbers convert, with blanks around them allowed: " 2 " gives 2, while "3", "-1",
// "1.5" and an empty answer all give 0.
int westBengalChoice(const QString& answer) {
    bool ok = false;
    const int v = answer.trimmed().toInt(&ok);
    return ok && v > 0 && v < 3 ? v : 0;
}

} // namespace fx::cert
