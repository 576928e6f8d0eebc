// A private PostgreSQL 15 server for a test process: a cluster in a temporary folder owned by the postgres
// user, started with pg_ctl on a Unix socket in that folder only (no TCP), stopped by its process id and
// removed at the end. One server per test process (shared()); each test takes a fresh database of it.
//
// The cluster is a copy of the suite's template when FX_PG_TEMPLATE names one (the CTest fixture PgTemplate
// makes it once per run, see tests/support/CMakeLists.txt), else initdb makes it. A copy takes a tenth of
// initdb's time; each process still has a server of its own, because its tests make cluster-wide roles and
// stop the server under a sync.
#pragma once

#include <QString>

namespace fx::test {

class PgServer {
public:
    // The server refuses to run as root, and the tests run as root: it runs as the postgres user, which
    // needs root to switch to, and the packages ./dev installs.
    static bool possible(QString* why);
    // The process's server, started on first use and stopped when the process exits.
    static PgServer& shared();

    // The template cluster in the folder `name` of the temporary folder: made by initdb as every server's
    // cluster would be, never started; removed by removeTemplate. Empty, or what failed.
    static QString makeTemplate(const QString& name);
    static QString removeTemplate(const QString& name);

    PgServer();
    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    bool ok() const { return m_error.isEmpty(); }
    QString error() const { return m_error; }
    QString socketDir() const { return m_dir; }
    int port() const { return kPort; }

    // A connection string for database `db` as `user` (the superuser postgres by default).
    QString conninfo(const QString& db, const QString& user = QStringLiteral("postgres")) const;
    // A new, empty database (its name made here) owned by `owner` (a role of createRole(); empty: the
    // superuser); its connection string as the superuser, or empty with error() set.
    QString createDatabase(const QString& owner = {});
    // A role that logs in with a password only (the superuser alone is trusted on the socket); its name of
    // lower-case letters, digits and _.
    bool createRole(const QString& name, const QString& password);
    // Stops and starts the same server (a register that goes away and comes back).
    bool stop();
    bool start();
    QString log() const;

private:
    bool run(const QStringList& command);

    // Any port is free: nothing else listens in this private socket folder, and TCP is off.
    static constexpr int kPort = 5433;
    QString m_dir, m_error;
    int m_databases = 0;
};

} // namespace fx::test
