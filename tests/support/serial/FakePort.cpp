/*
 * Plays a scripted device behind the Port interface: a write is logged with its clock time,
 * matched against the reply rules, and answered through deliver(), at once or by a timer on the
 * test clock.
 */
#include "serial/FakePort.h"

namespace fx::serial {

FakePort::FakePort(Clock& clock, QObject* parent) : Port(parent), m_clock(clock) {}

FakePort& FakePort::reply(const QByteArray& command, const QByteArray& reply, int delayMs, int fromTry,
                          int lastTry) {
    m_rules.append({command, reply, delayMs, fromTry, lastTry});
    return *this;
}

void FakePort::deliver(const QByteArray& bytes, int afterMs) {
    auto send = [this, bytes] {
        // Checked when the bytes fall due, not when they are scheduled: a port closed in the
        // meantime drops them.
        if (m_open) received(bytes);
    };
    if (afterMs <= 0)
        send();
    else
        m_clock.singleShot(afterMs, this, send);
}

int FakePort::count(const QByteArray& command) const {
    int n = 0;
    for (const Write& w : m_writes)
        n += w.bytes == command;
    return n;
}

QList<QByteArray> FakePort::commands() const {
    QList<QByteArray> out;
    for (const Write& w : m_writes)
        out.append(w.bytes);
    return out;
}

PortError FakePort::doOpen(const QString& device, const LineSettings&) {
    if (!m_openError.ok()) {
        // Cleared on use, so one forced error fails one open.
        PortError e = m_openError;
        m_openError = {};
        return e;
    }
    m_device = device;
    m_settingsText = settings();
    m_open = true;
    return {};
}

bool FakePort::doWrite(const QByteArray& bytes) {
    m_writes.append({m_clock.tickMs(), bytes});
    // The write is logged first, so the first writing counts as try 1; clearWrites() restarts the
    // count.
    const int tries = count(bytes);
    for (const Rule& r : m_rules)
        if (r.command == bytes && tries >= r.fromTry && tries <= r.lastTry) deliver(r.reply, r.delayMs);
    return true;
}

} // namespace fx::serial
