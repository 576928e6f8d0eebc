#include "certificates/RptKerala_Preprinted.h"

#include "platform/report/DisplayFormat.h"
#include "store/StationProfile.h"

namespace fx::cert {

namespace {

using report::Control;
using report::Section;
using report::SectionKind;

constexpr int kPageLeft = 1000;
constexpr int kPageWidth = 9900;
constexpr int kPaperWidth = 11906; // A4 portrait
constexpr int kMessageTop = 5200;  // the certificate's wording, below the photo
constexpr int kLine = 330;
constexpr int kTableTop = 3100;
constexpr int kRowHeight = 300;

QFont sized(QFont f, int pt, bool bold) {
    f.setPointSize(pt);
    f.setBold(bold);
    return f;
}

Control& centred(Control& c) {
    c.alignment = Qt::AlignHCenter;
    c.wordWrap = false;
    return c;
}

Control& oneLine(Control& c) {
    c.wordWrap = false;
    return c;
}

bool named(const QString& n, const char* name) {
    return n.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

// "LbK3" → 3 for the prefix "LbK"; 0 for anything else.
int rowOf(const QString& n, const char* prefix) {
    const QLatin1String p(prefix);
    if (!n.startsWith(p, Qt::CaseInsensitive)) return 0;
    bool ok = false;
    const int k = n.mid(p.size()).toInt(&ok);
    return ok && k >= 1 && k <= 5 ? k : 0;
}

void addHeader(report::Layout& l) {
    Section& s = l.addSection(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 2600);
    centred(s.addLabel(QStringLiteral("Label1"), QStringLiteral("POLLUTION UNDER CONTROL CERTIFICATE"),
                       kPageLeft, 300, kPageWidth, 400))
        .font = sized(l.defaultFont, 14, true);
    centred(s.addLabel(QStringLiteral("Label2"), QStringLiteral("Under Rule 115(7) of CMV Rules 1989"),
                       kPageLeft, 750, kPageWidth, 300));
    centred(s.addLabel(QStringLiteral("LbCenterName"), QString(), kPageLeft, 1150, kPageWidth, 340)).font =
        sized(l.defaultFont, 12, true);
    centred(s.addLabel(QStringLiteral("LbAddress1"), QString(), kPageLeft, 1520, kPageWidth, 300));
    centred(s.addLabel(QStringLiteral("LbAddress2"), QString(), kPageLeft, 1840, kPageWidth, 300));
    centred(s.addLabel(QStringLiteral("LbState"), QString(), kPageLeft, 2160, kPageWidth, 300));
}

void addDetail(report::Layout& l) {
    Section& s = l.addSection(SectionKind::Detail, QStringLiteral("Detail"), 9000);
    // Two columns of caption and bound value.
    struct Pair {
        const char* label;
        const char* caption;
        const char* box;
        const char* field;
        const char* format = "";
    };
    const Pair left[] = {
        {"Label3", "Registration No.", "txtVehicleno", "VehicleNo"},
        {"Label4", "Date of Testing", "txtTestdate", "Testdate", "dd/MM/yyyy"},
        {"Label5", "Engine No.", "txtEngineno", "EngNo"},
        {"Label6", "Make", "txtVehicleMake", "make"},
        {"Label7", "Class of vehicle", "txtvehicletype", "vehicletype"},
    };
    const Pair right[] = {
        {"Label8", "Serial No.", "txtSerialno", "Serialno"},
        {"Label9", "Time", "txtTesttime", "Testtime", "hh:mm:ss AM/PM"},
        {"Label10", "Year of manufacture", "txtRegYr", "YrReg"},
        {"Label11", "Speedometer Reading", "txtKmsRun", "kmscovered"},
    };
    int top = 200;
    for (const Pair& p : left) {
        oneLine(s.addLabel(QLatin1String(p.label), QLatin1String(p.caption), kPageLeft, top, 2200, kLine));
        oneLine(s.addTextBox(QLatin1String(p.box), QLatin1String(p.field), kPageLeft + 2300, top, 2600, kLine,
                             QLatin1String(p.format)));
        top += kLine;
    }
    top = 200;
    for (const Pair& p : right) {
        oneLine(s.addLabel(QLatin1String(p.label), QLatin1String(p.caption), 6200, top, 2300, kLine));
        oneLine(s.addTextBox(QLatin1String(p.box), QLatin1String(p.field), 8600, top, 2300, kLine,
                             QLatin1String(p.format)));
        top += kLine;
    }
    oneLine(s.addLabel(QStringLiteral("Label12"), QStringLiteral("Fuel"), 6200, top, 2300, kLine));
    oneLine(s.addLabel(QStringLiteral("Label13"), QStringLiteral("Diesel"), 8600, top, 2300, kLine));

    // The last five trials and their mean.
    s.addLabel(QStringLiteral("Label14"), QStringLiteral("Test Results"), kPageLeft, 2300, 3000, kLine)
        .font.setBold(true);
    // The long caption shrinks to its column rather than running into the next.
    oneLine(s.addLabel(QStringLiteral("Label15"), QStringLiteral("Light Absorption Co-efficient(k)"), 2000,
                       2700, 3100, kLine))
        .fitCaption = true;
    oneLine(s.addLabel(QStringLiteral("Label16"), QStringLiteral("Hartridge Units(HSU)"), 5200, 2700, 2100,
                       kLine));
    for (int k = 1; k <= 5; ++k) {
        const QString n = QString::number(k);
        const int rowTop = kTableTop + (k - 1) * kRowHeight;
        oneLine(s.addLabel(QStringLiteral("LbTrial") + n, QStringLiteral("K") + n, kPageLeft, rowTop, 900,
                           kRowHeight));
        oneLine(s.addLabel(QStringLiteral("LbK") + n, QString(), 2000, rowTop, 3100, kRowHeight));
        oneLine(s.addLabel(QStringLiteral("LbO") + n, QString(), 5200, rowTop, 2000, kRowHeight));
    }
    const int meanTop = kTableTop + 5 * kRowHeight;
    oneLine(s.addLabel(QStringLiteral("LbMean"), QStringLiteral("Mean"), kPageLeft, meanTop, 900, kRowHeight))
        .font.setBold(true);
    oneLine(s.addLabel(QStringLiteral("LbKAvg"), QString(), 2000, meanTop, 3100, kRowHeight))
        .font.setBold(true);
    oneLine(s.addLabel(QStringLiteral("LbOAvg"), QString(), 5200, meanTop, 2000, kRowHeight))
        .font.setBold(true);

    Control& photo = s.addImage(QStringLiteral("Image1"), 7400, 2300, 4300, 2500);
    photo.borderVisible = false;

    s.addLabel(QStringLiteral("LbMesg"), QLatin1String(kKeralaPassMessage), kPageLeft, kMessageTop,
               kPageWidth, 900);
    Control& rej =
        oneLine(s.addLabel(QStringLiteral("LbRej"), QStringLiteral("REJECTED"), kPageLeft, 6200, 3000, 400));
    rej.font = sized(l.defaultFont, 14, true);
    rej.visible = false;
    oneLine(s.addLabel(QStringLiteral("Label17"), QStringLiteral("(seal)"), kPageLeft, 7900, 2000, kLine));
    oneLine(s.addLabel(QStringLiteral("Label18"), QStringLiteral("(Signature)"), 7300, 7600, 3600, kLine));
    oneLine(s.addLabel(QStringLiteral("Label19"), QStringLiteral("(Name of Authorised signatory)"), 7300,
                       7930, 3600, kLine));
}

} // namespace

std::unique_ptr<report::Layout> RptKerala_Preprinted() {
    auto l = std::make_unique<report::Layout>(QStringLiteral("RptKerala_Preprinted"));
    l->dataMember = QStringLiteral("Certificate");
    l->defaultFont = QFont(QString::fromLatin1(report::kReportFontFamily), 10);
    addHeader(*l);
    l->addSection(SectionKind::PageHeader, QStringLiteral("PageHeader"), 0);
    addDetail(*l);
    l->addSection(SectionKind::PageFooter, QStringLiteral("PageFooter"), 0);
    l->addSection(SectionKind::ReportFooter, QStringLiteral("ReportFooter"), 0);
    return l;
}

void FillKeralaPreprinted(report::Layout& layout, const SheetInputs& in, const StationProfile& profile,
                          const PositionRow& pass) {
    const bool passed = in.record.result.toUpper() == QLatin1String("PASS");
    const QString datePattern =
        profile.DateFormat.trimmed().isEmpty() ? QStringLiteral("dd/MM/yyyy") : profile.DateFormat.trimmed();
    const auto average = [&in](const char* column, const char* format) {
        return report::formatValue(in.record.row.has(QLatin1String(column))
                                       ? in.record.row.value(QLatin1String(column))
                                       : QVariant(),
                                   QLatin1String(format));
    };
    layout.forEachControl([&](Section&, Control& c) {
        const QString& n = c.name;
        int k = 0;
        if (named(n, "Image1")) {
            // As large as the station set it, but never past the printable area at the paper's right nor
            // onto the message below: a larger photo is scaled down, keeping its shape.
            const QSize set = pass.photoTwips();
            const QSize room(kPaperWidth - report::kPrintableMarginTwips - c.left, kMessageTop - 80 - c.top);
            const QSize fitted = set.width() > room.width() || set.height() > room.height()
                                     ? set.scaled(room, Qt::KeepAspectRatio)
                                     : set;
            c.width = fitted.width();
            c.height = fitted.height();
            c.picture = in.photo;
            c.visible = passed;
        } else if (named(n, "LbCenterName")) {
            c.caption = profile.StationName;
        } else if (named(n, "LbAddress1")) {
            c.caption = profile.AddressLine1;
        } else if (named(n, "LbAddress2")) {
            c.caption = profile.AddressLine2 + QLatin1Char(',') + profile.StateName;
        } else if (named(n, "LbState")) {
            c.caption = QStringLiteral("(Licence No. : ") + profile.CentreCode + QLatin1Char(')');
        } else if (named(n, "LbMesg")) {
            c.caption =
                passed ? c.caption + QLatin1Char(' ') + in.validTillText : QLatin1String(kKeralaFailMessage);
        } else if (named(n, "LbRej")) {
            c.visible = !passed;
        } else if ((k = rowOf(n, "LbK"))) {
            c.caption = in.kerala.k[k - 1];
        } else if ((k = rowOf(n, "LbO"))) {
            c.caption = in.kerala.opacity[k - 1];
        } else if (named(n, "LbKAvg")) {
            c.caption = average("Kavg", "#0.00");
        } else if (named(n, "LbOAvg")) {
            c.caption = average("Oavg", "#00.0");
        } else if (named(n, "txtTestdate")) {
            c.format = datePattern;
        }
    });
}

} // namespace fx::cert
