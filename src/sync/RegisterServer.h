// The chain's register on its own side: the schema its administrator makes and upgrades (versioned like a
// station's), one login role per centre, and row-level security so that a centre's role writes and reads
// only its own centre's tests. A station never makes or changes the register's tables: it checks that they
// are there, of a version it knows, and that its role is its own centre's.
#pragma once

#include "platform/pg/Pg.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <stdexcept>

namespace fx::sync {

// The register's schema version this program makes and writes to.
inline constexpr int kRegisterVersion = 5;

// The register will not take this station's tests (no schema, an unknown version, a role that is not this
// centre's, a row its policy refuses): nothing the next try changes until the administrator does.
class RegisterRefused : public std::runtime_error {
public:
    explicit RegisterRefused(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// A centre code the register takes: 1 to 20 letters and digits (it names the centre's role, so nothing
// else may reach the server's SQL).
bool ValidCentreCode(const QString& code);
// The login role of a centre: "centre_" and the code in small letters ("MH01" → "centre_mh01").
QString CentreRole(const QString& code);

struct CentreSetup {
    QString code, role;
    bool roleCreated = false; // else it was there already
    bool passwordSet = false; // the password file had a line for the role
};

struct RegisterInit {
    int fromVersion = 0; // 0: the database had no register
    int toVersion = 0;
    QVector<CentreSetup> centres;
};

// Makes the register's schema in the database `admin` is connected to, or upgrades it to kRegisterVersion,
// and adds each centre (code as ValidCentreCode, stored in capitals) with its role. A role's password is
// taken from the line of `passfile` (a libpq password file) whose user name is the role, sent only as the
// server's stored form of it; without such a line the role is made without one and cannot log in yet.
// One transaction: nothing changes unless all of it does. `upTo` stops at an older version (a register as an
// older program made it, to upgrade later). Throws pg::PgError and std::invalid_argument (a code refused,
// or a role of that name that bypasses the policy).
RegisterInit InitRegister(pg::Connection& admin, const QStringList& centres, const QString& passfile,
                          int upTo = kRegisterVersion);

// The password of `user` in a libpq password file (host:port:database:user:password, "\" escaping ":" and
// "\"); empty when no line names the user itself ("*" lines do not count: every role would get one password).
QByteArray PasswordFor(const QString& passfile, const QString& user);

// What a station checks before it sends: the register has its schema, of the version this program writes,
// and the connected role is the one of `centre` (compared without case). Returns the centre code as the
// register spells it. Throws RegisterRefused, pg::PgError.
QString CheckRegister(pg::Connection& server, const QString& centre);

} // namespace fx::sync
