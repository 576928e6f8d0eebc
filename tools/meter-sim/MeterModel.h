// The meter's side of the conversation: what it answers to each command, and the result blocks and
// calibration telegrams it sends. No I/O here; the simulator's main loop moves the bytes.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>

#include <optional>

namespace fx::sim {

struct Trial {
    int opacityTenths = 0; // %
    int kHundredths = 0;   // 1/m
    int idleRpm = 0, maxRpm = 0;
    int timeTenths = 0; // s
    int oilC = 0;
};

struct MeterOptions {
    QByteArray model = "FUMETRIXSM";
    int answerFrom = 1; // answer "QCV"/"QCC"/"QMN" only from this try of each on
    char vehicleClass = '4';
    bool shortVt = false;  // answer "VT" with 3 characters
    int trials = 4;        // 1..10 when generated
    QList<double> kValues; // given trials (their count wins over trials)
    int targetOil = 60, targetIdle = 750, targetMax = 2500;
    double kLimit = 2.45; // the meter's own verdict
    bool aborted = false;
    int foreignBlocks = 0;                         // this many blocks carry a character the PC rejects
    quint32 seed = 0;                              // 0: random
    QList<int> calibration = {500, 120, 498, 119}; // set opacity, set K, measured opacity, measured K
};

class MeterModel {
public:
    explicit MeterModel(MeterOptions o);

    struct Reaction {
        QByteArray reply;        // to send back now (may be empty)
        bool identified = false; // the model name was given
    };
    // What the meter does with one command of the PC.
    Reaction command(const QByteArray& cmd);

    // A new result block (opacity and K consistent with N = 100·(1 − e^(−K·0.43))).
    QByteArray newBlock(std::optional<bool> aborted = std::nullopt);
    QByteArray lastBlock() const { return m_last; }
    // The calibration exchange: "#CC" starts it; the PC's "QCC" is answered with "#CR" and four values.
    QByteArray startCalibration();
    bool calibrating() const { return m_calibrating; }

    QList<Trial> generateTrials();
    static QByteArray telegram(const QByteArray& text);
    QByteArray blockOf(const QList<Trial>& trials, bool aborted) const;

private:
    MeterOptions m_o;
    QRandomGenerator m_rng;
    QByteArray m_last;
    int m_tries[3] = {0, 0, 0};
    int m_foreignLeft = 0;
    bool m_calibrating = false;
};

// Splits a stream of bare command words ("QCVQMNVT...") into commands; other bytes are dropped.
class CommandSplitter {
public:
    QList<QByteArray> feed(const QByteArray& bytes);

private:
    QByteArray m_pending;
};

} // namespace fx::sim
