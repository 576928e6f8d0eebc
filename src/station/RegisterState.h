// What the running program knows of the background sync with the chain's register: the main screen's line,
// the viewer's mark and the service console read it; the sync updates it on the program's own thread.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QSet>
#include <QString>

namespace fx {

struct RegisterState {
    bool configured = false; // sync/url is set: the program sends its tests
    int pending = -1;        // tests still to send; -1: not counted yet
    QDateTime lastSent;      // the last try that reached the register (invalid: none yet)
    QDateTime lastTry;       // the last try, whatever came of it
    bool failed = false;     // the last try did not reach the register, or it refused tests
    QString reason;          // why (never the password or the password file's contents)
    QSet<QString> differs;   // serial numbers whose seal is not the one the register holds

    // "Register: 3 tests to send, last sent 10:42"; the day too when the last send was not today.
    QString line(const QDate& today) const {
        QString s;
        if (pending < 0)
            s = QStringLiteral("Register: not checked yet");
        else if (pending == 0)
            s = QStringLiteral("Register: all tests sent");
        else if (pending == 1)
            s = QStringLiteral("Register: 1 test to send");
        else
            s = QStringLiteral("Register: %1 tests to send").arg(pending);
        if (lastSent.isValid())
            s += QStringLiteral(", last sent ") + lastSent.toString(lastSent.date() == today
                                                                        ? QStringLiteral("HH:mm")
                                                                        : QStringLiteral("dd/MM/yyyy HH:mm"));
        else if (pending != 0)
            s += QStringLiteral(", nothing sent yet");
        if (failed) s += QStringLiteral(" (last try failed)");
        return s;
    }
};

} // namespace fx
