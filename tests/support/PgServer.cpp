#include "PgServer.h"

#include "platform/pg/Pg.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <memory>
#include <pwd.h>
#include <unistd.h>

namespace fx::test {

namespace {

const QString kBin = QStringLiteral("/usr/lib/postgresql/15/bin/");
const QString kPrefix = QStringLiteral("fumetrix-pg-");

qint64 pidInFile(const QString& dataDir) {
    QFile f(QDir(dataDir).filePath(QStringLiteral("postmaster.pid")));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    return f.readLine().trimmed().toLongLong();
}

// Waits until the server is gone: it removes its pid file last, after its children ended. (Its parent is
// not this process, so a zombie of it may stay until someone reaps it; the file tells.)
bool waitGone(const QString& dataDir, int ms) {
    const QDeadlineTimer deadline(ms);
    while (QFileInfo::exists(QDir(dataDir).filePath(QStringLiteral("postmaster.pid")))) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(20);
    }
    return true;
}

void stopServer(const QString& dataDir, int signal) {
    const qint64 pid = pidInFile(dataDir);
    if (pid <= 0) return;
    ::kill(pid_t(pid), signal);
    if (!waitGone(dataDir, 15000)) {
        ::kill(pid_t(pid), SIGQUIT);
        waitGone(dataDir, 5000);
    }
}

// Servers of test processes that died without stopping them.
void removeStale() {
    static const QRegularExpression name(QStringLiteral("^") + kPrefix + QStringLiteral("(\\d+)$"));
    const QDir tmp = QDir::temp();
    for (const QString& d : tmp.entryList({kPrefix + QStringLiteral("*")}, QDir::Dirs)) {
        const auto m = name.match(d);
        if (!m.hasMatch() || (::kill(m.captured(1).toInt(), 0) != 0 && errno == ESRCH)) {
            if (!m.hasMatch()) continue;
            stopServer(tmp.filePath(d + QStringLiteral("/data")), SIGQUIT);
            QDir(tmp.filePath(d)).removeRecursively();
        }
    }
}

bool runAsPostgres(const QStringList& command, QString* error) {
    QProcess p;
    p.start(QStringLiteral("/usr/sbin/runuser"),
            QStringList{QStringLiteral("-u"), QStringLiteral("postgres"), QStringLiteral("--")} + command);
    if (!p.waitForFinished(90000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = command.join(QLatin1Char(' ')) + QStringLiteral(": ") +
                 QString::fromLocal8Bit(p.readAllStandardError()) + p.errorString();
        return false;
    }
    return true;
}

// A folder of the postgres user's only.
bool makeFolder(const QString& dir, QString* error) {
    const passwd* pw = ::getpwnam("postgres");
    if (!QDir().mkpath(dir) || ::chown(dir.toLocal8Bit().constData(), pw->pw_uid, pw->pw_gid) != 0) {
        *error = QStringLiteral("cannot make ") + dir + QStringLiteral(" for the postgres user");
        return false;
    }
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

// A new cluster in `data`: initdb, and the superuser trusted on the socket while every other role shows its
// password.
bool initCluster(const QString& data, QString* error) {
    // No fsync: the cluster lives for one test process.
    if (!runAsPostgres({kBin + QStringLiteral("initdb"), QStringLiteral("-D"), data, QStringLiteral("-U"),
                        QStringLiteral("postgres"), QStringLiteral("-A"), QStringLiteral("trust"),
                        QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-locale"),
                        QStringLiteral("--no-sync")},
                       error))
        return false;
    QFile hba(QDir(data).filePath(QStringLiteral("pg_hba.conf")));
    if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        hba.write("local all postgres trust\nlocal all all scram-sha-256\n") < 0) {
        *error = QStringLiteral("cannot write pg_hba.conf");
        return false;
    }
    return true;
}

// The template's folder for a name of letters, digits, - and _ (empty for any other).
QString templateFolder(const QString& name) {
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
    if (!plain.match(name).hasMatch()) return {};
    return QDir::temp().filePath(kPrefix + QStringLiteral("template-") + name);
}

// The template's cluster, when `name` names one that is there.
QString templateData(const QString& name) {
    if (name.isEmpty()) return {};
    const QString dir = templateFolder(name);
    if (dir.isEmpty() || !QFileInfo::exists(QDir(dir).filePath(QStringLiteral("data/PG_VERSION")))) return {};
    return QDir(dir).filePath(QStringLiteral("data"));
}

} // namespace

bool PgServer::possible(QString* why) {
    if (::geteuid() != 0) {
        *why = QStringLiteral("the private PostgreSQL server runs as the postgres user, which needs root");
        return false;
    }
    for (const QString& f : {kBin + QStringLiteral("initdb"), kBin + QStringLiteral("pg_ctl"),
                             QStringLiteral("/usr/sbin/runuser")})
        if (!QFileInfo::exists(f)) {
            *why = f + QStringLiteral(" is missing: ./dev installs postgresql-15");
            return false;
        }
    if (!::getpwnam("postgres")) {
        *why = QStringLiteral("no postgres user: ./dev installs postgresql-15, which makes it");
        return false;
    }
    return true;
}

PgServer& PgServer::shared() {
    static PgServer server;
    return server;
}

PgServer::PgServer() {
    if (!possible(&m_error)) return;
    removeStale();
    m_dir = QDir::temp().filePath(kPrefix + QString::number(QCoreApplication::applicationPid()));
    QDir(m_dir).removeRecursively();
    if (!makeFolder(m_dir, &m_error)) return;
    const QString data = QDir(m_dir).filePath(QStringLiteral("data"));
    const QString from = templateData(qEnvironmentVariable("FX_PG_TEMPLATE"));
    if (!from.isEmpty()) {
        // The postgres user copies its own files: the copy is its, with the modes the server demands.
        if (!run({QStringLiteral("/bin/cp"), QStringLiteral("-a"), from, data})) return;
    } else if (!initCluster(data, &m_error)) {
        return;
    }
    start();
}

QString PgServer::makeTemplate(const QString& name) {
    QString error;
    if (!possible(&error)) return error;
    const QString dir = templateFolder(name);
    if (dir.isEmpty()) return QStringLiteral("no template name");
    // Made aside and moved into place whole: a server that starts meanwhile finds none, never half of one.
    const QString part = dir + QStringLiteral(".part");
    QDir(part).removeRecursively();
    QDir(dir).removeRecursively();
    if (!makeFolder(part, &error) || !initCluster(QDir(part).filePath(QStringLiteral("data")), &error))
        return error;
    return QDir().rename(part, dir) ? QString()
                                    : QStringLiteral("cannot move ") + part + QStringLiteral(" to ") + dir;
}

QString PgServer::removeTemplate(const QString& name) {
    const QString dir = templateFolder(name);
    if (dir.isEmpty()) return QStringLiteral("no template name");
    // It is never started; a server left running on it by hand is stopped by its pid first.
    stopServer(QDir(dir).filePath(QStringLiteral("data")), SIGQUIT);
    return QDir(dir).removeRecursively() ? QString() : QStringLiteral("cannot remove ") + dir;
}

bool PgServer::start() {
    const QString data = QDir(m_dir).filePath(QStringLiteral("data"));
    const QString options = QStringLiteral("-k %1 -p %2 -c listen_addresses= -c fsync=off "
                                           "-c synchronous_commit=off -c full_page_writes=off")
                                .arg(m_dir)
                                .arg(kPort);
    if (!run({kBin + QStringLiteral("pg_ctl"), QStringLiteral("-D"), data, QStringLiteral("-l"),
              QDir(m_dir).filePath(QStringLiteral("server.log")), QStringLiteral("-w"), QStringLiteral("-t"),
              QStringLiteral("60"), QStringLiteral("-o"), options, QStringLiteral("start")})) {
        m_error += QStringLiteral("\n") + log();
        return false;
    }
    m_error.clear();
    return true;
}

bool PgServer::stop() {
    if (m_dir.isEmpty()) return false;
    const QString data = QDir(m_dir).filePath(QStringLiteral("data"));
    if (pidInFile(data) <= 0) return false;
    stopServer(data, SIGINT); // a fast shutdown: open sessions are cut
    return !QFileInfo::exists(QDir(data).filePath(QStringLiteral("postmaster.pid")));
}

PgServer::~PgServer() {
    if (m_dir.isEmpty()) return;
    stopServer(QDir(m_dir).filePath(QStringLiteral("data")), SIGQUIT);
    QDir(m_dir).removeRecursively();
}

QString PgServer::conninfo(const QString& db, const QString& user) const {
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4").arg(m_dir).arg(kPort).arg(db, user);
}

QString PgServer::createDatabase(const QString& owner) {
    if (!ok()) return {};
    const QString name = QStringLiteral("fx_test_%1").arg(++m_databases);
    try {
        auto c = pg::Connection::open(conninfo(QStringLiteral("postgres")));
        // A name cannot be a bound parameter; this one is made here, of letters and digits only.
        c->exec(QStringLiteral("CREATE DATABASE ") + name +
                (owner.isEmpty() ? QString() : QStringLiteral(" OWNER ") + owner));
    } catch (const pg::PgError& e) {
        m_error = e.message();
        return {};
    }
    return conninfo(name);
}

bool PgServer::createRole(const QString& name, const QString& password) {
    static const QRegularExpression plain(QStringLiteral("^[a-z][a-z0-9_]*$"));
    if (!ok() || !plain.match(name).hasMatch()) return false;
    try {
        auto c = pg::Connection::open(conninfo(QStringLiteral("postgres")));
        c->exec(QStringLiteral("CREATE ROLE ") + name + QStringLiteral(" LOGIN"));
        // A role's password cannot be a bound parameter either: the server's format() quotes it.
        const pg::Result r =
            c->exec(QStringLiteral("SELECT format('ALTER ROLE %I PASSWORD %L', $1::text, $2::text)"),
                    {name, password});
        c->exec(r.text(0, QStringLiteral("format")));
    } catch (const pg::PgError& e) {
        m_error = e.message();
        return false;
    }
    return true;
}

QString PgServer::log() const {
    QFile f(QDir(m_dir).filePath(QStringLiteral("server.log")));
    return f.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(f.readAll()) : QString();
}

bool PgServer::run(const QStringList& command) {
    return runAsPostgres(command, &m_error);
}

} // namespace fx::test
