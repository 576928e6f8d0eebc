// The simulator's end of the serial line: a pseudo-terminal it creates, or a device it opens.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSerialPort>
#include <QSocketNotifier>
#include <QString>

#include <memory>

namespace fx::sim {

class Line : public QObject {
    Q_OBJECT
public:
    virtual bool write(const QByteArray& bytes) = 0;
    virtual QString name() const = 0;
signals:
    void received(const QByteArray& bytes);
};

// A new pseudo-terminal; the program under test opens its slave side (name()).
class PtyLine final : public Line {
    Q_OBJECT
public:
    ~PtyLine() override;
    // Null with an error text when the system has no pseudo-terminals to give.
    static std::unique_ptr<PtyLine> create(QString* error);
    bool write(const QByteArray& bytes) override;
    QString name() const override { return m_slaveName; }

private:
    PtyLine() = default;
    void readMaster();
    int m_master = -1;
    int m_slave = -1; // kept open so the master never reads end-of-file between the program's opens
    QString m_slaveName;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

// A real device (a USB adapter, the other end of a null-modem cable, another pseudo-terminal).
class DeviceLine final : public Line {
    Q_OBJECT
public:
    DeviceLine(const QString& device, int baud);
    bool open(QString* error);
    bool write(const QByteArray& bytes) override;
    QString name() const override { return m_port.portName(); }

private:
    QSerialPort m_port;
};

} // namespace fx::sim
