/*
 * Carries bytes between the simulator and the program under test, over a pseudo-terminal or a
 * serial device. Incoming bytes leave through the received signal in whatever pieces they arrive,
 * so the receiver has to join them into commands. Both kinds depend on a running Qt event loop for
 * reading, while writing is a direct call.
 */
#include "Line.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

namespace fx::sim {

std::unique_ptr<PtyLine> PtyLine::create(QString* error) {
    std::unique_ptr<PtyLine> line(new PtyLine);
    line->m_master = posix_openpt(O_RDWR | O_NOCTTY);
    if (line->m_master < 0 || grantpt(line->m_master) != 0 || unlockpt(line->m_master) != 0) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    const char* slave = ptsname(line->m_master);
    if (!slave) {
        *error = QString::fromLocal8Bit(std::strerror(errno));
        return nullptr;
    }
    line->m_slaveName = QString::fromLocal8Bit(slave);
    line->m_slave = ::open(slave, O_RDWR | O_NOCTTY);
    if (line->m_slave >= 0) {
        // Raw from the start: no echo of the meter's telegrams back to it, no line editing.
        termios t{};
        if (tcgetattr(line->m_slave, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(line->m_slave, TCSANOW, &t);
        }
    }
    // Without this the read loop in readMaster would block after the last byte instead of ending
    // with EAGAIN.
    fcntl(line->m_master, F_SETFL, fcntl(line->m_master, F_GETFL) | O_NONBLOCK);
    line->m_notifier = std::make_unique<QSocketNotifier>(line->m_master, QSocketNotifier::Read);
    PtyLine* raw = line.get();
    QObject::connect(line->m_notifier.get(), &QSocketNotifier::activated, raw, [raw] { raw->readMaster(); });
    return line;
}

PtyLine::~PtyLine() {
    // The notifier must stop watching the descriptor before it is closed.
    m_notifier.reset();
    if (m_slave >= 0) ::close(m_slave);
    if (m_master >= 0) ::close(m_master);
}

void PtyLine::readMaster() {
    char buf[512];
    for (;;) {
        const ssize_t n = ::read(m_master, buf, sizeof buf);
        if (n > 0) {
            emit received(QByteArray(buf, static_cast<int>(n)));
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        break; // EAGAIN: all read
    }
}

// Returns only when everything is written or a real error occurs. While the terminal's buffer is
// full it retries every millisecond and holds up the calling thread.
bool PtyLine::write(const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, bytes.size() - done);
        if (n > 0) {
            done += n;
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            usleep(1000);
        } else {
            return false;
        }
    }
    return true;
}

DeviceLine::DeviceLine(const QString& device, int baud) {
    m_port.setPortName(device);
    m_port.setBaudRate(baud);
    connect(&m_port, &QSerialPort::readyRead, this, [this] { emit received(m_port.readAll()); });
}

bool DeviceLine::open(QString* error) {
    if (m_port.open(QIODevice::ReadWrite)) return true;
    *error = m_port.errorString();
    return false;
}

bool DeviceLine::write(const QByteArray& bytes) {
    // True means the port took all bytes into its buffer; flush then sends what it can without
    // waiting.
    const bool ok = m_port.write(bytes) == bytes.size();
    m_port.flush();
    return ok;
}

} // namespace fx::sim
