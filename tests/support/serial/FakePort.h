// A serial port control for tests: a scripted meter on the test clock (replies after a delay, from the
// n-th try), unsolicited data, forced open errors, and a log of everything written.
#pragma once

#include "platform/clock/Clock.h"
#include "platform/serial/Port.h"

#include <QList>

#include <limits>

namespace fx::serial {

class FakePort final : public Port {
    Q_OBJECT
public:
    struct Write {
        qint64 atMs;
        QByteArray bytes;
    };

    explicit FakePort(Clock& clock, QObject* parent = nullptr);
    bool portOpen() const override { return m_open; }

    // Answers the command with reply, delayMs after it was written, from its fromTry-th to its lastTry-th
    // writing.
    FakePort& reply(const QByteArray& command, const QByteArray& reply, int delayMs = 20, int fromTry = 1,
                    int lastTry = std::numeric_limits<int>::max());
    // Data the meter sends on its own, afterMs from now (only delivered while the port is open).
    void deliver(const QByteArray& bytes, int afterMs = 0);
    // The line hangs up (the adapter is pulled out): the port closes and raises lineLost().
    void hangUp(const QString& why = QStringLiteral("Input/output error")) { lost(why); }
    // The next open() fails with this error.
    void failNextOpen(PortError err) { m_openError = std::move(err); }
    // Pseudo-terminal behaviour: modem lines cannot be set (never an error to the caller).
    int rtsCalls() const { return m_rtsCalls; }

    const QList<Write>& writes() const { return m_writes; }
    int count(const QByteArray& command) const;
    QList<QByteArray> commands() const;
    QString openedDevice() const { return m_device; }
    QString openedSettings() const { return m_settingsText; }
    void clearWrites() { m_writes.clear(); }

protected:
    PortError doOpen(const QString& device, const LineSettings& settings) override;
    void doClose() override { m_open = false; }
    bool doWrite(const QByteArray& bytes) override;
    void applyRts(bool) override { ++m_rtsCalls; }

private:
    struct Rule {
        QByteArray command, reply;
        int delayMs, fromTry, lastTry;
    };
    Clock& m_clock;
    bool m_open = false;
    PortError m_openError;
    QList<Rule> m_rules;
    QList<Write> m_writes;
    QString m_device, m_settingsText;
    int m_rtsCalls = 0;
};

} // namespace fx::serial
