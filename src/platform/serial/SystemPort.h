// The serial port control over a real device (QSerialPort): COM ports, USB adapters, pseudo-terminals.
#pragma once

#include "platform/serial/Port.h"

#include <QSerialPort>

namespace fx::serial {

class SystemPort final : public Port {
    Q_OBJECT
public:
    explicit SystemPort(QObject* parent = nullptr);
    ~SystemPort() override;
    bool portOpen() const override { return m_port.isOpen(); }

protected:
    PortError doOpen(const QString& device, const LineSettings& settings) override;
    void doClose() override;
    bool doWrite(const QByteArray& bytes) override;
    void applyRts(bool on) override;
    void applyDtr(bool on) override;
    void fetch() override;

private:
    QSerialPort m_port;
};

} // namespace fx::serial
