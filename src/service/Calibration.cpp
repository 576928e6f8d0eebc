/*
 * Cuts the calibration values and the model name out of raw text from the meter. Both functions
 * search for their marker, so other bytes may stand before it.
 */
#include "service/Calibration.h"

namespace fx::service {

namespace {

std::optional<QString> tenths(const QByteArray& field) {
    if (field.size() != 3) return std::nullopt;
    for (char c : field)
        if (c < '0' || c > '9') return std::nullopt;
    // "045" becomes 45, then 45 / 10 and 45 % 10 give "04.5"; the padding keeps two digits before
    // the point.
    const int v = field.toInt();
    return QStringLiteral("%1.%2").arg(v / 10, 2, 10, QLatin1Char('0')).arg(v % 10);
}

} // namespace

std::optional<CalibrationValues> ParseCalibrationReply(const QByteArray& text) {
    const qsizetype at = text.indexOf("#CR");
    if (at < 0) return std::nullopt;
    // "#CR", four fields of three digits, the terminator.
    const QByteArray body = text.mid(at + 3, 12);
    // mid() past the end gives a short or empty field, which tenths() refuses by its size, so a
    // cut-off reply yields nothing.
    const auto f1 = tenths(body.mid(0, 3)), f2 = tenths(body.mid(3, 3)), f3 = tenths(body.mid(6, 3)),
               f4 = tenths(body.mid(9, 3));
    if (!f1 || !f2 || !f3 || !f4) return std::nullopt;
    return CalibrationValues{*f1, *f2, *f3, *f4};
}

QString MeterModelIn(const QByteArray& text) {
    const qsizetype at = text.indexOf("#MN");
    if (at < 0) return {};
    const qsizetype end = text.indexOf(char(26), at + 3);
    if (end < 0) return {}; // the reply has not arrived whole
    return QString::fromLatin1(text.mid(at + 3, end - at - 3)).trimmed();
}

} // namespace fx::service
