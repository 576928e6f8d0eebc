// The simulated meter wired to its line: answers to the station's commands, blocks on a schedule, after
// identification or on a key, the calibration exchange.
#pragma once

#include "Line.h"
#include "MeterModel.h"
#include "SimOptions.h"

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <memory>

namespace fx::sim {

class Simulator final : public QObject {
    Q_OBJECT
public:
    explicit Simulator(SimOptions options);
    ~Simulator() override;

    // Opens the line (and its link) and starts the schedule; false with the reason said on stdout.
    bool start();

signals:
    // 'q' on stdin.
    void quitRequested();

private:
    void send(const QByteArray& bytes);
    void sendLater(const QByteArray& bytes, int ms);
    void sendBlock(const QByteArray& bytes);
    // A meter whose line stalls inside a trial telegram: the block to there, then digits, never the end.
    void trickleBlock(const QByteArray& bytes);
    void received(const QByteArray& bytes);
    void listenToKeys();
    void key(char c);

    SimOptions m_options;
    MeterModel m_meter;
    CommandSplitter m_splitter;
    std::unique_ptr<Line> m_line;
    QTimer m_autoTimer;
    QTimer m_trickle;
    int m_trickleLeft = 0;
    std::unique_ptr<QSocketNotifier> m_keys;
};

// One line of the simulator's log on stdout.
void say(const QString& text);

} // namespace fx::sim
