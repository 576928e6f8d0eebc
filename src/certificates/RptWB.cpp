#include "certificates/RptWB.h"

#include "certificates/TrialRows.h"
#include "store/StationProfile.h"

namespace fx::cert {

namespace {

using report::Control;
using report::Section;
using report::SectionKind;

constexpr int kLine = 280;
constexpr int kTableLeft = 5900;
constexpr int kTableTop = 2700;
constexpr int kHeadHeight = 300;
constexpr int kRowHeight = 220;

Control& oneLine(Control& c) {
    c.wordWrap = false;
    return c;
}

Control& centred(Control& c) {
    c.alignment = Qt::AlignHCenter;
    c.wordWrap = false;
    return c;
}

bool named(const QString& n, const char* name) {
    return n.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

struct Column {
    const char* head;
    const char* caption;
    const char* prefix;
    const char* field; // nullptr: the row number
    const char* format;
    int width;
};
const Column kColumns[] = {
    {"Label20", "S.No", "LbS", nullptr, nullptr, 650}, {"Label21", "HSU %", "txtO", "O", "0.0", 800},
    {"Label22", "K m-1", "txtK", "K", "0.00", 800},    {"Label23", "RPM Min.", "txtIr", "ir", "0", 1000},
    {"Label24", "RPM Max.", "txtMr", "mr", "0", 1000}, {"Label25", "OPT \u00B0C", "txtOT", "OT", "0", 900},
};

// The trial row of one of the table's cells ("txtK7" → 7); 0 for any other control.
int trialRowOf(const QString& name) {
    for (const Column& c : kColumns) {
        const QLatin1String p(c.prefix);
        if (!name.startsWith(p, Qt::CaseInsensitive)) continue;
        bool ok = false;
        const int r = name.mid(p.size()).toInt(&ok);
        if (ok && r >= 1 && r <= kTrialRows) return r;
    }
    return 0;
}

void addHeader(report::Layout& l) {
    Section& s = l.addSection(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 1900);
    QFont bold = l.defaultFont;
    bold.setBold(true);
    // The first line stands clear of the paper's unprintable top edge.
    centred(s.addLabel(QStringLiteral("Label1"), QStringLiteral("Transport Department Govt. of West Bengal"),
                       500, 80, 10900, 240))
        .font = bold;
    QFont title = bold;
    title.setPointSize(13);
    centred(s.addLabel(QStringLiteral("Label2"), QStringLiteral("POLLUTION UNDER CONTROL CERTIFICATE"), 500,
                       320, 10900, 380))
        .font = title;
    centred(s.addLabel(QStringLiteral("Label3"),
                       QStringLiteral("(Under West Bengal  Motor Vehicle Rules, 1989)"), 500, 720, 10900,
                       280));
    QFont name = bold;
    name.setPointSize(11);
    centred(s.addLabel(QStringLiteral("LbCenterName"), QString(), 500, 1040, 10900, 320)).font = name;
    centred(s.addLabel(QStringLiteral("LbCenterAddress"), QString(), 500, 1370, 10900, 260));
    centred(s.addLabel(QStringLiteral("LbState"), QString(), 500, 1630, 10900, 260));
}

void addVehicleBlock(Section& s) {
    struct Pair {
        const char* label;
        const char* caption;
        const char* box;
        const char* field; // nullptr: a fixed text in the value column
        const char* format = "";
    };
    const Pair pairs[] = {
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
    int top = 100;
    for (const Pair& p : pairs) {
        if (p.label)
            oneLine(s.addLabel(QLatin1String(p.label), QLatin1String(p.caption), 500, top, 2000, kLine));
        if (p.field)
            oneLine(s.addTextBox(QLatin1String(p.box), QLatin1String(p.field), 2600, top, 3200, kLine,
                                 QLatin1String(p.format)));
        else
            oneLine(s.addLabel(QLatin1String(p.box), QStringLiteral("Diesel"), 2600, top, 3200, kLine));
        top += kLine;
    }
}

void addTrialTable(Section& s) {
    int left = kTableLeft;
    for (const Column& c : kColumns) {
        // Centred over the column, so neighbouring headings keep apart ("RPM Max.", "OPT °C").
        Control& head = oneLine(s.addLabel(QLatin1String(c.head), QString::fromUtf8(c.caption), left,
                                           kTableTop, c.width, kHeadHeight));
        head.font.setBold(true);
        head.alignment = Qt::AlignHCenter;
        for (int r = 1; r <= kTrialRows; ++r) {
            const QString n = QString::number(r);
            const int top = kTableTop + kHeadHeight + (r - 1) * kRowHeight;
            if (!c.field)
                oneLine(s.addLabel(QLatin1String(c.prefix) + n, n, left, top, c.width, kRowHeight));
            else
                oneLine(s.addTextBox(QLatin1String(c.prefix) + n, QLatin1String(c.field) + n, left, top,
                                     c.width, kRowHeight, QLatin1String(c.format)));
        }
        left += c.width;
    }
    const int meanTop = kTableTop + kHeadHeight + kTrialRows * kRowHeight + 40;
    s.addShape(QStringLiteral("Shape1"), kTableLeft - 60, kTableTop - 40, left - kTableLeft + 120,
               meanTop + kRowHeight + 80 - kTableTop);
    oneLine(
        s.addLabel(QStringLiteral("Label26"), QStringLiteral("Mean"), kTableLeft, meanTop, 600, kRowHeight))
        .font.setBold(true);
    oneLine(s.addTextBox(QStringLiteral("txtOavg1"), QStringLiteral("Oavg"), kTableLeft + 600, meanTop, 800,
                         kRowHeight));
    oneLine(s.addTextBox(QStringLiteral("txtKavg1"), QStringLiteral("Kavg"), kTableLeft + 1400, meanTop, 800,
                         kRowHeight));
    const int rpmTop = meanTop + kRowHeight + 150;
    oneLine(s.addLabel(QStringLiteral("Label27"), QStringLiteral("Flushing Cycle Mean"), kTableLeft, rpmTop,
                       2000, kLine));
    oneLine(s.addLabel(QStringLiteral("Label28"), QStringLiteral("RPM Min."), kTableLeft + 2000, rpmTop, 900,
                       kLine));
    oneLine(s.addTextBox(QStringLiteral("Text1"), QStringLiteral("SpecIr"), kTableLeft + 2900, rpmTop, 700,
                         kLine));
    oneLine(s.addLabel(QStringLiteral("Label29"), QStringLiteral("RPM Max."), kTableLeft + 3600, rpmTop, 900,
                       kLine));
    oneLine(s.addTextBox(QStringLiteral("Text2"), QStringLiteral("SpecMr"), kTableLeft + 4500, rpmTop, 700,
                         kLine));
}

} // namespace

std::unique_ptr<report::Layout> RptWB() {
    auto l = std::make_unique<report::Layout>(QStringLiteral("RptWB"));
    l->dataMember = QStringLiteral("Certificate");
    l->defaultFont = QFont(QString::fromLatin1(report::kReportFontFamily), 9);
    // The certificate takes the upper part of an A4 sheet.
    l->paper = QPageSize(QPageSize::A4);
    l->topMargin = 200;
    l->bottomMargin = 5500;
    addHeader(*l);
    l->addSection(SectionKind::PageHeader, QStringLiteral("PageHeader"), 0);
    Section& d = l->addSection(SectionKind::Detail, QStringLiteral("Detail"), 8500);
    addVehicleBlock(d);
    Control& photo = d.addImage(QStringLiteral("Image1"), kTableLeft, 100, 4300, 2500);
    photo.borderVisible = false;
    addTrialTable(d);
    d.addLabel(QStringLiteral("LbRule"), QLatin1String(kWBRule), 500, 6050, 10900, 500).font.setBold(true);
    oneLine(
        d.addLabel(QStringLiteral("LbLicenseno"), QStringLiteral("License No. :"), 500, 6650, 10900, kLine));
    oneLine(d.addLabel(QStringLiteral("Label30"), QStringLiteral("Grade:"), 500, 7000, 900, kLine));
    oneLine(d.addLabel(QStringLiteral("LbGrade"), QString(), 1400, 7000, 900, kLine)).font.setBold(true);
    oneLine(d.addLabel(QStringLiteral("Label31"), QStringLiteral("Seal of Testing Centre"), 500, 8100, 3000,
                       kLine));
    oneLine(d.addLabel(QStringLiteral("Label32"), QStringLiteral("Authorised Signatory"), 8600, 8100, 2800,
                       kLine));
    l->addSection(SectionKind::PageFooter, QStringLiteral("PageFooter"), 0);
    l->addSection(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 0);
    return l;
}

void FillWB(report::Layout& layout, const SheetInputs& in, const StationProfile& profile) {
    const int u = in.record.recCount;
    const bool passed = in.record.result == QLatin1String("PASS");
    const QString datePattern =
        profile.DateFormat.trimmed().isEmpty() ? QStringLiteral("dd/MM/yyyy") : profile.DateFormat.trimmed();
    layout.forEachControl([&](Section&, Control& c) {
        const QString& n = c.name;
        if (const int r = trialRowOf(n)) {
            if (!trialRowRecorded(r, u)) c.visible = false;
        } else if (named(n, "Image1")) {
            c.picture = in.photo;
        } else if (named(n, "LbCenterName")) {
            c.caption = profile.StationName;
        } else if (named(n, "LbCenterAddress")) {
            c.caption = profile.AddressLine1 + QLatin1Char(',') + profile.AddressLine2;
        } else if (named(n, "LbState")) {
            c.caption = profile.StateName;
        } else if (named(n, "LbLicenseno")) {
            c.caption = QStringLiteral("License code : ") + profile.AuthorisationNo +
                        QStringLiteral("         License No. : ") + profile.LicenceNumber +
                        QStringLiteral("        Test Station code : ") + profile.CentreCode;
        } else if (named(n, "LbGrade")) {
            c.caption = passed ? QStringLiteral("A") : QStringLiteral("B");
        } else if (named(n, "LbRule")) {
            // The rule line says the vehicle meets the standards: a test that did not pass goes without it.
            c.visible = passed;
        } else if (named(n, "Text11") || named(n, "Text13")) {
            c.format = datePattern;
        }
    });
}

int westBengalChoice(const QString& answer) {
    bool ok = false;
    const int v = answer.trimmed().toInt(&ok);
    return ok && v > 0 && v < 3 ? v : 0;
}

} // namespace fx::cert
