/*
 * Keeps the settings, input buffer and last error of a serial port, and reaches the line itself
 * through doOpen(), doClose(), doWrite(), fetch() and the apply calls. Incoming bytes enter
 * through received(), which appends them to m_buffer and may raise onComm; input() takes the whole
 * buffer. Settings are checked at open(), and a line that fails is reported through lost().
 */
#include "platform/serial/Port.h"

#include <QPointer>
#include <QStringList>

namespace fx::serial {

// "9600,N,8,1" gives 9600 baud, parity N, 8 data bits and 1 stop bit. A rejected text may leave
// some fields filled in, so callers must look at `valid` first. The length check on parity is
// needed because contains() would also accept "NE" or an empty string.
LineSettings parseSettings(const QString& text) {
    LineSettings s;
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4) return s;
    bool okBaud = false, okData = false, okStop = false;
    s.baud = parts[0].trimmed().toInt(&okBaud);
    const QString parity = parts[1].trimmed().toUpper();
    s.dataBits = parts[2].trimmed().toInt(&okData);
    s.stopBits = parts[3].trimmed().toInt(&okStop);
    if (!okBaud || s.baud <= 0 || !okData || s.dataBits < 5 || s.dataBits > 8 || !okStop ||
        (s.stopBits != 1 && s.stopBits != 2) || parity.size() != 1 || !QStringLiteral("NEO").contains(parity))
        return s;
    s.parity = parity.at(0).toLatin1();
    s.valid = true;
    return s;
}

QString Port::systemPortName(int n) {
#ifdef Q_OS_WIN
    return QStringLiteral("COM%1").arg(n);
#else
    // Device numbers start at 0 here, so port 1 is ttyS0.
    return QStringLiteral("/dev/ttyS%1").arg(n - 1);
#endif
}

QString Port::deviceName() const {
    return m_device.isEmpty() ? systemPortName(m_commPort) : m_device;
}

PortError Port::open() {
    if (portOpen()) {
        m_lastError = {kPortInUse, QStringLiteral("Port already open")};
        return m_lastError;
    }
    if (m_device.isEmpty() && m_commPort < 1) {
        m_lastError = {kInvalidPort, QStringLiteral("Invalid port number")};
        return m_lastError;
    }
    const LineSettings ls = parseSettings(m_settings);
    if (!ls.valid) {
        m_lastError = {kBadSettings, QStringLiteral("Invalid port settings: %1").arg(m_settings)};
        return m_lastError;
    }
    m_buffer.clear();
    m_lastError = doOpen(deviceName(), ls);
    if (m_lastError.ok()) {
        // The setters only store their value while the port is closed, so both lines are brought
        // to the stored state here.
        applyRts(m_rts);
        applyDtr(m_dtr);
    }
    return m_lastError;
}

void Port::close() {
    if (portOpen()) doClose();
    m_buffer.clear();
}

PortError Port::output(const QByteArray& text) {
    if (!portOpen()) {
        m_lastError = {kPortNotOpen, QStringLiteral("Operation valid only when the port is open")};
        return m_lastError;
    }
    if (!doWrite(text)) return m_lastError = {kOpenFailed, QStringLiteral("Write to the port failed")};
    return {};
}

int Port::inBufferCount() {
    if (!portOpen()) return 0;
    fetch();
    return static_cast<int>(m_buffer.size());
}

QByteArray Port::input() {
    if (portOpen()) fetch();
    // Checked again because fetch() may find the line gone and close the port, which also empties
    // the buffer.
    if (!portOpen()) {
        m_lastError = {kPortNotOpen, QStringLiteral("Operation valid only when the port is open")};
        return {};
    }
    QByteArray out;
    out.swap(m_buffer);
    return out;
}

void Port::setRtsEnable(bool on) {
    m_rts = on;
    if (portOpen()) applyRts(on);
}

void Port::setDtrEnable(bool on) {
    m_dtr = on;
    if (portOpen()) applyDtr(on);
}

void Port::received(const QByteArray& bytes) {
    if (bytes.isEmpty()) return;
    m_buffer.append(bytes);
    raiseReceiveEvents();
}

void Port::lost(const QString& text) {
    // Read before close(), so lineLost is emitted only when an open port goes down. The error is
    // stored before the signal, ready for its handlers.
    const bool wasOpen = portOpen();
    close();
    m_lastError = {kOpenFailed, text};
    if (wasOpen) emit lineLost();
}

bool Port::eventDue() const {
    return portOpen() && m_rThreshold > 0 && m_buffer.size() >= m_rThreshold;
}

// Handlers are not nested: bytes received while one runs only set m_eventPending, and the loop
// then raises the event again if the threshold is still met. With a threshold of 1, a handler that
// leaves bytes unread is not called again until more arrive.
void Port::raiseReceiveEvents() {
    if (!eventDue()) return;
    if (m_inEvent) {
        m_eventPending = true;
        return;
    }
    // A handler may delete the port, so no member may be touched after the emit until this pointer
    // has been checked.
    QPointer<Port> alive(this);
    for (;;) {
        m_eventPending = false;
        m_inEvent = true;
        emit onComm(kEvReceive);
        if (!alive) return;      // the owning screen went away inside its handler
        if (portOpen()) fetch(); // input that came while the handler ran
        m_inEvent = false;
        if (!m_eventPending || !eventDue()) break;
    }
    m_eventPending = false;
}

} // namespace fx::serial
