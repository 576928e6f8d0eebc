/*
 * Builds the Kerala certificate, with its headings, vehicle data, five trials, photo and wording,
 * and fills it for one record. RptKerala_Preprinted lays out the controls, and
 * FillKeralaPreprinted then visits each by name to set station lines, readings, photo and verdict.
 * The vehicle data are bound boxes that take their values from the layout's rows, while trial and
 * average labels get their text from the inputs. Filling reads places and wording left by the
 * design, so it needs a freshly built layout.
 */
#include "certificates/RptKerala_Preprinted.h"

#include "platform/report/DisplayFormat.h"
#include "platform/report/LayoutBuilder.h"
#include "store/StationProfile.h"

namespace fx::cert {

namespace {

using report::Control;
using report::named;
using report::Section;
using report::SectionKind;

// The text area runs from 1000 to 1000 + 9900 = 10900, in twips like the paper width. The photo
// may reach beyond it, since its limit comes from the paper's edge.
constexpr int kPageLeft = 1000;
constexpr int kPageWidth = 9900;
constexpr int kPaperWidth = 11906; // A4 portrait
// Also the lower limit for the photo when the sheet is filled: moving the message up leaves the
// photo less room.
constexpr int kMessageTop = 5200;  // the certificate's wording, below the photo
constexpr int kLine = 330;
constexpr int kTableTop = 3100;
constexpr int kRowHeight = 300;

// Each line spans the full text area and is centred in it, so a longer or shorter name needs no
// new position. The last line ends at 2460, inside the section's 2600.
void addHeader(report::Layout& l) {
    Section& s = l.addSection(SectionKind::ReportHeader, QStringLiteral("ReportHeader"), 2600);
    s.addLabel(QStringLiteral("Label1"), QStringLiteral("POLLUTION UNDER CONTROL CERTIFICATE"), kPageLeft,
               300, kPageWidth, 400)
        .centred()
        .oneLine()
        .sized(14, true);
    s.addLabel(QStringLiteral("Label2"), QStringLiteral("Under Rule 115(7) of CMV Rules 1989"), kPageLeft,
               750, kPageWidth, 300)
        .centred()
        .oneLine();
    s.addLabel(QStringLiteral("LbCenterName"), QString(), kPageLeft, 1150, kPageWidth, 340)
        .centred()
        .oneLine()
        .sized(12, true);
    s.addLabel(QStringLiteral("LbAddress1"), QString(), kPageLeft, 1520, kPageWidth, 300).centred().oneLine();
    s.addLabel(QStringLiteral("LbAddress2"), QString(), kPageLeft, 1840, kPageWidth, 300).centred().oneLine();
    s.addLabel(QStringLiteral("LbState"), QString(), kPageLeft, 2160, kPageWidth, 300).centred().oneLine();
}

void addDetail(report::Layout& l) {
    Section& s = l.addSection(SectionKind::Detail, QStringLiteral("Detail"), 9000);
    // Two columns of caption and bound value.
    const report::Pair left[] = {
        {"Label3", "Registration No.", "txtVehicleno", "VehicleNo"},
        {"Label4", "Date of Testing", "txtTestdate", "Testdate", "dd/MM/yyyy"},
        {"Label5", "Engine No.", "txtEngineno", "EngNo"},
        {"Label6", "Make", "txtVehicleMake", "make"},
        {"Label7", "Class of vehicle", "txtvehicletype", "vehicletype"},
    };
    const report::Pair right[] = {
        {"Label8", "Serial No.", "txtSerialno", "Serialno"},
        {"Label9", "Time", "txtTesttime", "Testtime", "hh:mm:ss AM/PM"},
        {"Label10", "Year of manufacture", "txtRegYr", "YrReg"},
        {"Label11", "Speedometer Reading", "txtKmsRun", "kmscovered"},
        {"Label12", "Fuel", "Label13", nullptr},
    };
    // The left values end at 3300 + 2600 = 5900, before the right captions at 6200, and the right
    // values end at 8600 + 2300 = 10900, the edge of the text area.
    report::PairStyle leftStyle(kPageLeft, 2200, kPageLeft + 2300, 2600, kLine, kLine);
    report::PairStyle rightStyle(6200, 2300, 8600, 2300, kLine, kLine);
    for (report::PairStyle* st : {&leftStyle, &rightStyle}) {
        st->oneLine = true;
        // Used by the pair without a field, which is the fuel on the right; the left column has
        // none, so setting it there changes nothing.
        st->fixedText = QStringLiteral("Diesel");
    }
    report::addPairs(s, left, 200, leftStyle);
    report::addPairs(s, right, 200, rightStyle);

    // The last five trials and their mean.
    s.addLabel(QStringLiteral("Label14"), QStringLiteral("Test Results"), kPageLeft, 2300, 3000, kLine)
        .bold();
    // The long caption shrinks to its column rather than running into the next.
    s.addLabel(QStringLiteral("Label15"), QStringLiteral("Light Absorption Co-efficient(k)"), 2000, 2700,
               3100, kLine)
        .oneLine()
        .fitCaption = true;
    s.addLabel(QStringLiteral("Label16"), QStringLiteral("Hartridge Units(HSU)"), 5200, 2700, 2100, kLine)
        .oneLine();
    // Five is fixed here, in the mean's position and in the two numberedRow tests of the filling
    // code; all of these must change together. Row 3, for example, stands at 3100 + 2 × 300 =
    // 3700.
    for (int k = 1; k <= 5; ++k) {
        const QString n = QString::number(k);
        const int rowTop = kTableTop + (k - 1) * kRowHeight;
        s.addLabel(QStringLiteral("LbTrial") + n, QStringLiteral("K") + n, kPageLeft, rowTop, 900, kRowHeight)
            .oneLine();
        // The names LbK1 to LbK5 and LbO1 to LbO5 are how the filling code finds these labels; the
        // number at the end selects the trial.
        s.addLabel(QStringLiteral("LbK") + n, QString(), 2000, rowTop, 3100, kRowHeight).oneLine();
        s.addLabel(QStringLiteral("LbO") + n, QString(), 5200, rowTop, 2000, kRowHeight).oneLine();
    }
    // The mean follows the fifth row at 3100 + 1500 = 4600 and ends at 4900, 300 above the
    // message.
    const int meanTop = kTableTop + 5 * kRowHeight;
    s.addLabel(QStringLiteral("LbMean"), QStringLiteral("Mean"), kPageLeft, meanTop, 900, kRowHeight)
        .oneLine()
        .bold();
    s.addLabel(QStringLiteral("LbKAvg"), QString(), 2000, meanTop, 3100, kRowHeight).oneLine().bold();
    s.addLabel(QStringLiteral("LbOAvg"), QString(), 5200, meanTop, 2000, kRowHeight).oneLine().bold();

    // The size is provisional and is replaced from the station's setting, but the corner at 7400,
    // 2300 stays and is what the available room is measured from.
    Control& photo = s.addImage(QStringLiteral("Image1"), 7400, 2300, 4300, 2500);
    photo.borderVisible = false;

    // Starts with the pass wording, which the filling code extends or replaces.
    s.addLabel(QStringLiteral("LbMesg"), QLatin1String(kKeralaPassMessage), kPageLeft, kMessageTop,
               kPageWidth, 900);
    Control& rej =
        s.addLabel(QStringLiteral("LbRej"), QStringLiteral("REJECTED"), kPageLeft, 6200, 3000, 400).oneLine();
    rej.sized(14, true);
    // Hidden by design, so the word shows only once the filling code finds that the record did not
    // pass.
    rej.visible = false;
    s.addLabel(QStringLiteral("Label17"), QStringLiteral("(seal)"), kPageLeft, 7900, 2000, kLine).oneLine();
    s.addLabel(QStringLiteral("Label18"), QStringLiteral("(Signature)"), 7300, 7600, 3600, kLine).oneLine();
    s.addLabel(QStringLiteral("Label19"), QStringLiteral("(Name of Authorised signatory)"), 7300, 7930, 3600,
               kLine)
        .oneLine();
}

} // namespace

std::unique_ptr<report::Layout> RptKerala_Preprinted() {
    auto l = report::newLayout(QStringLiteral("RptKerala_Preprinted"), QStringLiteral("Certificate"), 10);
    addHeader(*l);
    report::addEmptySections(*l,
                             {SectionKind::PageHeader, SectionKind::PageFooter, SectionKind::ReportFooter});
    addDetail(*l);
    return l;
}

void FillKeralaPreprinted(report::Layout& layout, const SheetInputs& in, const StationProfile& profile,
                          const PositionRow& pass) {
    // The result is compared in capitals, so "Pass" counts as passed; anything else, including an
    // empty result, is treated as rejected.
    const bool passed = in.record.result.toUpper() == QLatin1String("PASS");
    const QString datePattern =
        profile.DateFormat.trimmed().isEmpty() ? QStringLiteral("dd/MM/yyyy") : profile.DateFormat.trimmed();
    // Takes the stored average of the record by column name. A row without that column gives an
    // empty value to the formatter instead of a lookup of a missing column.
    const auto average = [&in](const char* column, const char* format) {
        return report::formatValue(in.record.row.has(QLatin1String(column))
                                       ? in.record.row.value(QLatin1String(column))
                                       : QVariant(),
                                   QLatin1String(format));
    };
    report::NameMatcher is(layout);
    layout.forEachControl([&](Section&, Control& c) {
        const QString& n = c.name;
        int k = 0;
        if (is(n, "Image1")) {
            // As large as the station set it, but never past the printable area at the paper's right nor
            // onto the message below: a larger photo is scaled down, keeping its shape.
            const QSize set = pass.photoTwips();
            // The room is what lies right of and below the photo's corner: the height is 5200 - 80
            // - 2300 = 2820, where the 80 keeps a gap above the message.
            const QSize room(kPaperWidth - report::kPrintableMarginTwips - c.left, kMessageTop - 80 - c.top);
            // The size is tested first because scaled() would also enlarge a small photo to fill
            // the room. If either side is too big, both shrink by one factor: when the height is
            // the tighter limit, 5640 becomes 2820 and the width is halved too.
            const QSize fitted = set.width() > room.width() || set.height() > room.height()
                                     ? set.scaled(room, Qt::KeepAspectRatio)
                                     : set;
            c.width = fitted.width();
            c.height = fitted.height();
            c.picture = in.photo;
            // On a rejection the photo is set and sized but not shown.
            c.visible = passed;
        } else if (is(n, "LbCenterName")) {
            c.caption = profile.StationName;
        } else if (is(n, "LbAddress1")) {
            c.caption = profile.AddressLine1;
        } else if (is(n, "LbAddress2")) {
            // The state shares the second address line here, which leaves the LbState label free
            // for the licence number.
            c.caption = profile.AddressLine2 + QLatin1Char(',') + profile.StateName;
        } else if (is(n, "LbState")) {
            c.caption = QStringLiteral("(Licence No. : ") + profile.CentreCode + QLatin1Char(')');
        } else if (is(n, "LbMesg")) {
            // A pass adds the validity text to the wording already in the label, so filling the
            // same layout twice would print it twice. A rejection replaces the wording and gives
            // no validity.
            c.caption =
                passed ? c.caption + QLatin1Char(' ') + in.validTillText : QLatin1String(kKeralaFailMessage);
        } else if (is(n, "LbRej")) {
            c.visible = !passed;
        } else if ((k = report::numberedRow(n, {"LbK"}, 5))) {
            c.caption = in.kerala.k[k - 1];
        } else if ((k = report::numberedRow(n, {"LbO"}, 5))) {
            c.caption = in.kerala.opacity[k - 1];
        } else if (is(n, "LbKAvg")) {
            c.caption = average("Kavg", "#0.00");
        } else if (is(n, "LbOAvg")) {
            c.caption = average("Oavg", "#00.0");
        } else if (is(n, "txtTestdate")) {
            // Only the pattern changes; the value still comes from the bound Testdate column.
            c.format = datePattern;
        }
    });
    // Comes after the walk, once the names have been tried against the layout's controls.
    is.check();
}

} // namespace fx::cert
