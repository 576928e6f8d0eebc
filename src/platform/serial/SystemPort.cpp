#include "platform/serial/SystemPort.h"

namespace fx::serial {

SystemPort::SystemPort(QObject* parent) : Port(parent) {
    // The receive event runs from the event loop, never inside the serial port's own signal: a handler
    // that waits may see its screen (and this port) closed, and the serial port still writes to itself
    // after its signal returns.
    connect(&m_port, &QSerialPort::readyRead, this, [this] {
        QMetaObject::invokeMethod(
            this, [this] { fetch(); }, Qt::QueuedConnection);
    });
    connect(&m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
        // A read error or end of file on the line is the device going away (a USB adapter pulled out, the
        // other end of a pseudo-terminal closed): the line would stay readable forever and spin the event
        // loop. The port is closed from the event loop, outside the serial port's own notification.
        if ((e != QSerialPort::ResourceError && e != QSerialPort::ReadError) || !m_port.isOpen()) return;
        QMetaObject::invokeMethod(
            this,
            [this, text = m_port.errorString()] {
                if (m_port.isOpen()) lost(text);
            },
            Qt::QueuedConnection);
    });
}

SystemPort::~SystemPort() {
    m_port.close();
}

PortError SystemPort::doOpen(const QString& device, const LineSettings& s) {
    m_port.setPortName(device);
    m_port.setBaudRate(s.baud);
    m_port.setDataBits(static_cast<QSerialPort::DataBits>(s.dataBits));
    m_port.setParity(s.parity == 'E'   ? QSerialPort::EvenParity
                     : s.parity == 'O' ? QSerialPort::OddParity
                                       : QSerialPort::NoParity);
    m_port.setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    if (m_port.open(QIODevice::ReadWrite)) {
        m_port.clear();
        return {};
    }
    PortError err{kOpenFailed, m_port.errorString()};
    switch (m_port.error()) {
    case QSerialPort::PermissionError: // held by another program (its lock file) or no access
    case QSerialPort::OpenError:       // already open here
        err.code = kPortInUse;
        break;
    case QSerialPort::DeviceNotFoundError:
        err.code = kInvalidPort;
        break;
    case QSerialPort::UnsupportedOperationError:
        err.code = kBadSettings;
        break;
    default:
        break;
    }
    return err;
}

void SystemPort::fetch() {
    if (m_port.bytesAvailable() > 0) received(m_port.readAll());
}

void SystemPort::doClose() {
    m_port.close();
}

bool SystemPort::doWrite(const QByteArray& bytes) {
    if (m_port.write(bytes) != bytes.size()) return false;
    m_port.flush(); // the meter should see a command before the first poll, not at the next event
    return true;
}

// Pseudo-terminals cannot set the modem lines; the meter does not need them there.
void SystemPort::applyRts(bool on) {
    if (!m_port.setRequestToSend(on)) m_port.clearError();
}

void SystemPort::applyDtr(bool on) {
    if (!m_port.setDataTerminalReady(on)) m_port.clearError();
}

} // namespace fx::serial
