#include "meter/TelegramCodec.h"

#include "meter/Telegrams.h"

#include <QLocale>

#include <limits>

namespace fx::meter {

namespace {

// Characters of the meter's telegrams; anything else in a buffer means the line garbled it.
bool allowedChar(char c) {
    return (c >= '0' && c <= '9') || c == '#' || c == kTerminator || c == 'P' || c == 'T' || c == 'S' ||
           c == 'A' || c == 'R';
}

// Positions count from 1 on the telegram text; a field past its end is shorter or empty.
QByteArrayView field(QByteArrayView t, qsizetype pos, qsizetype width) {
    const qsizetype start = pos - 1;
    if (start >= t.size()) return {};
    return t.sliced(start, std::min(width, t.size() - start));
}

// The leading digits as a number; 0 when there are none (so a missing field reads 0).
int leadingValue(QByteArrayView f) {
    int v = 0;
    for (char c : f) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
    }
    return v;
}

// A field that is there and all digits.
std::optional<int> numericField(QByteArrayView f) {
    if (f.isEmpty()) return std::nullopt;
    for (char c : f)
        if (c < '0' || c > '9') return std::nullopt;
    return leadingValue(f);
}

std::optional<int> numericText(const QString& s) {
    bool ok = false;
    const int v = s.toInt(&ok);
    if (!ok || s.isEmpty()) return std::nullopt;
    for (QChar c : s)
        if (!c.isDigit()) return std::nullopt;
    return v;
}

QString latin1(QByteArrayView v) {
    return QString::fromLatin1(v.data(), v.size());
}

void decodePT(QByteArrayView t, TrialValues& tv) {
    tv.TargetOilTemp = latin1(field(t, 3, 3));
    tv.TargetIdleRpm = latin1(field(t, 6, 4));
    tv.TargetMaxRpm = leadingValue(field(t, 10, 4));
}

// The verdict character of a TS telegram; any other character leaves the verdict as it was.
std::optional<QString> verdictOf(QByteArrayView ts) {
    if (ts.size() < 3) return std::nullopt;
    switch (ts[2]) {
    case '0':
        return QStringLiteral("PASS");
    case '1':
        return QStringLiteral("FAIL");
    case '2':
        return QStringLiteral("ABORTED");
    default:
        return std::nullopt;
    }
}

void decodeTS(QByteArrayView t, TrialValues& tv) {
    if (auto v = verdictOf(t)) tv.Result = *v;
}

QString decodeTA(QByteArrayView t, TrialValues& tv) {
    if (tv.Result == QLatin1String("ABORTED")) {
        tv.AvgOpacity = 999;
        tv.AvgK = 999;
        return QStringLiteral("TEST ABORTED");
    }
    tv.AvgOpacity = leadingValue(field(t, 3, 3)) / 10.0;
    tv.AvgK = leadingValue(field(t, 6, 3)) / 100.0;
    return summaryLine(tv);
}

} // namespace

QString shortestNumber(double v) {
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

QString summaryLine(const TrialValues& tv) {
    return tv.Result + QStringLiteral("  OPA : ") + shortestNumber(tv.AvgOpacity) +
           QStringLiteral("    K-Val : ") + shortestNumber(tv.AvgK);
}

void STORE_TRIAL_VALUE(QByteArrayView trialNo, QByteArrayView t, TrialValues& tv) {
    const int i = leadingValue(trialNo) - 1;
    if (i < 0 || i >= TrialValues::kTrials) return;
    // The fields are whole tenths and hundredths, so dividing gives the value at the stored precision.
    if (auto v = numericField(field(t, 5, 3))) tv.Opacity[i] = *v / 10.0;
    if (auto v = numericField(field(t, 8, 3))) tv.KValue[i] = *v / 100.0;
    if (auto v = numericField(field(t, 11, 4))) tv.IdleRpm[i] = static_cast<int16_t>(*v);
    if (auto v = numericField(field(t, 15, 4))) tv.MaxRpm[i] = static_cast<int16_t>(*v);
    if (auto v = numericField(field(t, 19, 2))) tv.FlushTime[i] = *v / 10.0;
    if (t.size() >= 22) {
        if (auto v = numericField(field(t, 21, 3))) tv.OilTemp[i] = *v;
    } else if (auto v = numericText(tv.TargetOilTemp)) {
        // No oil field: the target of the block stands in. Without a usable target (no PT before the
        // trial) the element stays as it was.
        tv.OilTemp[i] = *v;
    }
}

namespace {

// Calls fn(telegram text, code) for each telegram of the text, cut at every "#" after the first character;
// returns where the last piece began.
template <typename Fn> qsizetype forEachTelegram(QByteArrayView all, Fn&& fn) {
    qsizetype pos = 0;
    while (all.size() - pos > 1) {
        const qsizetype next = all.indexOf('#', pos + 1);
        const QByteArrayView piece = all.sliced(pos, (next < 0 ? all.size() : next) - pos);
        QByteArrayView tel = piece.sliced(1);
        if (tel.endsWith(kTerminator)) tel.chop(1);
        fn(tel, tel.first(std::min<qsizetype>(2, tel.size())));
        pos = next < 0 ? all.size() : next;
    }
    return pos;
}

// Every TA of the block carries both averages in full. Judging a block whose averages did not arrive
// would pass a vehicle on an average K of 0, so such a buffer is rejected like a garbled one. A TA is read
// with the verdict before it, and an aborted test's TA is not read at all, so it may be short.
bool averagesComplete(QByteArrayView all, const QString& resultBefore) {
    QString result = resultBefore;
    bool complete = true;
    forEachTelegram(all, [&](QByteArrayView tel, QByteArrayView code) {
        if (code == "TS") {
            if (auto v = verdictOf(tel)) result = *v;
        } else if (code == "TA" && result != QLatin1String("ABORTED")) {
            const QByteArrayView averages = field(tel, 3, 6);
            if (averages.size() < 6 || !numericField(averages)) complete = false;
        }
    });
    return complete;
}

// A rejected buffer: "QRD" up to five times, then the error box; nothing of it is decoded.
DecodeOutcome reject(ReceiveState& state) {
    DecodeOutcome out;
    if (state.FormatErrorCount < std::numeric_limits<int16_t>::max()) ++state.FormatErrorCount;
    if (state.FormatErrorCount > kMaxResendRequests)
        out.errorMessage = QStringLiteral("Data Format Error\n\n") + QString::fromLatin1(state.receiveText);
    else
        out.sendResendRequest = true;
    state.receiveText.clear();
    return out;
}

} // namespace

DecodeOutcome rejectBuffer(ReceiveState& state) {
    return reject(state);
}

DecodeOutcome SEPERATE_DATA(ReceiveState& state, TrialValues& tv) {
    DecodeOutcome out;
    QByteArray& text = state.receiveText;

    for (qsizetype k = 0; k + 1 < text.size(); ++k)
        if (!allowedChar(text[k])) return reject(state);
    if (!averagesComplete(text, tv.Result)) return reject(state);

    QByteArrayView tel;
    const qsizetype pos = forEachTelegram(text, [&](QByteArrayView t, QByteArrayView code) {
        tel = t;
        if (code == "PT") {
            decodePT(tel, tv);
        } else if (code == "TS") {
            decodeTS(tel, tv);
        } else if (code == "TA") {
            out.summary = decodeTA(tel, tv);
        } else if (code == "TR") {
            const QByteArrayView trialNo = field(tel, 3, 2);
            if (tv.RecCount == -1) tv.RecCount = static_cast<int16_t>(10 - leadingValue(trialNo));
            STORE_TRIAL_VALUE(trialNo, tel, tv);
        }
    });
    state.telegram = tel.toByteArray();
    state.code = tel.first(std::min<qsizetype>(2, tel.size())).toByteArray();
    text = text.mid(pos);
    out.decoded = true;
    return out;
}

bool holdsResultCodes(QByteArrayView text) {
    return text.contains("PT") && text.contains("TS") && text.contains("TA") && text.contains("TR");
}

bool blockComplete(QByteArrayView text) {
    const qsizetype last = text.lastIndexOf("#TR01");
    return last >= 0 && text.indexOf(kTerminator, last) >= 0;
}

bool blockIncomplete(QByteArrayView text) {
    return text.contains("#PT") && !blockComplete(text);
}

} // namespace fx::meter
