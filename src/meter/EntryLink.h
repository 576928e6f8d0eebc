// The meter link of the entry screen: opening the port on Save, the keep-alive, the handshake,
// identification and arming, and the result block that is judged and stored.
#pragma once

#include "meter/MeterLink.h"

namespace fx::meter {

class EntryLink : public MeterLink {
    Q_OBJECT
public:
    static inline const QString kPortInUse = QStringLiteral(
        "COMM port already in use.Try to close the application using COMM port and reconnect again.");
    // The line went away while the test ran (%1: the port): what happened and what to do.
    static inline const QString kLineLost = QStringLiteral(
        "The meter on %1 stopped answering: its cable was pulled out or the meter was switched off.\n"
        "Check that the cable is plugged in and the meter is on and in PC mode, then press Reconnect.");
    static inline const QString kStartTest = QStringLiteral("Start the test in Fumetrix");
    static inline const QString kChecking = QStringLiteral("Checking communication with Fumetrix");
    static inline const QString kEstablished = QStringLiteral("Communication established with Fumetrix");

    // The port belongs to the screen; destroy the link with the screen, before the port.
    EntryLink(serial::Port& port, Clock& clock, Prompter& prompter, TrialValues& tv, PortConfig cfg,
              QObject* parent = nullptr);
    ~EntryLink() override;

    // True when the port is open (or already was), false after the port-in-use frame was shown.
    Task<bool> check_commport();
    // True when the meter answered within 10 attempts; stops the keep-alive then.
    Task<bool> CheckCommunication();
    // After a successful handshake: identify the meter and, when it is ours, wait for the result block
    // (receive events from 10 characters on). A meter that is not ours gets no receive threshold: no block
    // is taken from it. Returns the identification's result.
    Task<bool> armForResult();

    // ESC on the screen itself; read before every handshake attempt.
    void setEscRequested(int v) { m_escRequested = v; }
    int EscRequested() const { return m_escRequested; }

    // PC_COMM: "QCC" every second from the opening of the port until the meter answered.
    void startKeepAlive(int intervalMs = 1000) { m_keepAlive.start(intervalMs); }
    void stopKeepAlive() { m_keepAlive.stop(); }
    bool keepAliveActive() const { return m_keepAlive.isActive(); }

signals:
    void portInUseFrameVisible(bool visible); // FrameCommError
    void messageFrameVisible(bool visible);   // Frame_Mesg, with the text of messageChanged
    // A block passed the parser: run the Bharat-stage judgement now (it replaces Result and the message).
    void blockDecoded();
    // The block is accepted and the vehicle class asked: store the record.
    void blockAccepted();

private:
    Task<> judge() override;
    int settleMs() const override { return 1000; } // so that a whole block has arrived

    int m_escRequested = 0;
    KeepAliveTimer m_keepAlive;
};

} // namespace fx::meter
