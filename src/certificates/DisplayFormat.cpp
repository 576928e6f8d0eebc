/*
 * Turns stored values into the text shown on certificates, numbers by a digit pattern and dates by
 * the station's pattern, and reads the leading number of a text. Values that do not parse come
 * back as their own text, and nulls as an empty one.
 */
#include "certificates/DisplayFormat.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace fx::cert {

QString formatNumber(const QVariant& value, const QString& pattern) {
    if (value.isNull()) return {};
    bool ok = false;
    const QString text = value.toString().trimmed();
    const double v = text.toDouble(&ok);
    if (!ok) return value.toString();

    const int point = pattern.indexOf(QLatin1Char('.'));
    const QString whole = point < 0 ? pattern : pattern.left(point);
    const QString frac = point < 0 ? QString() : pattern.mid(point + 1);
    const int minWhole = int(whole.count(QLatin1Char('0')));
    // Both 0 and # count as fixed decimals, so "#0.0#" shows 1.5 as "1.50".
    const int decimals = int(frac.count(QLatin1Char('0')) + frac.count(QLatin1Char('#')));

    // Round half away from zero, as the old formatter did, before the digits are laid out.
    const double scale = std::pow(10.0, decimals);
    // The 1e-9 lifts products that binary storage leaves just under a half: 1.005 * 100 is
    // 100.49999999999999, which now rounds to 101 and shows 1.01.
    const double rounded = std::round(std::fabs(v) * scale + 1e-9) / scale;
    QString digits = QString::number(rounded, 'f', decimals);
    int wholeLen = decimals > 0 ? int(digits.indexOf(QLatin1Char('.'))) : int(digits.size());
    if (minWhole == 0 && wholeLen == 1 && digits.startsWith(QLatin1Char('0')) && decimals > 0) {
        digits.remove(0, 1);  // "#.00" shows ".25"
        wholeLen = 0;
    }
    if (wholeLen < minWhole) digits.prepend(QString(minWhole - wholeLen, QLatin1Char('0')));
    // The sign follows the rounded value: -0.04 with one decimal shows "0.0", not "-0.0".
    const bool negative = v < 0 && rounded != 0.0;
    return negative ? QLatin1Char('-') + digits : digits;
}

QString qtDatePattern(const QString& stationPattern) {
    QString p = stationPattern.trimmed();
    if (p.isEmpty()) return QStringLiteral("dd/MM/yyyy");
    // The station's patterns write years in capitals and days in either case; Qt wants lower case for both.
    p.replace(QLatin1Char('Y'), QLatin1Char('y'));
    p.replace(QLatin1Char('D'), QLatin1Char('d'));
    // M stays a capital, since Qt reads a lower-case m as minutes.
    return p;
}

QString formatDate(const QVariant& value, const QString& stationPattern) {
    if (value.isNull()) return {};
    QDate d = value.typeId() == QMetaType::QDate ? value.toDate() : QDate();
    if (!d.isValid()) {
        const QString t = value.toString().trimmed();
        d = QDate::fromString(t.left(10), Qt::ISODate);
        if (!d.isValid() || (t.size() > 10 && t.at(10) != QLatin1Char(' ') && t.at(10) != QLatin1Char('T')))
            return value.toString();
    }
    // The C locale keeps month names English whatever the desktop's language.
    return QLocale::c().toString(d, qtDatePattern(stationPattern));
}

double leadingNumber(const QString& text) {
    // Anchored at the start: "12.5 kg" gives 12.5, ".5" gives 0.5 and "abc" gives 0.
    static const QRegularExpression re(QStringLiteral(R"(^\s*([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?))"));
    const auto m = re.match(text);
    return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

}  // namespace fx::cert
