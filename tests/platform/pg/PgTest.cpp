// The PostgreSQL client against a private server: values go as bound parameters and come back as sent,
// errors carry the server's code, an unfinished transaction leaves nothing, and a password comes from a
// password file only.
#include "platform/pg/Pg.h"
#include "PgServer.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace fx::pg {
namespace {

using test::PgServer;

// Runs the client against one PostgreSQL server shared by the tests, each of which creates its own
// database there and connects with the URL it gets back. Statements go through exec with their
// parameters, and failures arrive as PgError, which the tests inspect for code, connection state
// and message. The server check comes first in each test: it skips where no server is possible and
// fails where one did not start. It has to be a macro, because both outcomes return from the test
// body itself.
#define FX_NEED_SERVER(server)                                                                               \
    do {                                                                                                     \
        QString why;                                                                                         \
        if (!PgServer::possible(&why)) GTEST_SKIP() << why.toStdString();                                    \
        ASSERT_TRUE((server).ok()) << (server).error().toStdString();                                        \
    } while (0)

TEST(Pg, ValuesGoAsParametersAndComeBackAsSent) {
    PgServer& server = PgServer::shared();
    FX_NEED_SERVER(server);
    const QString url = server.createDatabase();
    ASSERT_FALSE(url.isEmpty()) << server.error().toStdString();
    auto c = Connection::open(url);
    c->exec(
        QStringLiteral("CREATE TABLE v (k int PRIMARY KEY, t text, i bigint, d double precision, b boolean, "
                       "day date, blob bytea)"));
    // The length is given because the data starts with a zero byte, where a length found by
    // scanning would stop at 0.
    const QByteArray bytes("\x00\x01'\\x00\xff", 6);
    // An invalid variant, a null string or a null byte array here stands for SQL NULL.
    struct Case {
        QString t;
        QVariant i, d, b, day;
        QByteArray blob;
    };
    // 1 << 40 is 1099511627776, too large for 32 bits, and 29 February 2000 exists only in a leap
    // year. The third row's blob is empty but not null, the fourth row's is null, so the two must
    // stay distinct.
    const QVector<Case> cases{
        {QStringLiteral("O'Brien \\ \"x\""), 7, 1.25, true, QDate(2026, 12, 31), bytes},
        {QStringLiteral("'); DROP TABLE v; --"), qint64(1) << 40, -0.1, false, QDate(2000, 2, 29), {}},
        {QStringLiteral("मोटर ₹ 45°"), {}, {}, {}, {}, QByteArray("", 0)},
        {QString(), {}, {}, {}, {}, {}},
    };
    for (int k = 0; k < cases.size(); ++k) {
        const Case& x = cases[k];
        // In Qt 6 a variant holding a null QString or QByteArray is not itself null, so nulls are
        // turned into an invalid variant first.
        c->exec(QStringLiteral("INSERT INTO v VALUES ($1, $2, $3, $4, $5, $6, $7)"),
                {k, x.t.isNull() ? QVariant() : QVariant(x.t), x.i, x.d, x.b, x.day,
                 x.blob.isNull() ? QVariant() : QVariant(x.blob)});
    }
    // The order matters: row k of the result is compared with cases[k], and SQL promises no order
    // without ORDER BY.
    const Result r = c->exec(QStringLiteral("SELECT * FROM v WHERE k >= $1 ORDER BY k"), {0});
    ASSERT_EQ(r.rows(), cases.size());
    for (int k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(k);
        const Case& x = cases[k];
        // Checked apart from the text, since a null and an empty QString compare equal. The same
        // goes for the number below, where NULL converts to 0.
        EXPECT_EQ(r.isNull(k, QStringLiteral("t")), x.t.isNull());
        EXPECT_EQ(r.text(k, QStringLiteral("t")), x.t);
        EXPECT_EQ(r.value(k, QStringLiteral("i")).isNull(), x.i.isNull());
        EXPECT_EQ(r.value(k, QStringLiteral("i")).toLongLong(), x.i.toLongLong());
        EXPECT_DOUBLE_EQ(r.value(k, QStringLiteral("d")).toDouble(), x.d.toDouble());
        // PostgreSQL writes booleans as t and f in text form; NULL is expected as an empty string.
        EXPECT_EQ(r.text(k, QStringLiteral("b")), x.b.isNull() ? QString() : x.b.toBool() ? u"t"_s : u"f"_s);
        // A missing date formats to an empty string, which matches the text expected for NULL.
        EXPECT_EQ(r.text(k, QStringLiteral("day")), x.day.toDate().toString(Qt::ISODate));
        EXPECT_EQ(r.isNull(k, QStringLiteral("blob")), x.blob.isNull());
        EXPECT_EQ(r.bytes(k, QStringLiteral("blob")), x.blob);
    }
    EXPECT_THROW(r.value(0, QStringLiteral("nothing")), PgError);
}

TEST(Pg, ErrorsCarryTheServersCodeAndAnUnfinishedTransactionLeavesNothing) {
    PgServer& server = PgServer::shared();
    FX_NEED_SERVER(server);
    auto c = Connection::open(server.createDatabase());
    c->exec(QStringLiteral("CREATE TABLE u (k int PRIMARY KEY)"));
    c->exec(QStringLiteral("INSERT INTO u VALUES ($1)"), {1});
    try {
        c->exec(QStringLiteral("INSERT INTO u VALUES ($1)"), {1});
        FAIL() << "a second row of the same key went in";
    } catch (const PgError& e) {
        // 23505 is the SQLSTATE for a unique violation. The statement failed, but the connection
        // stays usable.
        EXPECT_EQ(e.sqlState(), QStringLiteral("23505"));
        EXPECT_FALSE(e.connectionLost());
    }
    try {
        // The second insert throws before commit, so t is destroyed while the try block unwinds,
        // ahead of the catch body.
        Transaction t(*c);
        c->exec(QStringLiteral("INSERT INTO u VALUES ($1)"), {2});
        c->exec(QStringLiteral("INSERT INTO nowhere VALUES ($1)"), {3});
        t.commit();
        FAIL() << "a missing table was written";
    } catch (const PgError& e) {
        EXPECT_EQ(e.sqlState(), QStringLiteral("42P01"));
    }
    EXPECT_TRUE(c->ok());
    // Only key 1 from before the transaction is left; had key 2 survived, the count would be 2. An
    // open failed transaction would also make this query fail.
    EXPECT_EQ(c->exec(QStringLiteral("SELECT count(*) AS n FROM u")).text(0, QStringLiteral("n")), u"1"_s);
    // Two statements in one text are refused: one statement, one call.
    EXPECT_THROW(c->exec(QStringLiteral("SELECT 1; SELECT 2")), PgError);
}

TEST(Pg, APasswordComesFromThePasswordFileAndNeverShows) {
    PgServer& server = PgServer::shared();
    FX_NEED_SERVER(server);
    // The colon is deliberate test data: it separates fields in a password file and must be
    // escaped there.
    const QString password = QStringLiteral("s3cr:t-pw");
    ASSERT_TRUE(server.createRole(QStringLiteral("centre_a"), password)) << server.error().toStdString();
    const QString superUrl = server.createDatabase(QStringLiteral("centre_a"));
    ASSERT_FALSE(superUrl.isEmpty()) << server.error().toStdString();
    // The URL names the superuser; only the user is swapped, so the database stays the same.
    const QString url =
        QString(superUrl).replace(QStringLiteral("user=postgres"), QStringLiteral("user=centre_a"));

    QTemporaryDir dir;
    // A line reads host:port:database:user:password, and the stars match any of the first three.
    // Only colons are escaped, so pw must hold no backslash.
    const auto writePass = [&](const QString& name, const QString& pw) {
        const QString path = dir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write((QStringLiteral("*:*:*:centre_a:") +
                 QString(pw).replace(QLatin1Char(':'), QStringLiteral("\\:")) + QLatin1Char('\n'))
                    .toUtf8());
        f.close();
        // On Unix libpq ignores a password file that group or others can access, so this must
        // happen before connecting.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        return path;
    };
    auto c = Connection::open(url, writePass(QStringLiteral("good"), password));
    EXPECT_EQ(c->exec(QStringLiteral("SELECT current_user AS u")).text(0, QStringLiteral("u")),
              u"centre_a"_s);

    // First no password file at all, then one with a wrong password; both must be turned away.
    for (const QString& passfile :
         {QString(), writePass(QStringLiteral("bad"), QStringLiteral("wrong-pw"))}) {
        try {
            Connection::open(url, passfile);
            FAIL() << "logged in without the password";
        } catch (const PgError& e) {
            // No session was ever established, so this counts as a lost connection, unlike the
            // failed insert above.
            EXPECT_TRUE(e.connectionLost());
            EXPECT_FALSE(e.message().contains(QLatin1String("wrong-pw"))) << e.message().toStdString();
            EXPECT_FALSE(e.message().contains(password)) << e.message().toStdString();
        }
    }
}

} // namespace
} // namespace fx::pg
