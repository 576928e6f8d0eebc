// The serial port control: one per screen that talks to the meter, with a receive event once enough
// characters wait. Implemented over QSerialPort (SystemPort) and, for tests, on virtual time (FakePort).
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace fx::serial {

// Error numbers of the control; the screens react to 8005 and 8002, the rest are "any other error".
enum PortErrorCode : int {
    kNoError = 0,
    kInvalidPort = 8002, // no such device
    kPortInUse = 8005,   // already open, or held by another program
    kOpenFailed = 8012,  // the device would not open for another reason
    kBadSettings = 8015, // the settings text cannot be applied
    kPortNotOpen = 8018, // operation valid only while the port is open
};

struct PortError {
    int code = kNoError;
    QString text; // the control's own description
    bool ok() const { return code == kNoError; }
};

struct LineSettings {
    int baud = 9600;
    char parity = 'N'; // N, E, O
    int dataBits = 8;
    int stopBits = 1;
    bool valid = false;
};

// Parses "9600,N,8,1"; valid is false for anything else.
LineSettings parseSettings(const QString& text);

// Receive event code for "characters received"; the only one the program acts on.
inline constexpr int kEvReceive = 2;

class Port : public QObject {
    Q_OBJECT
public:
    explicit Port(QObject* parent = nullptr) : QObject(parent) {}
    ~Port() override = default;

    // Port number n is the system's n-th serial port (COMn, /dev/ttyS<n-1>) ...
    void setCommPort(int n) { m_commPort = n; }
    int commPort() const { return m_commPort; }
    // ... unless a device path is given (a USB adapter, a pseudo-terminal).
    void setDevice(const QString& path) { m_device = path; }
    QString device() const { return m_device; }
    QString deviceName() const; // what open() will open
    static QString systemPortName(int n);

    void setSettings(const QString& s) { m_settings = s; }
    QString settings() const { return m_settings; }

    // Opening an open port is an error (8005), as with the old control.
    PortError open();
    void close();
    virtual bool portOpen() const = 0;

    // Writes the text to the line; kPortNotOpen when closed.
    PortError output(const QByteArray& text);
    // Takes everything received so far; empty when closed (lastError() says why).
    QByteArray input();
    int inBufferCount();

    // A receive event is raised once this many characters wait; 0 switches the events off.
    void setRThreshold(int n) { m_rThreshold = n < 0 ? 0 : n; }
    int rThreshold() const { return m_rThreshold; }
    // Applied on open and at once when open; a device that cannot do them (a pseudo-terminal) is no error.
    void setRtsEnable(bool on);
    void setDtrEnable(bool on);
    bool rtsEnable() const { return m_rts; }
    bool dtrEnable() const { return m_dtr; }

    PortError lastError() const { return m_lastError; }

signals:
    // Raised with kEvReceive when RThreshold characters or more wait after new input. Not raised again
    // while a handler of it is still running (handlers wait and process events); raised once more after it
    // returns if characters still wait then.
    void onComm(int commEvent);
    // The device went away while open (a read error or end of file: the adapter was pulled out, the
    // other end of a pseudo-terminal closed). The port is closed already; lastError() has the reason.
    void lineLost();

protected:
    virtual PortError doOpen(const QString& device, const LineSettings& settings) = 0;
    virtual void doClose() = 0;
    virtual bool doWrite(const QByteArray& bytes) = 0;
    virtual void applyRts(bool) {}
    virtual void applyDtr(bool) {}
    // Collects input the device holds but has not signalled yet (it does not signal again while a
    // receive event's handler runs); hands it to received().
    virtual void fetch() {}
    // Subclasses hand every received byte here.
    void received(const QByteArray& bytes);
    // The device went away while open.
    void lost(const QString& text);

private:
    void raiseReceiveEvents();
    bool eventDue() const;
    int m_commPort = 1;
    QString m_device;
    QString m_settings = QStringLiteral("9600,N,8,1");
    int m_rThreshold = 0;
    bool m_rts = false;
    bool m_dtr = false;
    QByteArray m_buffer;
    PortError m_lastError;
    bool m_inEvent = false;
    bool m_eventPending = false;
};

} // namespace fx::serial
