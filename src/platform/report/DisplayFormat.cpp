/*
 * Turns a value into printed text by a display format. formatValue() decides from the format alone
 * whether it describes a number or a date, then tries to read the value that way. Numbers are
 * built digit by digit from the placeholders, while dates and times go through qtDatePattern() and
 * Qt's C locale. A value that cannot be read as the format wants comes out as its plain text.
 */
#include "platform/report/DisplayFormat.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

#include <cmath>

namespace fx::report {

namespace {

// A number format has at least one 0 or # and no letters at all; a single letter sends the format
// to the date branch.
bool isNumberFormat(const QString& f) {
    bool digit = false;
    for (QChar c : f) {
        if (c == u'0' || c == u'#')
            digit = true;
        else if (c.isLetter())
            return false;
    }
    return digit;
}

// Needs a format that passed isNumberFormat(), so that a placeholder is found. Text before the
// first and after the last one is copied as it is: "(#,##0.00)" has prefix "(", suffix ")" and
// pattern "#,##0.00".
QString formatNumber(double v, const QString& f) {
    const qsizetype first = f.indexOf(QRegularExpression(QStringLiteral("[#0.,]")));
    qsizetype last = first;
    for (qsizetype i = first; i < f.size(); ++i)
        if (QStringLiteral("#0.,").contains(f[i])) last = i;
    const QString prefix = f.left(first), suffix = f.mid(last + 1);
    const QString pattern = f.mid(first, last - first + 1);
    const qsizetype dot = pattern.indexOf(u'.');
    const QString intPart = dot < 0 ? pattern : pattern.left(dot);
    const QString decPart = dot < 0 ? QString() : pattern.mid(dot + 1);
    const int minInt = int(intPart.count(u'0'));
    const int maxDec = int(decPart.count(u'0') + decPart.count(u'#'));
    const int minDec = int(decPart.count(u'0'));
    const bool grouping = intPart.contains(u',');

    // Halves round away from zero, as the stored certificates were always printed (5.25 → "5.3", not the
    // round-half-even "5.2" of printf); the nudge keeps decimal halves such as 2.675 from falling short.
    const double scale = std::pow(10.0, maxDec);
    // Works on the magnitude; the sign is added at the end.
    const double rounded = std::round(std::fabs(v) * scale + 1e-7) / scale;
    QString digits = QString::number(rounded, 'f', maxDec);
    // Optional decimals ('#') drop their trailing zeros.
    if (maxDec > minDec) {
        // With "0.0#", 1.50 becomes 1.5 and 1.00 becomes 1.0. The test around this loop matters:
        // without decimals there is no point to stop at, and 10 would lose its own zero.
        while (digits.endsWith(u'0') && digits.size() - digits.indexOf(u'.') - 1 > minDec)
            digits.chop(1);
        if (digits.endsWith(u'.')) digits.chop(1);
    }
    const qsizetype p = digits.indexOf(u'.');
    QString whole = p < 0 ? digits : digits.left(p);
    const QString frac = p < 0 ? QString() : digits.mid(p);
    // "#.00" prints 0.5 as ".50", and "#" prints 0 as no digits.
    if (whole == u"0" && minInt == 0) whole.clear();
    while (whole.size() < minInt)
        whole.prepend(u'0');
    // Commas go in from the right, after the padding, so "0,000" prints 12 as "0,012".
    if (grouping)
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, u',');
    // The sign depends on the digits left after rounding: -0.004 in "0.00" prints "0.00", not
    // "-0.00".
    const bool negative = v < 0 && (whole + frac).contains(QRegularExpression(QStringLiteral("[1-9]")));
    return prefix + (negative ? QStringLiteral("-") : QString()) + whole + frac + suffix;
}

// Numeric types convert directly; anything else must read as a number in its trimmed text, so
// "12.5" passes and "*****" or an empty text does not.
bool toNumber(const QVariant& v, double* out) {
    bool ok = false;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        *out = v.toDouble();
        return true;
    default:
        *out = v.toString().trimmed().toDouble(&ok);
        return ok;
    }
}

// The date, time or both a value holds; false when it holds neither.
bool toDateTime(const QVariant& v, QDate* d, QTime* t) {
    // A part the value lacks is left untouched, so the caller can tell a date or time alone by the
    // other being invalid.
    switch (v.typeId()) {
    case QMetaType::QDate:
        *d = v.toDate();
        return d->isValid();
    case QMetaType::QTime:
        *t = v.toTime();
        return t->isValid();
    case QMetaType::QDateTime:
        *d = v.toDateTime().date();
        *t = v.toDateTime().time();
        return d->isValid();
    default:
        break;
    }
    const QString s = v.toString().trimmed();
    // "2024-03-05 14:30:00" gives its date from the first ten characters and its time from the
    // eight after the separator. A time that does not parse still leaves a usable date.
    if (s.size() >= 10 && s[4] == u'-' && s[7] == u'-') {
        *d = QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
        if (!d->isValid()) return false;
        if (s.size() >= 19) *t = QTime::fromString(s.mid(11, 8), QStringLiteral("HH:mm:ss"));
        return true;
    }
    if (s.size() >= 5 && s[2] == u':') {
        *t = QTime::fromString(s, s.size() >= 8 ? QStringLiteral("HH:mm:ss") : QStringLiteral("HH:mm"));
        return t->isValid();
    }
    return false;
}

} // namespace

QString qtDatePattern(const QString& format) {
    static const QString kLetters = QStringLiteral("dMyhHmsz");
    QString f = format;
    f.replace(QStringLiteral("YYYY"), QStringLiteral("yyyy"))
        .replace(QStringLiteral("YY"), QStringLiteral("yy"));
    f.replace(QStringLiteral("AM/PM"), QStringLiteral("AP"))
        .replace(QStringLiteral("am/pm"), QStringLiteral("ap"));
    QString out;
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty()) out += u'\'' + literal + u'\'';
        literal.clear();
    };
    for (qsizetype i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        const bool ap = (c == u'A' && f.mid(i, 2) == u"AP") || (c == u'a' && f.mid(i, 2) == u"ap");
        if (ap) {
            flush();
            out += f.mid(i, 2);
            ++i;
        } else if (c.isLetter() && !kLetters.contains(c)) {
            // Other letters are gathered and quoted as one run, since Qt would read some as codes
            // (t is the time zone) and two quotes meeting between separately quoted letters as a
            // quote character. "yyyy-MM-ddTHH:mm" becomes "yyyy-MM-dd'T'HH:mm".
            literal += c;
        } else if (c == u'\'') {
            literal += QStringLiteral("''");
        } else {
            flush();
            out += c;
        }
    }
    flush();
    return out;
}

QString formatValue(const QVariant& value, const QString& format) {
    if (!value.isValid() || value.isNull()) return {};
    if (format.isEmpty()) return value.toString();
    if (isNumberFormat(format)) {
        double v = 0;
        return toNumber(value, &v) ? formatNumber(v, format) : value.toString();
    }
    QDate d;
    QTime t;
    if (!toDateTime(value, &d, &t)) return value.toString();
    const QLocale c = QLocale::c();
    const QString pattern = qtDatePattern(format);
    // QDateTime needs both parts to be valid, so a time alone borrows a fixed date and a date
    // alone gets midnight. The filler shows if the pattern asks for the part that is missing.
    if (!d.isValid()) d = QDate(2000, 1, 1);
    if (!t.isValid()) t = QTime(0, 0);
    return c.toString(QDateTime(d, t), pattern);
}

} // namespace fx::report
