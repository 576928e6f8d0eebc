/*
 * Plays the meter's side of the dialogue: CommandSplitter cuts the incoming bytes into commands,
 * and MeterModel answers each with framed telegrams. A test block is built from generated trials
 * and kept, so that a repeated read returns the same result. Options make it stay silent, send
 * damaged blocks or report an aborted test.
 */
#include "MeterModel.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace fx::sim {

namespace {
// No command is the start of another, so the order of the list does not matter to the splitter.
const QList<QByteArray> kCommands = {"QCV", "QCC", "QMN", "QRD", "VT"};

// Keeps fields at their fixed width: with width 3, 5 becomes 005 and 1234 is held at 999.
QByteArray digits(int v, int width) {
    v = std::clamp(v, 0, static_cast<int>(std::pow(10, width)) - 1);
    return QByteArray::number(v).rightJustified(width, '0');
}
} // namespace

MeterModel::MeterModel(MeterOptions o)
    : m_o(std::move(o)), m_rng(m_o.seed ? m_o.seed : QRandomGenerator::global()->generate()),
      m_foreignLeft(m_o.foreignBlocks) {}

QByteArray MeterModel::telegram(const QByteArray& text) {
    return '#' + text + '\x1A';
}

MeterModel::Reaction MeterModel::command(const QByteArray& cmd) {
    // Counts the requests per command and stays silent until answerFrom is reached: counting from
    // zero, 3 means two unanswered requests and a reply to the third.
    auto tryOf = [this](int k) { return ++m_tries[k] >= m_o.answerFrom; };
    // Must come before the plain QCC below: after startCalibration the next QCC fetches the
    // calibration values, once, and later ones get CC0 again.
    if (cmd == "QCC" && m_calibrating) {
        m_calibrating = false;
        QByteArray cr = "CR";
        for (int v : m_o.calibration)
            cr += digits(v, 3);
        return {telegram(cr)};
    }
    if (cmd == "QCV") return {tryOf(0) ? telegram("CV0") : QByteArray()};
    if (cmd == "QCC") return {tryOf(1) ? telegram("CC0") : QByteArray()};
    if (cmd == "QMN") {
        if (!tryOf(2)) return {};
        return {telegram("MN" + m_o.model), m_o.model == "FUMETRIXSM"};
    }
    // The short form lacks the closing 0x1A as well as the class.
    if (cmd == "VT") return {m_o.shortVt ? QByteArray("#VT") : telegram(QByteArray("VT") + m_o.vehicleClass)};
    if (cmd == "QRD") return {m_last.isEmpty() ? newBlock() : m_last};
    return {};
}

QList<Trial> MeterModel::generateTrials() {
    QList<double> ks = m_o.kValues;
    if (ks.isEmpty()) {
        // The base lies between 0.3 and 2.2, and each trial within 8 percent of it.
        const double base = 0.3 + m_rng.generateDouble() * 1.9;
        for (int i = 0; i < std::clamp(m_o.trials, 1, 10); ++i)
            ks << base * (0.92 + 0.16 * m_rng.generateDouble());
    }
    QList<Trial> out;
    for (double k : ks) {
        Trial t;
        // Opacity from the K the meter reports, so the two agree to the last digit sent.
        t.kHundredths = qRound(k * 100);
        // For K 0.50 this gives 19.35 percent, sent as 193 tenths.
        const double n = 100.0 * (1.0 - std::exp(-t.kHundredths / 100.0 * 0.43));
        t.opacityTenths = qRound(n * 10);
        // The upper bound is exclusive, so 41 allows up to +40.
        t.idleRpm = m_o.targetIdle + m_rng.bounded(-40, 41);
        t.maxRpm = m_o.targetMax + m_rng.bounded(-150, 151);
        t.timeTenths = m_rng.bounded(8, 17);
        t.oilC = m_o.targetOil + m_rng.bounded(0, 16);
        out << t;
    }
    return out;
}

QByteArray MeterModel::blockOf(const QList<Trial>& trials, bool aborted) const {
    QByteArray b =
        telegram("PT" + digits(m_o.targetOil, 3) + digits(m_o.targetIdle, 4) + digits(m_o.targetMax, 4));
    double sumN = 0, sumK = 0;
    for (const Trial& t : trials) {
        sumN += t.opacityTenths;
        sumK += t.kHundredths;
    }
    // Avoids a division by zero when there are no trials.
    const int n = std::max<int>(1, trials.size());
    const int avgN = qRound(sumN / n), avgK = qRound(sumK / n);
    // Compared in hundredths, as sent: with a limit of 2.45, an average of 245 still passes and
    // 246 fails.
    const char verdict = aborted ? '2' : (avgK <= qRound(m_o.kLimit * 100) ? '0' : '1');
    b += telegram(QByteArray("TS") + verdict);
    b += telegram("TA" + (aborted ? QByteArray("999999") : digits(avgN, 3) + digits(avgK, 3)));
    // The meter sends its trials highest number first.
    for (int i = trials.size() - 1; i >= 0; --i) {
        const Trial& t = trials[i];
        b += telegram("TR" + digits(i + 1, 2) + digits(t.opacityTenths, 3) + digits(t.kHundredths, 3) +
                      digits(t.idleRpm, 4) + digits(t.maxRpm, 4) + digits(t.timeTenths, 2) +
                      digits(t.oilC, 3));
    }
    return b;
}

// An explicit argument overrides the aborted option. m_last keeps the undamaged block, so the QRD
// after a garbled one gets the same test intact.
QByteArray MeterModel::newBlock(std::optional<bool> aborted) {
    m_last = blockOf(generateTrials(), aborted.value_or(m_o.aborted));
    if (m_foreignLeft > 0) {
        --m_foreignLeft;
        QByteArray bad = m_last;
        bad.insert(bad.indexOf("#TA") + 3, 'x'); // a garbled character in the middle
        return bad;
    }
    return m_last;
}

QByteArray MeterModel::startCalibration() {
    m_calibrating = true;
    return telegram("CC");
}

// Incomplete input stays in m_pending for the next call: QC waits for its third letter. Bytes that
// can start no command are dropped one at a time, so xQRD still yields QRD.
QList<QByteArray> CommandSplitter::feed(const QByteArray& bytes) {
    QList<QByteArray> out;
    m_pending += bytes;
    while (!m_pending.isEmpty()) {
        bool matched = false, prefix = false;
        for (const QByteArray& c : kCommands) {
            if (m_pending.startsWith(c)) {
                out << c;
                m_pending.remove(0, c.size());
                matched = true;
                break;
            }
            if (c.startsWith(m_pending)) prefix = true;
        }
        if (matched) continue;
        if (prefix) break; // the rest of a command is on its way
        m_pending.remove(0, 1);
    }
    return out;
}

} // namespace fx::sim
