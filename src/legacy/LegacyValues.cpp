#include "legacy/LegacyValues.h"

#include <QDate>

#include <charconv>
#include <cmath>

namespace fx::legacy {

namespace {

const QDate kDayZero(1899, 12, 30);
constexpr double kFirstDay = -657434.0; // 1 January 100
constexpr double kLastDay = 2958466.0;  // the day after 31 December 9999

// A Single's value as its shortest decimal, so 35.2 stays 35.2 and not 35.200000762939453.
double singleValue(double stored) {
    const float f = float(stored);
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, f);
    double out = stored;
    std::from_chars(buf, r.ptr, out);
    return out;
}

quint16 be16(const QByteArray& b, qsizetype i) {
    return quint16(uchar(b[i]) << 8 | uchar(b[i + 1]));
}

// The end (one past FF D9) of the JPEG starting at `start`, walking its segments and scans; -1 when the
// bytes there are no whole JPEG.
qsizetype jpegEnd(const QByteArray& b, qsizetype start) {
    const qsizetype n = b.size();
    qsizetype i = start + 2;
    while (i + 1 < n) {
        if (uchar(b[i]) != 0xFF) return -1;
        const uchar m = uchar(b[i + 1]);
        if (m == 0xFF) { // fill byte
            ++i;
            continue;
        }
        if (m == 0xD9) return i + 2;
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) { // markers without a length
            i += 2;
            continue;
        }
        if (i + 3 >= n) return -1;
        i += 2 + be16(b, i + 2);
        if (m != 0xDA) continue;
        // Entropy-coded data up to the next marker that is not a stuffed byte or a restart.
        while (i + 1 < n) {
            if (uchar(b[i]) == 0xFF) {
                const uchar next = uchar(b[i + 1]);
                if (next != 0x00 && !(next >= 0xD0 && next <= 0xD7) && next != 0xFF) break;
                i += next == 0xFF ? 1 : 2;
            } else {
                ++i;
            }
        }
    }
    return -1;
}

} // namespace

QString sqlTypeOf(jet::Type t) {
    using T = jet::Type;
    switch (t) {
    case T::Boolean:
    case T::Byte:
    case T::Integer:
    case T::LongInteger:
        return QStringLiteral("INTEGER");
    case T::Currency:
    case T::Single:
    case T::Double:
        return QStringLiteral("REAL");
    case T::Decimal:
        return QStringLiteral("NUMERIC"); // whole numbers stay whole, beyond a double's digits
    case T::DateTime:
    case T::Text:
    case T::Memo:
    case T::ReplicationId:
        return QStringLiteral("TEXT");
    case T::Binary:
    case T::OleObject:
        return QStringLiteral("BLOB");
    case T::Other:
        break;
    }
    return {};
}

std::optional<QString> jetDateText(double days) {
    if (!std::isfinite(days) || days < kFirstDay || days >= kLastDay) return std::nullopt;
    // The whole part counts days (negative before day 0); the fraction is the time of that day either way.
    const double whole = std::trunc(days);
    qint64 day = qint64(whole);
    qint64 secs = std::llround(std::fabs(days - whole) * 86400.0);
    if (secs >= 86400) {
        secs -= 86400;
        ++day;
    }
    // Written out by hand: an import writes a date for every test, and QString::arg and QDate::toString
    // took a third of its time.
    char buf[20];
    char* p = buf;
    const auto two = [&p](qint64 v) {
        *p++ = char('0' + v / 10);
        *p++ = char('0' + v % 10);
    };
    if (day != 0) {
        int y = 0, m = 0, d = 0;
        kDayZero.addDays(day).getDate(&y, &m, &d);
        two(y / 100);
        two(y % 100);
        *p++ = '-';
        two(m);
        *p++ = '-';
        two(d);
        if (secs == 0) return QString::fromLatin1(buf, p - buf);
        *p++ = ' ';
    }
    two(secs / 3600);
    *p++ = ':';
    two(secs / 60 % 60);
    *p++ = ':';
    two(secs % 60);
    return QString::fromLatin1(buf, p - buf);
}

QByteArray photoBytes(const QByteArray& stored, bool* isJpeg) {
    static const QByteArray soi("\xFF\xD8\xFF", 3);
    *isJpeg = true;
    if (stored.startsWith(soi)) return stored;
    // An OLE object (it starts with the signature 15 1C) carries the file somewhere inside, with headers
    // before it and presentation data after it.
    if (stored.size() > 2 && uchar(stored[0]) == 0x15 && uchar(stored[1]) == 0x1C) {
        for (qsizetype s = stored.indexOf(soi); s >= 0; s = stored.indexOf(soi, s + 1)) {
            const qsizetype end = jpegEnd(stored, s);
            if (end > s) return stored.mid(s, end - s);
        }
    }
    *isJpeg = false;
    return stored;
}

Converted convert(const jet::Column& column, jet::Cell&& cell) {
    using T = jet::Type;
    if (!cell.error.isEmpty()) {
        if (cell.value.isNull())
            return {{}, QStringLiteral("could not be read (%1); left empty").arg(cell.error)};
        return {std::move(cell.value),
                QStringLiteral("could not be read whole (%1); what was read is kept").arg(cell.error)};
    }
    QVariant& v = cell.value;
    if (v.isNull()) return {};
    // A value that already has the type its column is written with is moved, not converted: a copy of a
    // hundred thousand rows makes these calls for every value.
    const auto as = [&v](QMetaType::Type type) { return v.typeId() == type; };
    switch (column.type) {
    case T::Boolean:
        return {qint64(v.toBool() ? 1 : 0), {}};
    case T::Byte:
    case T::Integer:
    case T::LongInteger:
        if (as(QMetaType::LongLong)) return {std::move(v), {}};
        return {v.toLongLong(), {}};
    case T::Single:
        return {singleValue(v.toDouble()), {}};
    case T::Currency:
    case T::Double:
        if (as(QMetaType::Double)) return {std::move(v), {}};
        return {v.toDouble(), {}};
    case T::DateTime: {
        const double days = v.toDouble();
        if (const auto text = jetDateText(days)) return {*text, {}};
        return {days, QStringLiteral("not a date (day number %1); kept as the number").arg(days, 0, 'g', 17)};
    }
    case T::Decimal: {
        const QString digits = v.toString();
        bool ok = false;
        if (column.scale == 0) {
            const qint64 i = digits.toLongLong(&ok);
            if (ok) return {i, {}};
        }
        const double d = digits.toDouble(&ok);
        if (ok) return {d, {}};
        return {digits, QStringLiteral("not a number (%1); kept as text").arg(digits)};
    }
    case T::Text:
    case T::Memo:
    case T::ReplicationId:
        if (as(QMetaType::QString)) return {std::move(v), {}};
        return {v.toString(), {}};
    case T::Binary:
        if (as(QMetaType::QByteArray)) return {std::move(v), {}};
        return {v.toByteArray(), {}};
    case T::OleObject: {
        bool jpeg = false;
        QByteArray bytes = photoBytes(v.toByteArray(), &jpeg);
        if (jpeg || bytes.isEmpty()) return {bytes, {}};
        return {bytes, QStringLiteral("holds no JPEG picture; kept as stored")};
    }
    case T::Other:
        break;
    }
    return {std::move(v), QStringLiteral("of a type this program does not know; kept as read")};
}

Converted convert(const jet::Column& column, const jet::Cell& cell) {
    jet::Cell copy = cell;
    return convert(column, std::move(copy));
}

} // namespace fx::legacy
