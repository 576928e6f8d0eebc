/*
 * A small terminal for trying out a serial port. PortCheck() fills the list by opening the
 * numbered ports in turn, choosePort() opens the one picked, send() writes a line and received()
 * logs what comes back. One port object serves both the probing and the talking, so it is closed
 * before each new use. The list entry's data type tells a port number from a device path.
 */
#include "service/screens/FrmSerialCheck.h"

#include "platform/serial/SystemPort.h"
#include "station/AppContext.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace fx::service {

namespace {
constexpr int kHighestPort = 16;
} // namespace

FrmSerialCheck::FrmSerialCheck(AppContext& ctx, QWidget* parent)
    : Screen(ctx, QStringLiteral("FrmSerialCheck"), parent) {
    setBackground(QColor(0, 0, 64));
    // A port factory in the context takes precedence; without one the system's own port is used.
    m_port = ctx.makeMeterPort ? ctx.makeMeterPort() : std::make_unique<serial::SystemPort>();
    auto* frame = new QGroupBox(QStringLiteral("CommPort Checking"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setStyleSheet(QStringLiteral("QGroupBox { color: white; } QLabel { color: white; }"));
    auto* l = new QVBoxLayout(frame);
    l->addWidget(new QLabel(QStringLiteral("Select Comm Port"), frame));
    m_ports = new QComboBox(frame);
    m_ports->setObjectName(QStringLiteral("CboPort"));
    l->addWidget(m_ports);
    m_log = new QTextEdit(frame);
    m_log->setObjectName(QStringLiteral("RichTextBox1"));
    m_log->setReadOnly(true);
    m_log->setFocusPolicy(Qt::NoFocus); // the focus passes on to the input line
    m_log->setMinimumSize(600, 300);
    l->addWidget(m_log);
    m_line = new QLineEdit(frame);
    m_line->setObjectName(QStringLiteral("TxtSend"));
    l->addWidget(m_line);
    m_exit = new QPushButton(QStringLiteral("E&xit"), frame);
    m_exit->setObjectName(QStringLiteral("CmdExit"));
    m_exit->setAutoDefault(true);
    l->addWidget(m_exit, 0, Qt::AlignCenter);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(frame, 0, Qt::AlignCenter);

    applyButtonConventions();
    // activated comes from the user's choice alone, so filling the list and clearing the selection
    // below open no port.
    connect(m_ports, &QComboBox::activated, this, &FrmSerialCheck::choosePort);
    connect(m_line, &QLineEdit::returnPressed, this, &FrmSerialCheck::send);
    connect(m_exit, &QPushButton::clicked, this, &FrmSerialCheck::exitScreen);
    connect(m_port.get(), &serial::Port::onComm, this, &FrmSerialCheck::received);
    PortCheck();
    m_ports->setCurrentIndex(-1);
    m_ports->setFocus();
}

FrmSerialCheck::~FrmSerialCheck() {
    // Covers a screen destroyed without passing through exitScreen().
    if (m_port->portOpen()) m_port->close();
}

void FrmSerialCheck::PortCheck() {
    m_ports->clear();
    for (int n = 1; n <= kHighestPort; ++n) {
        // The device path is cleared before a number is set, so a path chosen earlier does not
        // stay in force.
        m_port->setDevice({});
        m_port->setCommPort(n);
        const serial::PortError err = m_port->open();
        // A port in use exists all the same and is listed; other errors leave the number out. The
        // number is stored as an int, which choosePort() relies on.
        if (err.ok() || err.code == serial::kPortInUse) m_ports->addItem(QString::number(n), n);
        if (m_port->portOpen()) m_port->close();
    }
    // A USB adapter or pseudo-terminal named in the settings is not among the numbered ports.
    const QString device = ctx().settings.meterDevice.trimmed();
    // Stored as a string, so that choosePort() sets it as a path and not as a number.
    if (!device.isEmpty()) m_ports->addItem(device, device);
}

void FrmSerialCheck::choosePort(int index) {
    if (index < 0) return;
    if (m_port->portOpen()) m_port->close();
    const QVariant v = m_ports->itemData(index);
    // For example, entry "3" carries the int 3 and goes to setCommPort(), while a device path
    // carries a string and goes to setDevice().
    if (v.typeId() == QMetaType::QString) {
        m_port->setDevice(v.toString());
    } else {
        m_port->setDevice({});
        m_port->setCommPort(v.toInt());
    }
    m_chosen = true;
    const serial::PortError err = m_port->open();
    if (!err.ok()) {
        // The message may outlive the screen, so the focus is set only if the screen still exists.
        const QPointer<FrmSerialCheck> self(this);
        ctx().prompter.message(
            err.code == serial::kPortInUse
                ? QStringLiteral("Comm port already open")
                : QStringLiteral("The port %1 cannot be opened: %2").arg(m_port->deviceName(), err.text),
            PromptIcon::Error);
        if (self) m_ports->setFocus();
        return;
    }
    m_port->setRThreshold(1);
    m_line->setFocus();
}

void FrmSerialCheck::send() {
    const QPointer<FrmSerialCheck> self(this);
    if (!m_chosen) {
        ctx().prompter.message(QStringLiteral("Select Comm port"), PromptIcon::Information);
        if (self) m_ports->setFocus();
        return;
    }
    if (!m_port->portOpen()) {
        ctx().prompter.message(QStringLiteral("Port already opened"), PromptIcon::Information);
        return;
    }
    // CR LF ends the line sent, the same ending received() waits for in the replies.
    m_port->output(m_line->text().toLatin1() + "\r\n");
    m_line->clear();
}

void FrmSerialCheck::received(int event) {
    if (event != serial::kEvReceive && event != 3) return;
    // A reply can arrive in pieces: "AB" and then "C\r\n" wait here together and are logged as one
    // entry, "ABC".
    m_pending += m_port->input();
    // Text without CR LF keeps waiting, and a buffer of blanks or empty lines adds no entry.
    if (m_pending.trimmed().isEmpty() || !m_pending.contains("\r\n")) return;
    if (!m_logText.isEmpty()) m_logText += QLatin1Char('\n');
    m_logText += QString::fromLatin1(m_pending.trimmed());
    // The log is shown again from the whole text collected so far, so m_logText has to keep every
    // earlier entry.
    m_log->setPlainText(m_logText);
    m_pending.clear();
}

void FrmSerialCheck::exitScreen() {
    // The port is released before the screen goes, so that the next user of it finds it free.
    if (m_port->portOpen()) m_port->close();
    closeSelf(); // the frame re-enables the console and focuses "Comm&Port Check"
}

} // namespace fx::service
