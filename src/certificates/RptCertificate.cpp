/*
 * Builds the standard certificate as a layout of named controls at fixed places, ties it to the
 * reading of one serial number, and then adjusts it for a record and a station. RptCertificate
 * must come first, since the other two functions work on the layout it returns. Bound boxes take
 * their values from the command's rows, while StdCertificate finds the remaining controls by name,
 * so a name given while building has to agree with the one tested while filling. Vertical places
 * in the detail section are chained: the trial table's height decides where the target data,
 * verdict and signatures start.
 */
#include "certificates/RptCertificate.h"

#include "certificates/LeadingNumber.h"
#include "certificates/TrialRows.h"
#include "data/DataEnvironment.h"
#include "platform/report/LayoutBuilder.h"
#include "station/StateRules.h"
#include "store/StationProfile.h"

#include <cmath>

namespace fx::cert {

namespace {

using report::Control;
using report::Section;
using report::SectionKind;

// The verdict colours: blue or red for the certifying sentence, green or red for the band.
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);

// Trial table columns: left edge and width of each of the seven cells of a row.
const report::GridColumn kColumns[] = {
    {"Label33", "S.No", "LbS", nullptr, nullptr, 700, 900},
    {"Label19", "Opacity (%)", "txtO", "O", "0.0", 1700, 1500},
    {"Label21", "K-Value (1/m)", "txtK", "K", "0.00", 3200, 1500},
    {"Label13", "Idle RPM", "txtIr", "ir", "0", 4700, 1400},
    {"Label14", "Max. RPM", "txtMr", "mr", "0", 6100, 1400},
    {"Label18", "Time (Secs)", "txtTme", "tm", "0.0", 7500, 1500},
    {"Label23", "Oil Temp. (\u00B0C)", "txtOt", "Ot", "0", 9000, 2200},
};
// The table starts 200 below the frames of the test data and photo, which end at 100 + 3950 =
// 4050; its own frame starts 50 higher, at 4200.
constexpr int kTableTop = 4250;
constexpr int kHeadHeight = 300;
constexpr int kRowHeight = 250;

// The captions left empty here are filled by StdCertificate. The outer frame ends at 300 + 2950 =
// 3250, just inside the section's 3300, and the lowest line ends at 3020, so one more line of 260
// would cross the frame.
void addHeader(report::Layout& l) {
    Section& s = l.addSection(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 3300);
    s.addShape(QStringLiteral("Shape3"), 500, 300, 10900, 2950);
    s.addLabel(QStringLiteral("Label43"), QStringLiteral("FORM (EMISSION UNDER CONTROL TESTING STATION)"),
               2700, 400, 7600, 300)
        .sized(12, true);
    s.addLabel(QStringLiteral("LbRule1"), QStringLiteral("[Rule 116-B 10 (C)]"), 4700, 720, 3000, 260);
    // The transport department's seal box, left of the heading.
    s.addShape(QStringLiteral("Shape1"), 700, 450, 1750, 1350);
    // Lies 100 inside Shape1 on all four sides, which gives the box its double border; change both
    // together.
    s.addShape(QStringLiteral("Shape2"), 800, 550, 1550, 1150);
    s.addLabel(QStringLiteral("Label47"), QStringLiteral("TRANSPORT DEPARTMENT SEAL"), 850, 850, 1450, 520)
        .sized(7)
        .centred();
    s.addLabel(QStringLiteral("Label49"), QStringLiteral("Registering Authority/License No. -"), 2700, 1050,
               3900, 260);
    s.addLabel(QStringLiteral("LbCode"), QString(), 6650, 1050, 2400, 260);
    s.addLabel(QStringLiteral("Label50"), QStringLiteral("SNo. :"), 9300, 1050, 1900, 260);
    s.addLabel(QStringLiteral("Label1"), QStringLiteral("EMISSION TEST CERTIFICATE"), 3700, 1400, 5200, 380)
        .sized(14, true);
    s.addLabel(QStringLiteral("LbCname"), QString(), 2700, 1850, 7000, 320).sized(12, true);
    s.addLabel(QStringLiteral("LbAddress1"), QString(), 2700, 2200, 7000, 260);
    s.addLabel(QStringLiteral("LbAddress2"), QString(), 2700, 2480, 7000, 260);
    s.addLabel(QStringLiteral("LbState"), QString(), 2700, 2760, 7000, 260);
}

// The two frames stand side by side, the data from 500 to 6700 and the photo from 6800 to 11400,
// the same right edge as the frames of the other parts.
void addTestData(Section& s) {
    s.addShape(QStringLiteral("Shape4"), 500, 100, 6200, 3950);
    s.addShape(QStringLiteral("Shape5"), 6800, 100, 4600, 3950);
    s.addImage(QStringLiteral("Image1"), 6950, 300, 4300, 2500);
    s.addLabel(QStringLiteral("Label35"), QStringLiteral("Photo of vehicle"), 6950, 2900, 4300, 260)
        .centred();
    s.addLabel(QStringLiteral("Label34"), QStringLiteral("Test Data"), 600, 150, 3000, 280).bold();
    // A pair with a field shows that column of the reading. The last has nullptr for its field and
    // shows the style's fixed text. The date patterns given here are only defaults, replaced by
    // StdCertificate with the station's pattern.
    const report::Pair pairs[] = {
        {"LabelJobno", "Job No. : ", "txtJobno", "Jobno"},
        {"LabelSerialno", "Serial No. : ", "txtSerialno", "Serialno"},
        {"LabelCustomername", "Cust. name :", "txtCustomername", "Customername"},
        {"LabelVehicleNo", "Vehicle No.:", "txtVehicleNo", "VehicleNo"},
        {"Labelkmscovered", "kms Run :", "txtkmscovered", "kmscovered"},
        {"Labelmake", "Make :", "txtmake", "make"},
        {"Labelmodel", "Model :", "txtmodel", "model"},
        {"Labelvehicletype", "Vehicle type :", "txtvehicletype", "vehicletype"},
        {"LabelYrReg", "Yr of Regn. :", "txtYrReg", "YrReg"},
        {"LabelTestdate", "Test date :", "txtTestdate", "Testdate", "dd/MM/yyyy"},
        {"LabelTestTime", "Test time : ", "txtTestTime", "TestTime"},
        {"LabelValidtill", "Valid till :", "txtValidtill", "Validtill", "dd/MM/yyyy"},
        {"LabelFuel", "Fuel :", "LbFuel", nullptr},
    };
    // Thirteen rows, the fuel row last, all inside the frame (Shape4 ends at 4050).
    report::PairStyle style(650, 2000, 2700, 3900, 260, 275);
    // The fuel is not read from the record: each sheet prints this word.
    style.fixedText = QStringLiteral("Diesel");
    // The rows start at 450 and step by 275, so the thirteenth starts at 450 + 12 × 275 = 3750 and
    // ends at 4010, 40 above the frame's edge. A fourteenth would cross it, so adding a pair needs
    // a smaller step or a taller frame.
    report::addPairs(s, pairs, 450, style);
}

void addTrialTable(Section& s) {
    // The rows start at 4250 + 300 + 50 = 4600, and the average line stands 60 below the last one.
    // RptCertificate repeats this sum to place what follows, so a change in spacing has to be made
    // in both places.
    const int rowsTop = kTableTop + kHeadHeight + 50;
    const int avgTop = rowsTop + kTrialRows * kRowHeight + 60;
    // The height is counted from kTableTop although the frame starts 50 above it, so the frame
    // ends at avgTop + 550, leaving 300 free under the average row of 250.
    s.addShape(QStringLiteral("Shape6"), 500, kTableTop - 50, 10900,
               avgTop + 2 * kRowHeight + 100 - kTableTop);
    report::GridStyle grid(kTableTop, kHeadHeight, rowsTop, kRowHeight, kTrialRows);
    // Gives the row numbers in the first column a full stop, as in "1.".
    grid.numberSuffix = QStringLiteral(".");
    report::addGrid(s, kColumns, grid);
    s.addLine(QStringLiteral("LineAvg"), 600, avgTop - 30, 10700, 0);
    s.addLabel(QStringLiteral("Label20"), QStringLiteral("Avg."), kColumns[0].left, avgTop, 900, kRowHeight)
        .bold();
    // The averages are columns of the reading, not computed from the rows above. Each uses its
    // column's left edge and the same number of decimals as the trials, one for opacity and two
    // for K.
    s.addTextBox(QStringLiteral("txtOavg"), QStringLiteral("Oavg"), kColumns[1].left, avgTop, 1500,
                 kRowHeight, QStringLiteral("0.0"));
    s.addTextBox(QStringLiteral("txtKavg"), QStringLiteral("Kavg"), kColumns[2].left, avgTop, 1500,
                 kRowHeight, QStringLiteral("0.00"));
    s.addLabel(QStringLiteral("Label46"), QStringLiteral("Result"), kColumns[3].left, avgTop, 1400,
               kRowHeight)
        .bold();
    // Wider than its own column: from 6100 it runs to 8900, over most of the time column, which
    // has no average to show.
    s.addTextBox(QStringLiteral("txtResult"), QStringLiteral("Result"), kColumns[4].left, avgTop, 2800,
                 kRowHeight)
        .bold();
}

// top is a running position: each block is placed at it and then moves it down. The blocks take
// 3400 in all down to the end of the reference frame, so inserting one shifts those after it and
// uses up the section's height.
void addTargetsAndVerdict(Section& s, int top) {
    s.addLabel(QStringLiteral("Label27"), QStringLiteral("Target Data"), 600, top, 3000, 280).bold();
    top += 300;
    s.addLabel(QStringLiteral("LabelIdling"), QStringLiteral("Idling :"), 650, top, 1100, 260);
    s.addTextBox(QStringLiteral("Text1"), QStringLiteral("SpecIr"), 1750, top, 900, 260);
    s.addLabel(QStringLiteral("LabelIdlingRpm"), QStringLiteral("RPM"), 2650, top, 600, 260);
    s.addLabel(QStringLiteral("LabelMaxSpeed"), QStringLiteral("Max. speed :"), 3400, top, 1500, 260);
    s.addTextBox(QStringLiteral("Text6"), QStringLiteral("SpecMr"), 4900, top, 900, 260);
    s.addLabel(QStringLiteral("LabelMaxRpm"), QStringLiteral("RPM"), 5800, top, 600, 260);
    s.addLabel(QStringLiteral("LabelTolerance"), QStringLiteral("+/-"), 6500, top, 450, 260);
    s.addTextBox(QStringLiteral("Text8"), QStringLiteral("RPMLIMITS"), 6950, top, 800, 260);
    s.addLabel(QStringLiteral("LabelOilTemp"), QStringLiteral("Oil Temperature : "), 7900, top, 2100, 260);
    s.addTextBox(QStringLiteral("Text7"), QStringLiteral("SpecOT"), 10000, top, 1200, 260);
    top += 350;
    s.addLabel(QStringLiteral("Label66"), QString(), 650, top, 10600, 260);
    top += 320;
    // The height of 560 leaves room for more than one line, as the rejection sentence is longer
    // than the other captions here.
    s.addLabel(QStringLiteral("LbRule"), QString(), 650, top, 10600, 560).bold();
    top += 620;
    // The band's colour tells the result at a glance; the closing line sits on its left part.
    Control& band = s.addShape(QStringLiteral("Shape7"), 500, top, 10900, 420);
    // Green is only the starting colour; StdCertificate sets it again from the result, red unless
    // the record passed.
    band.backColor = kGreen;
    s.addLabel(QStringLiteral("LbCap"), QString(), 650, top + 70, 8200, 300).bold();
    top += 560;

    s.addShape(QStringLiteral("Shape8"), 500, top, 5200, 1250);
    s.addLabel(QStringLiteral("Label70"), QStringLiteral("Test reference"), 600, top + 50, 3000, 260).bold();
    s.addLabel(QStringLiteral("LabelText3"), QStringLiteral("Job No. :"), 600, top + 340, 1500, 260);
    // This box and the two below repeat fields already shown in the test data, under other names.
    // StdCertificate therefore has to name Text4 as well as txtTestdate, or the two dates could
    // print in different patterns.
    s.addTextBox(QStringLiteral("Text3"), QStringLiteral("Jobno"), 2100, top + 340, 3500, 260);
    s.addLabel(QStringLiteral("LabelText4"), QStringLiteral("Date :"), 600, top + 620, 1500, 260);
    s.addTextBox(QStringLiteral("Text4"), QStringLiteral("Testdate"), 2100, top + 620, 3500, 260,
                 QStringLiteral("dd/MM/yyyy"));
    s.addLabel(QStringLiteral("LabelText5"), QStringLiteral("Time :"), 600, top + 900, 1500, 260);
    s.addTextBox(QStringLiteral("Text5"), QStringLiteral("TestTime"), 2100, top + 900, 3500, 260);

    s.addLabel(QStringLiteral("LabelTester"), QStringLiteral("Name of Testing Person"), 6000, top + 50, 2700,
               260);
    s.addTextBox(QStringLiteral("Text2"), QStringLiteral("TestedBy"), 8700, top + 50, 2600, 260);
    s.addLine(QStringLiteral("Line1"), 6000, top + 950, 2500, 0);
    s.addLine(QStringLiteral("Line2"), 9000, top + 950, 2300, 0);
    s.addLabel(QStringLiteral("LabelSignature"), QStringLiteral("Authorised Signature"), 6000, top + 1000,
               2500, 260);
    s.addLabel(QStringLiteral("LabelSeal"), QStringLiteral("Seal of Testing Station"), 9000, top + 1000, 2400,
               260);
}

// One sentence made of three labels, because only the middle word is bold. They join edge to edge:
// 2900 + 2500 = 5400 and 5400 + 1400 = 6800, so widening one means moving those to its right.
void addFooter(report::Layout& l) {
    Section& s = l.addSection(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 700);
    s.addShape(QStringLiteral("Shape11"), 500, 100, 10900, 480);
    s.addLabel(QStringLiteral("Label37"), QStringLiteral("Thank you for using "), 2900, 200, 2500, 280);
    s.addLabel(QStringLiteral("Label38"), QStringLiteral("FUMETRIX"), 5400, 200, 1400, 280).bold();
    s.addLabel(QStringLiteral("Label39"), QStringLiteral("Diesel smoke meter"), 6800, 200, 2700, 280);
}

} // namespace

std::unique_ptr<report::Layout> RptCertificate() {
    auto l = report::newLayout(QStringLiteral("RptCertificate"), QStringLiteral("Certificate"), 9);
    l->orientation = report::Orientation::Portrait;
    addHeader(*l);
    report::addEmptySections(*l, {SectionKind::PageHeader, SectionKind::PageFooter});
    // The fixed parts come to 8760 and each trial row adds 250, so the reference frame stays
    // inside these 11600 for up to 11 rows: 8760 + 2750 = 11510.
    Section& detail = l->addSection(SectionKind::Detail, QStringLiteral("Certificate_Detail"), 11600);
    addTestData(detail);
    addTrialTable(detail);
    // The same sum as avgTop in addTrialTable plus 700, which starts the target data 150 below the
    // table's frame.
    addTargetsAndVerdict(detail,
                         kTableTop + kHeadHeight + 50 + kTrialRows * kRowHeight + 60 + 2 * kRowHeight + 200);
    addFooter(*l);
    return l;
}

void BindCertificate(report::Layout& layout, data::DataEnvironment& env, const QString& serial) {
    auto own = env.command(QStringLiteral("Certificate")).unopenedCopy();
    own->close();
    // Parameter 0 is the command's only placeholder. The serial is passed as a value and not
    // pasted into the SQL, so quotes in it need no escaping. It is set before the copy is moved
    // into the layout, after which own is empty.
    own->setParameter(0, serial);
    layout.bind(std::move(own));
}

void StdCertificate(report::Layout& layout, const ViewerRecord& record, const QImage& photo,
                    const StationProfile& profile) {
    // Expects a freshly built layout: controls are only ever hidden here, never shown again, so
    // rows hidden for one record would stay hidden for the next.
    const int u = record.recCount;
    // Only the exact text "PASS" counts; an empty result or another spelling gets the rejection
    // wording and colours.
    const bool pass = record.result == QLatin1String("PASS");
    const bool kerala = StateRules(profile).keralaFormats();
    // The limit is parsed from text into a binary fraction, so it is compared within a tiny
    // tolerance rather than for equality. "1.62" and "1.620" choose the 1.62 line; a different
    // number, such as 2.45, chooses the 2.45 line.
    const bool bs4Limit = std::fabs(leadingNumber(record.kLimit) - 1.62) < 1e-9;
    const QString datePattern =
        profile.DateFormat.trimmed().isEmpty() ? QStringLiteral("dd/MM/yyyy") : profile.DateFormat.trimmed();

    report::NameMatcher matches(layout);
    layout.forEachControl([&](report::Section&, report::Control& c) {
        const QString& n = c.name;
        const auto is = [&](const char* name) { return matches(n, name); };
        // The seven controls of each trial row, by the row's number.
        if (const int r = report::numberedRow(n, kColumns, kTrialRows)) {
            if (!trialRowRecorded(r, u)) c.visible = false;
        } else if (is("Image1")) {
            c.picture = photo;
        } else if (is("LbRule")) {
            c.caption = QLatin1String(pass ? kPassRule : kFailRule);
            c.foreColor = pass ? kBlue : kRed;
        } else if (is("LbCap")) {
            c.caption = QLatin1String(pass ? kPassCap : kFailCap);
        } else if (is("Shape7")) {
            c.backColor = pass ? kGreen : kRed;
        } else if (is("Shape1") || is("Shape2") || is("Label47")) {
            // With the seal box gone, the station lines below may move left into its place.
            if (kerala) c.visible = false;
        } else if (is("LbCname")) {
            c.caption = profile.StationName;
            if (kerala) {
                // Both edges change here: the line runs from 1300 to 9800 instead of 2700 to 9700.
                // The other Kerala lines change only their left edge and keep their width.
                c.left = 1300;
                c.width = 8500;
            }
        } else if (is("LbAddress1") || is("LbAddress2")) {
            c.caption = is("LbAddress1") ? profile.AddressLine1 : profile.AddressLine2;
            if (kerala) c.left = 1800;
        } else if (is("LbState")) {
            c.caption = profile.StateName;
            if (kerala) c.left = 3500;
        } else if (is("LbCode")) {
            c.caption = profile.CentreCode;
        } else if (is("LbRule1") || is("Label43")) {
            // The two headings start at one edge for Kerala, so Label43 moves right from 2700
            // while LbRule1 moves left from 4700.
            if (kerala) c.left = 3200;
        } else if (is("txtTestdate") || is("Text4") || is("txtValidtill")) {
            c.format = datePattern;
        } else if (is("Label66")) {
            c.caption = QLatin1String(bs4Limit ? kLimitBs4 : kLimitBs3);
        }
    });
    matches.check();
}

} // namespace fx::cert
