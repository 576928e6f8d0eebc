// What the register tests share: the program run as a child, a station of signed tests whose register is a
// private PostgreSQL server, and a register made by --register-init as the chain's administrator would.
#pragma once

#include "PgServer.h"
#include "TempStation.h"
#include "platform/pg/Pg.h"
#include "store/RecordSeal.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

namespace fx::test {

inline const QString kPassword = QStringLiteral("Reg1ster:pw");

struct ProgramRun {
    int code;
    QString out;
};

inline QString program() {
    return QString::fromUtf8(qgetenv("FX_BINARY_DIR")) + QStringLiteral("/bin/fumetrix");
}

inline ProgramRun runProgram(const QStringList& arguments) {
    QProcess p;
    p.start(program(), arguments);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError())};
}

inline QStringList args(const QString& what, const QString& dir) {
    return {what, QStringLiteral("--station"), dir};
}

inline ProgramRun run(const QString& what, const QString& dir) {
    return runProgram(args(what, dir));
}

// A password file of one line for `user` ("*" for any).
inline void writePassfile(const QString& path, const QString& user) {
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write((QStringLiteral("*:*:*:") + user + QLatin1Char(':') +
             QString(kPassword).replace(QLatin1Char(':'), QStringLiteral("\\:")) + QLatin1Char('\n'))
                .toUtf8());
    f.close();
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The day of the station's i-th test (from 1): 31 December 2026, or spread over 40 days from 25 November
// 2026, so that December 2026 has tests on either side of it.
inline QDate testDay(int i, bool spread) {
    return spread ? QDate(2026, 11, 25).addDays((i - 1) % 40) : QDate(2026, 12, 31);
}
// Its result: every third FAIL, the others PASS; spread, every eleventh ABORTED (taking precedence) too.
inline QString testResult(int i, bool spread) {
    return spread && i % 11 == 0 ? QStringLiteral("ABORTED")
           : i % 3               ? QStringLiteral("PASS")
                                 : QStringLiteral("FAIL");
}

// A station of `count` signed tests whose register is `url`, with the role's password in an owner-only
// password file.
struct SyncStation {
    SyncStation(const QString& centre, const QString& url, int count, bool photos = false,
                bool spreadDays = false)
        : spread(spreadDays), station([] {
              StationSettings s;
              s.sealKey = seal::NewSealKey();
              return s;
          }()) {
        station.setCustomer(QStringLiteral("CentreCode"), centre);
        station.setCustomer(QStringLiteral("StationName"), QStringLiteral("Centre ") + centre);
        passfile = station.root() + QStringLiteral("/register.pass");
        writePassfile(passfile, QStringLiteral("*"));
        {
            QSettings ini(station.folder().iniPath(), QSettings::IniFormat);
            ini.setValue(QStringLiteral("sync/url"), url);
            ini.setValue(QStringLiteral("sync/passfile"), passfile);
            ini.setValue(QStringLiteral("sync/photos"), photos);
            ini.setValue(QStringLiteral("sync/batch"), 7);
        }
        add(1, count);
    }
    // Stores and signs the tests first..last.
    void add(int first, int last) {
        db::Connection& c = station.main();
        db::Transaction t(c);
        const QString centre =
            c.first(QStringLiteral("SELECT CentreCode FROM customer ORDER BY rowid LIMIT 1")).text(0);
        QStringList serials;
        for (int i = first; i <= last; ++i) {
            const QString serial = serialOf(centre, i);
            c.exec(QStringLiteral(
                       "INSERT INTO reading (Jobno, Serialno, VehicleNo, Result, Kavg, Remarks, Testdate) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                   {i, serial, QStringLiteral("MH01AB%1").arg(i, 4, 10, QLatin1Char('0')),
                    testResult(i, spread), 0.5 + i % 7, QStringLiteral("-----"), testDay(i, spread)});
            station.image().exec(
                QStringLiteral("INSERT INTO image1 (Jobno, Path, Photo) VALUES (?, ?, ?)"),
                {serial, QStringLiteral("p.jpg"), QByteArray("\xff\xd8jpeg-") + serial.toLatin1()});
            serials << serial;
        }
        seal::SealTests(c, station.settings().sealKey, serials);
        t.commit();
    }
    static QString serialOf(const QString& centre, int i) {
        return centre + QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0'));
    }
    // What the storing step does: one test and its seal in one transaction (on the station's own
    // connection, beside a sync's).
    void store(const QString& serial) {
        db::Connection& c = station.main();
        db::Transaction t(c);
        c.exec(
            QStringLiteral("INSERT INTO reading (Serialno, VehicleNo, Result, Kavg, Testdate) VALUES (?, ?, "
                           "'PASS', 0.9, '2026-12-31')"),
            {serial, QStringLiteral("KL07C") + serial.right(4)});
        seal::SealTest(c, station.settings().sealKey, serial);
        t.commit();
    }
    // Serial number → seal tag, as the station holds them.
    QHash<QString, QString> tags() {
        QHash<QString, QString> h;
        for (const db::Row& r : station.main().query(
                 QStringLiteral("SELECT Serialno, Tag FROM testseal WHERE Ver > 0 ORDER BY Seq")))
            h.insert(r.text(0), r.text(1));
        return h;
    }
    bool spread;
    test::TempStation station;
    QString passfile;
};

#define FX_NEED_SERVER(server)                                                                               \
    do {                                                                                                     \
        QString why;                                                                                         \
        if (!::fx::test::PgServer::possible(&why)) GTEST_SKIP() << why.toStdString();                        \
        ASSERT_TRUE((server).ok()) << (server).error().toStdString();                                        \
    } while (0)

// The connection string of `conninfo` as another user.
inline QString asUser(const QString& conninfo, const QString& user) {
    return QString(conninfo).replace(QStringLiteral("user=postgres"), QStringLiteral("user=") + user);
}

// A register made as the chain's administrator makes it: a new database of the superuser and
// fumetrix --register-init with the centres' roles and their passwords from the administrator's password
// file. Returns the superuser's connection string (empty with a failure recorded).
inline QString makeRegister(PgServer& server, const QStringList& centres) {
    const QString su = server.createDatabase();
    if (su.isEmpty()) {
        ADD_FAILURE() << server.error().toStdString();
        return {};
    }
    QTemporaryDir dir;
    const QString pass = dir.filePath(QStringLiteral("admin.pass"));
    {
        QFile f(pass);
        f.open(QIODevice::WriteOnly);
        for (const QString& c : centres)
            f.write((QStringLiteral("*:*:*:centre_") + c.toLower() + QStringLiteral(":") +
                     QString(kPassword).replace(QLatin1Char(':'), QStringLiteral("\\:")) + QLatin1Char('\n'))
                        .toUtf8());
        f.close();
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    QStringList a{QStringLiteral("--register-init"), su, QStringLiteral("--passfile"), pass};
    for (const QString& c : centres)
        a << QStringLiteral("--centre") << c;
    const ProgramRun r = runProgram(a);
    if (r.code != 0) {
        ADD_FAILURE() << r.out.toStdString();
        return {};
    }
    return su;
}

// The connection string's database name.
inline QString dbName(const QString& conninfo) {
    return conninfo.section(QStringLiteral("dbname="), 1).section(QLatin1Char(' '), 0, 0);
}

// A register made by --register-init for the centre of `role` ("centre_gj05": GJ05), as that role.
inline QString registerFor(PgServer& server, const QString& role) {
    const QString su = makeRegister(server, {role.mid(7).toUpper()});
    return su.isEmpty() ? QString() : asUser(su, role);
}

// Serial number → (seal tag, versions, Result, photo) as the register holds them for a centre.
struct Held {
    QString tag;
    int versions;
    QString result, remarks;
    QByteArray photo;
    QString place;
};
inline QHash<QString, Held> held(pg::Connection& c, const QString& centre) {
    QHash<QString, Held> h;
    const pg::Result r =
        c.exec(QStringLiteral("SELECT serialno, seal_tag, versions, test->>'Result' AS result, "
                              "test->>'Remarks' AS remarks, photo, place FROM register_test "
                              "WHERE centre_code = $1"),
               {centre});
    for (int i = 0; i < r.rows(); ++i)
        h.insert(r.text(i, QStringLiteral("serialno")),
                 {r.text(i, QStringLiteral("seal_tag")), r.value(i, QStringLiteral("versions")).toInt(),
                  r.text(i, QStringLiteral("result")), r.text(i, QStringLiteral("remarks")),
                  r.bytes(i, QStringLiteral("photo")), r.text(i, QStringLiteral("place"))});
    return h;
}

// A connection as the superuser to the database of a register's connection string.
inline std::unique_ptr<pg::Connection> registerConnection(PgServer& server, const QString& url) {
    return pg::Connection::open(server.conninfo(dbName(url)));
}

} // namespace fx::test
