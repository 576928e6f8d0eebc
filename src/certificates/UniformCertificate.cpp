/*
 * Designs, fills and encodes a one-page test certificate that doubles as the rejection slip.
 * RptUniformCertificate places the controls, and UniformCertificate then finds them by name and
 * sets wording, limits, formats, masks and pictures from the record and the station profile. The
 * QR picture takes a separate path: UniformQrText joins chosen values into one tagged line and
 * QrImage draws it. ParseUniformQrText reverses that line, so the tag, the separators and the
 * escaping must stay the same on both sides.
 */
#include "certificates/UniformCertificate.h"

#include "certificates/TrialRows.h"
#include "platform/report/DisplayFormat.h"
#include "platform/report/LayoutBuilder.h"
#include "store/StationProfile.h"

#include <qrcodegen/QrCode.hpp>

#include <QDate>
#include <QHash>
#include <QPainter>
#include <QRegularExpression>

#include <cmath>

namespace fx::cert {

namespace {

using report::Control;
using report::Section;
using report::SectionKind;

// Backslashes must be doubled first. "a|b" becomes "a\|b"; if the bar were handled before the
// backslash, the result would be "a\\|b", which the parser reads as an escaped backslash followed
// by a field separator.
QString escaped(QString v) {
    v.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    v.replace(QLatin1Char('|'), QLatin1String("\\|"));
    v.replace(QLatin1Char('='), QLatin1String("\\="));
    return v;
}

// A stored date as ISO text; a value the store did not write as a date is kept as it is.
QString isoDate(const QString& stored) {
    // The first ten characters hold the yyyy-MM-dd part, so a time stored after it is dropped.
    // Anything that does not parse comes back whole, only trimmed.
    const QDate d = QDate::fromString(stored.left(10), Qt::ISODate);
    return d.isValid() ? d.toString(Qt::ISODate) : stored.trimmed();
}

} // namespace

// Keeps the length and replaces all but the last four characters: "AB12345" becomes "XXX2345". A
// number of four characters or fewer is returned in full.
QString MaskToLastFour(const QString& number) {
    const QString n = number.trimmed();
    if (n.size() <= 4) return n;
    return QString(n.size() - 4, QLatin1Char('X')) + n.right(4);
}

// Yields "PUC1|CN=...|VN=..." and so on, with the fields in the order listed. A result other than
// PASS keeps the VU key but leaves its value empty, matching the validity date hidden on the
// sheet. Values are escaped one by one before joining, so the separators added here are the only
// bare ones.
QString UniformQrText(const ViewerRecord& record, const StationProfile& profile) {
    const bool pass = record.result == QLatin1String("PASS");
    const std::pair<const char*, QString> fields[] = {
        {"CN", record.serial},
        {"VN", record.text(QStringLiteral("VehicleNo")).trimmed()},
        {"TD", isoDate(record.text(QStringLiteral("Testdate")))},
        {"TT", record.text(QStringLiteral("Testtime")).trimmed()},
        {"VU", pass ? isoDate(record.text(QStringLiteral("Validtill"))) : QString()},
        {"RS", record.result},
        {"K", record.text(QStringLiteral("Kavg")).trimmed()},
        {"KL", record.kLimit.trimmed()},
        {"CC", profile.CentreCode.trimmed()},
    };
    QString out = QStringLiteral("PUC1");
    for (const auto& [key, value] : fields)
        out += QLatin1Char('|') + QLatin1String(key) + QLatin1Char('=') + escaped(value);
    return out;
}

// Returns the unescaped values by key. The map is empty when the first part is not exactly "PUC1",
// when a later part has no bare "=", and also for "PUC1" alone, so a caller cannot tell these
// apart. If a key occurs twice, the later value replaces the earlier one.
QHash<QString, QString> ParseUniformQrText(const QString& text) {
    // Split at unescaped "|", then each field at its first unescaped "=".
    QStringList parts;
    QString cur;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // The backslash is kept along with the character after it, because the second pass still
        // has to tell an escaped "=" from a bare one. A lone backslash at the very end has nothing
        // to escape and is taken as an ordinary character.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            cur += c;
            cur += text.at(++i);
        } else if (c == QLatin1Char('|')) {
            parts << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    // The last field has no bar after it, so it is added here. Empty text thus gives one empty
    // part, which fails the tag test below.
    parts << cur;
    QHash<QString, QString> out;
    if (parts.isEmpty() || parts.first() != QLatin1String("PUC1")) return out;
    for (qsizetype p = 1; p < parts.size(); ++p) {
        const QString& f = parts.at(p);
        QString key, value;
        bool inValue = false;
        for (qsizetype i = 0; i < f.size(); ++i) {
            const QChar c = f.at(i);
            // Here the backslash is dropped and the next character taken literally: "CN=a\|b"
            // gives the key CN and the value "a|b". Once inside the value, a further bare "=" is
            // plain text, so "K=a=b" gives "a=b".
            if (c == QLatin1Char('\\') && i + 1 < f.size()) {
                (inValue ? value : key) += f.at(++i);
            } else if (c == QLatin1Char('=') && !inValue) {
                inValue = true;
            } else {
                (inValue ? value : key) += c;
            }
        }
        // One malformed field discards the whole result, including the fields already read.
        if (!inValue) return {};
        out.insert(key, value);
    }
    return out;
}

// Draws one square of modulePixels for each dark module, so modulePixels must be at least 1. The
// encoder picks the symbol size from the length of the text and throws when the text is too long
// for the largest symbol; nothing here catches that.
QImage QrImage(const QString& text, int modulePixels) {
    const QByteArray utf8 = text.toUtf8();
    const qrcodegen::QrCode qr =
        qrcodegen::QrCode::encodeText(utf8.constData(), qrcodegen::QrCode::Ecc::MEDIUM);
    // QR readers need a light margin of four modules on each side. A symbol of 21 modules thus
    // becomes 21 + 8 = 29 modules wide, or 116 pixels at 4 pixels a module.
    constexpr int kQuiet = 4;
    const int modules = qr.getSize() + 2 * kQuiet;
    QImage img(modules * modulePixels, modules * modulePixels, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    // An outline would make each rectangle one pixel wider and taller and let dark modules spill
    // into light neighbours.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    for (int y = 0; y < qr.getSize(); ++y)
        for (int x = 0; x < qr.getSize(); ++x)
            if (qr.getModule(x, y))
                p.drawRect((x + kQuiet) * modulePixels, (y + kQuiet) * modulePixels, modulePixels,
                           modulePixels);
    return img;
}

// Title, station lines, photo and QR code sit at fixed positions, while everything below the pairs
// hangs from the running top. Captions left blank here are written by UniformCertificate, which
// looks them up by these names.
std::unique_ptr<report::Layout> RptUniformCertificate() {
    auto l = report::newLayout(QStringLiteral("RptUniformCertificate"), QStringLiteral("Certificate"), 10);
    l->orientation = report::Orientation::Portrait;
    report::addEmptySections(*l, {SectionKind::PageHeader, SectionKind::PageFooter});
    Section& s = l->addSection(SectionKind::Detail, QStringLiteral("Uniform_Detail"), 15000);
    s.addShape(QStringLiteral("ShapeBorder"), 500, 300, 10900, 14400);
    s.addLabel(QStringLiteral("LbForm"), QStringLiteral("FORM 59 [See Rule 115(7)]"), 600, 450, 10700, 260)
        .centred();
    report::addTitle(s, QStringLiteral("LbTitle"), QString(), 600, 750, 10700, 400, 15);
    report::addTitle(s, QStringLiteral("LbStation"), QString(), 600, 1250, 10700, 320, 12);
    s.addLabel(QStringLiteral("LbAddress"), QString(), 600, 1600, 10700, 260).centred();
    s.addLabel(QStringLiteral("LbCentre"), QString(), 600, 1900, 10700, 260).centred();

    // Fuel, norms, meter and calibration date are not taken from a record column;
    // UniformCertificate writes them as captions.
    const report::Pair pairs[] = {
        {"LabelSerialno", "Certificate No. :", "txtSerialno", "Serialno"},
        {"LabelTestdate", "Date of test :", "txtTestdate", "Testdate", "dd/MM/yyyy"},
        {"LabelTestTime", "Time of test :", "txtTestTime", "Testtime"},
        {"LabelValidtill", "Valid up to :", "txtValidtill", "Validtill", "dd/MM/yyyy"},
        {"LabelVehicleNo", "Registration No. :", "txtVehicleNo", "VehicleNo"},
        {"LabelCustomername", "Owner :", "txtCustomername", "Customername"},
        {"LabelMobile", "Owner Mobile :", "txtMobile", "OwnerMobile"},
        {"LabelEngNo", "Engine No. :", "txtEngNo", "EngNo"},
        {"LabelChassisno", "Chassis No. :", "txtChassisno", "Chassisno"},
        {"Labelmake", "Make / Model :", "txtmake", "make"},
        {"LabelYrReg", "Year of Regn. :", "txtYrReg", "YrReg"},
        {"LabelFuel", "Fuel :", "txtFuel", ""},
        {"LabelNorms", "Emission norms :", "txtNorms", ""},
        {"LabelMeter", "Smoke meter :", "txtMeter", ""},
        {"LabelCalibDue", "Calibration due :", "txtCalibDue", ""},
    };
    // The blocks below follow from this value, so an added pair pushes them down. They need 300 +
    // 1500 + 500 + 1500 + 550 + 280 = 4630 down to the signature caption, and the border ends at
    // 14700, so the pairs must end by 10070.
    int top = report::addPairs(s, pairs, 2500, report::PairStyle(800, 2600, 3500, 4200, 280, 320));
    s.addImage(QStringLiteral("Image1"), 7900, 2500, 3300, 2300);
    Control& qr = s.addImage(QStringLiteral("ImageQr"), 8900, 5000, kQrTwips, kQrTwips);
    // The picture's pixel size varies with the length of the QR text, so it is scaled to the fixed
    // area, which is square to keep the modules square.
    qr.sizeMode = report::PictureSizeMode::Stretch;
    qr.borderVisible = false;

    // The measured values against the limit.
    top += 300;
    s.addShape(QStringLiteral("ShapeValues"), 700, top, 10500, 1300);
    s.addLabel(QStringLiteral("LbHeadPollutant"), QStringLiteral("Pollutant"), 900, top + 100, 3000, 280)
        .bold();
    s.addLabel(QStringLiteral("LbHeadLimit"), QStringLiteral("Permissible limit"), 4200, top + 100, 3000, 280)
        .bold();
    s.addLabel(QStringLiteral("LbHeadMeasured"), QStringLiteral("Measured value"), 7600, top + 100, 3000, 280)
        .bold();
    s.addLabel(QStringLiteral("LbKCaption"), QStringLiteral("Smoke density K (1/m)"), 900, top + 500, 3200,
               280);
    s.addLabel(QStringLiteral("LbKLimit"), QString(), 4200, top + 500, 3000, 280);
    s.addTextBox(QStringLiteral("txtKavg"), QStringLiteral("Kavg"), 7600, top + 500, 3000, 280,
                 QStringLiteral("0.00"));
    s.addLabel(QStringLiteral("LbOCaption"), QStringLiteral("Opacity (%)"), 900, top + 850, 3200, 280);
    s.addLabel(QStringLiteral("LbOLimit"), QString(), 4200, top + 850, 3000, 280);
    s.addTextBox(QStringLiteral("txtOavg"), QStringLiteral("Oavg"), 7600, top + 850, 3000, 280,
                 QStringLiteral("0.0"));
    // The box is 1300 high, which leaves a gap of 200 before the result line.
    top += 1500;
    report::addTitle(s, QStringLiteral("LbResult"), QString(), 700, top, 10500, 360, 13);
    top += 500;
    s.addLabel(QStringLiteral("LbRule"), QString(), 800, top, 10300, 600);
    top += 1500;
    s.addLabel(QStringLiteral("LabelTester"), QStringLiteral("Tested by :"), 800, top, 1600, 280);
    s.addTextBox(QStringLiteral("txtTestedBy"), QStringLiteral("TestedBy"), 2400, top, 3500, 280);
    s.addLine(QStringLiteral("LineSign"), 7600, top + 500, 3400, 0);
    s.addLabel(QStringLiteral("LabelSignature"), QStringLiteral("Signature of authorised person"), 7600,
               top + 550, 3400, 280);
    return l;
}

QString EmissionNorms(const QString& kLimit) {
    // The test was judged against its Bharat stage's K limit, which the test keeps (the Grade column
    // is an old column that holds "0").
    bool ok = false;
    // Comparing whole hundredths avoids testing a binary fraction for equality: "2.45" and "2.450"
    // both give 245. Text that is empty or not a number clears ok and ends up as "-".
    const long long hundredths = std::llround(kLimit.trimmed().toDouble(&ok) * 100.0);
    if (ok && hundredths == 245) return QStringLiteral("BSIII & before");
    if (ok && hundredths == 162) return QStringLiteral("BSIV & above");
    return QStringLiteral("-");
}

// Needs a layout from RptUniformCertificate, as every control is addressed by name. Only a result
// of exactly "PASS" gets the certificate wording, the green result line and a visible validity
// date; any other text takes the rejection branch throughout.
void UniformCertificate(report::Layout& layout, const ViewerRecord& record, const QImage& photo,
                        const StationProfile& profile) {
    const bool pass = record.result == QLatin1String("PASS");
    const QString datePattern =
        profile.DateFormat.trimmed().isEmpty() ? QStringLiteral("dd/MM/yyyy") : profile.DateFormat.trimmed();
    layout.setCaption(QStringLiteral("LbTitle"), pass ? QStringLiteral("POLLUTION UNDER CONTROL CERTIFICATE")
                                                      : QStringLiteral("REJECTION SLIP"));
    layout.setCaption(QStringLiteral("LbStation"), profile.StationName);
    layout.setCaption(QStringLiteral("LbAddress"),
                      QStringList{profile.AddressLine1.trimmed(), profile.AddressLine2.trimmed(),
                                  profile.StateName.trimmed()}
                          .filter(QRegularExpression(QStringLiteral("\\S")))
                          .join(QStringLiteral(", ")));
    layout.setCaption(QStringLiteral("LbCentre"),
                      QStringLiteral("PUC Centre Code : ") + profile.CentreCode.trimmed());
    layout.setCaption(QStringLiteral("txtFuel"), QStringLiteral("Diesel"));
    // The same trimmed text selects the norms and is printed as the limit, so the two cannot
    // disagree on the sheet.
    const QString kLimit = record.kLimit.trimmed();
    layout.setCaption(QStringLiteral("txtNorms"), EmissionNorms(kLimit));
    // The meter behind the values and its calibration in force; "-" for a test from before they were kept.
    layout.setCaption(QStringLiteral("txtMeter"),
                      record.meterIdentity.isEmpty() ? QStringLiteral("-") : record.meterIdentity);
    // The due date is optional and is read only when present. It is printed as a finished caption,
    // so the station's pattern is applied here and not through setFormat.
    layout.setCaption(QStringLiteral("txtCalibDue"),
                      record.calibrationDue ? report::formatValue(*record.calibrationDue, datePattern)
                                            : QStringLiteral("-"));
    const QString oLimit = record.text(QStringLiteral("OLIMIT")).trimmed();
    layout.setCaption(QStringLiteral("LbKLimit"), kLimit);
    layout.setCaption(QStringLiteral("LbOLimit"), oLimit);
    layout.setCaption(QStringLiteral("LbResult"), QStringLiteral("Result : ") + record.result);
    layout.setForeColor(QStringLiteral("LbResult"), pass ? QColor(0, 128, 0) : QColor(255, 0, 0));
    layout.setCaption(
        QStringLiteral("LbRule"),
        pass ? QStringLiteral("Certified that the emission of this vehicle is within the limits "
                              "prescribed under Rule 115 of the Central Motor Vehicles Rules, 1989.")
             : QStringLiteral("The emission of this vehicle exceeds the limits prescribed under Rule 115 "
                              "of the Central Motor Vehicles Rules, 1989. Get it rectified and tested "
                              "again."));
    layout.setFormat(QStringLiteral("txtTestdate"), datePattern);
    layout.setFormat(QStringLiteral("txtValidtill"), datePattern);
    // The date is hidden but not shown again on a pass, so each record needs a newly built layout.
    if (!pass) layout.setVisible(QStringLiteral("txtValidtill"), false);
    // Masks the text about to be printed and ignores the raw value; the record itself is not
    // changed. The section name below must match the one given in the design.
    const auto mask = [](const QVariant&, const QString& text) { return MaskToLastFour(text); };
    layout.setFormatter(QStringLiteral("Uniform_Detail"), QStringLiteral("txtEngNo"), mask);
    layout.setFormatter(QStringLiteral("Uniform_Detail"), QStringLiteral("txtChassisno"), mask);
    layout.setPicture(QStringLiteral("Image1"), photo);
    // Encoded from the record and not from the printed controls, so the station's date pattern and
    // the masks have no effect on it.
    layout.setPicture(QStringLiteral("ImageQr"), QrImage(UniformQrText(record, profile)));
}

} // namespace fx::cert
