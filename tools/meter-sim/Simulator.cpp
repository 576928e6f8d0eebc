/*
 * Runs the meter on Qt's event loop: bytes from the line are split into commands, the meter model
 * works out the reaction, and the reply goes back after a delay. Result blocks also start from
 * timers and keys, and pass through sendBlock, which may cut or stall them; other telegrams go
 * straight to send. start() must succeed before anything is sent, because it creates the line that
 * send writes to.
 */
#include "Simulator.h"

#include <QFile>

#include <cstdio>
#include <unistd.h>

namespace fx::sim {

namespace {

// Byte 26 is a control character that would be invisible in the log. Latin-1 maps every byte to
// one character, so nothing else is altered.
QString printable(const QByteArray& b) {
    QString s = QString::fromLatin1(b);
    s.replace(QChar(26), QStringLiteral("<26>"));
    return s;
}

// Keys are read only when stdin belongs to us: a pipe, or the terminal we run in the foreground of.
bool keysAvailable() {
    // A background process that reads its terminal is stopped by the system, which would freeze
    // the whole simulator. The check is made once, at start.
    if (!isatty(STDIN_FILENO)) return true;
    return tcgetpgrp(STDIN_FILENO) == getpgrp();
}

} // namespace

// Flushed per line, because stdout into a pipe is otherwise buffered and a waiting script would
// not see the line's path in time.
void say(const QString& text) {
    std::fprintf(stdout, "meter-sim: %s\n", qPrintable(text));
    std::fflush(stdout);
}

// m_meter is built from m_options after the argument was moved into it, which relies on m_options
// being declared first in the class.
Simulator::Simulator(SimOptions options) : m_options(std::move(options)), m_meter(m_options.meter) {
    m_autoTimer.setSingleShot(true);
    connect(&m_autoTimer, &QTimer::timeout, this, [this] { sendBlock(m_meter.newBlock()); });
    // Sends the last digit of the countdown: with 12 left the line carries 2, 1, 0, 9 and so on
    // down to 1, then the timer stops.
    connect(&m_trickle, &QTimer::timeout, this, [this] {
        send(QByteArray(1, char('0' + m_trickleLeft % 10)));
        if (--m_trickleLeft <= 0) m_trickle.stop();
    });
}

Simulator::~Simulator() {
    if (!m_options.link.isEmpty()) QFile::remove(m_options.link);
}

bool Simulator::start() {
    QString error;
    if (!m_options.device.isEmpty()) {
        auto d = std::make_unique<DeviceLine>(m_options.device, m_options.baud);
        if (!d->open(&error)) {
            say(QStringLiteral("cannot open %1: %2").arg(m_options.device, error));
            return false;
        }
        m_line = std::move(d);
    } else {
        m_line = PtyLine::create(&error);
        if (!m_line) {
            say(QStringLiteral("no pseudo-terminal: %1").arg(error));
            return false;
        }
    }
    if (!m_options.link.isEmpty()) {
        // QFile::link does not replace an existing name, so a link left by a killed run would make
        // the start fail.
        QFile::remove(m_options.link);
        if (!QFile::link(m_line->name(), m_options.link)) {
            say(QStringLiteral("cannot create the link %1").arg(m_options.link));
            m_options.link.clear(); // not ours to remove
            return false;
        }
    }
    say(QStringLiteral("line %1").arg(m_line->name()));
    if (!m_options.link.isEmpty()) say(QStringLiteral("link %1").arg(m_options.link));

    // The line exists from here on, so replies, timers and keys are hooked up only now. Schedule
    // times count from this point, and each block is generated when its timer fires.
    connect(m_line.get(), &Line::received, this, &Simulator::received);
    for (int s : m_options.scheduleS)
        QTimer::singleShot(s * 1000, this, [this] { sendBlock(m_meter.newBlock()); });
    if (m_options.calibrateAfterS >= 0)
        QTimer::singleShot(int(m_options.calibrateAfterS * 1000), this,
                           [this] { send(m_meter.startCalibration()); });
    if (keysAvailable()) listenToKeys();
    return true;
}

void Simulator::send(const QByteArray& bytes) {
    if (bytes.isEmpty()) return;
    if (m_options.verbose) say(QStringLiteral("-> %1").arg(printable(bytes)));
    m_line->write(bytes);
}

void Simulator::sendLater(const QByteArray& bytes, int ms) {
    QTimer::singleShot(ms, this, [this, bytes] { send(bytes); });
}

// Needs a positive trickleMs. With 20 s and 50 ms, 20 * 1000 / 50 gives 400 digits; an interval
// longer than the duration gives 0 and the timer is not started.
void Simulator::trickleBlock(const QByteArray& bytes) {
    const qsizetype tr = bytes.indexOf("#TR");
    send(tr < 0 ? bytes : bytes.left(tr + 5)); // "#TR" and the trial's number
    m_trickleLeft = m_options.trickleForS * 1000 / m_options.trickleMs;
    if (m_trickleLeft > 0) m_trickle.start(m_options.trickleMs);
}

// Trickling takes precedence over splitting. A block of 101 bytes is split into 50 and 51.
void Simulator::sendBlock(const QByteArray& bytes) {
    if (m_options.trickleMs > 0) return trickleBlock(bytes);
    if (m_options.splitMs < 0) return send(bytes);
    const qsizetype cut = bytes.size() / 2;
    send(bytes.left(cut));
    sendLater(bytes.mid(cut), m_options.splitMs);
}

// One chunk may hold several commands. The model reacts at once and only the sending is delayed,
// so its state may be ahead of the line. A QRD reply is cut or stalled like a new block. The
// automatic block counts from the command, not the reply, and a repeated identification restarts
// that wait.
void Simulator::received(const QByteArray& bytes) {
    for (const QByteArray& cmd : m_splitter.feed(bytes)) {
        if (m_options.verbose) say(QStringLiteral("<- %1").arg(QString::fromLatin1(cmd)));
        const bool resend = cmd == "QRD";
        const MeterModel::Reaction r = m_meter.command(cmd);
        QTimer::singleShot(m_options.replyDelayMs, this,
                           [this, reply = r.reply, resend] { resend ? sendBlock(reply) : send(reply); });
        if (r.identified && m_options.autoResultS >= 0) m_autoTimer.start(int(m_options.autoResultS * 1000));
    }
}

void Simulator::listenToKeys() {
    m_keys = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
    connect(m_keys.get(), &QSocketNotifier::activated, this, [this] {
        char buf[64];
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        // A descriptor at end of input stays readable, so the notifier would fire without pause if
        // left enabled.
        if (n <= 0) {
            m_keys->setEnabled(false); // end of input: keep serving the line
            return;
        }
        for (ssize_t i = 0; i < n; ++i)
            key(buf[i]);
    });
}

// Other characters are ignored, including the newline a terminal adds, so "r" and Enter send one
// block.
void Simulator::key(char c) {
    switch (c) {
    case 'r':
        sendBlock(m_meter.newBlock());
        break;
    case 'a':
        sendBlock(m_meter.newBlock(true));
        break;
    case 'c':
        send(m_meter.startCalibration());
        break;
    case 'q':
        emit quitRequested();
        break;
    default:
        break;
    }
}

} // namespace fx::sim
