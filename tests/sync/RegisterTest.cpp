// The register as the chain's administrator makes it (fumetrix --register-init): its schema made and
// upgraded, a role per centre, and row-level security that keeps each centre's role to its own rows; a
// station the register will not take says so; two stations send at once.
#include "SyncFixture.h"

#include <QRegularExpression>

#include <thread>

namespace fx {
namespace {

using test::PgServer;
using test::ProgramRun;
using test::SyncStation;

int count(pg::Connection& c, const QString& sql, const pg::Params& p = {}) {
    return c.exec(sql, p).value(0, 0).toInt();
}

TEST(Register, EachCentresRoleWritesAndReadsOnlyItsOwnRows) {
    PgServer& server = PgServer::shared();
    FX_NEED_SERVER(server);
    const QString su = test::makeRegister(server, {QStringLiteral("MH01"), QStringLiteral("ka02")});
    ASSERT_FALSE(su.isEmpty());
    auto admin = pg::Connection::open(su);
    EXPECT_EQ(count(*admin, QStringLiteral("SELECT version FROM register_schema")), 2);
    EXPECT_EQ(count(*admin, QStringLiteral("SELECT count(*) FROM register_centre WHERE centre_code IN "
                                           "('MH01', 'KA02')")),
              2);

    SyncStation mh(QStringLiteral("MH01"), test::asUser(su, QStringLiteral("centre_mh01")), 20);
    ProgramRun r = test::run(QStringLiteral("--sync"), mh.station.root());
    ASSERT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(test::kPassword));

    // KA02's role, straight at the server: it sees none of MH01's rows, changes none, and may not write a
    // row of MH01's nor make a table of its own.
    auto ka = pg::Connection::open(test::asUser(su, QStringLiteral("centre_ka02")), mh.passfile);
    EXPECT_EQ(count(*ka, QStringLiteral("SELECT count(*) FROM register_test")), 0);
    EXPECT_EQ(count(*ka, QStringLiteral("SELECT count(*) FROM daily_summary")), 0);
    EXPECT_EQ(count(*ka, QStringLiteral("SELECT count(*) FROM register_centre")), 1);
    EXPECT_EQ(ka->exec(QStringLiteral("UPDATE register_test SET seal_tag = 'x'")).affected(), 0);
    const auto refused = [&](const QString& sql, const pg::Params& p) {
        try {
            ka->exec(sql, p);
        } catch (const pg::PgError& e) {
            return e.sqlState();
        }
        return QStringLiteral("taken");
    };
    const QString insert =
        QStringLiteral("INSERT INTO register_test (centre_code, serialno, test) VALUES ($1, $2, '{}')");
    EXPECT_EQ(refused(insert, {QStringLiteral("MH01"), QStringLiteral("X1")}), QStringLiteral("42501"));
    EXPECT_EQ(refused(insert, {QStringLiteral("KA02"), QStringLiteral("X1")}), QStringLiteral("taken"));
    EXPECT_EQ(refused(QStringLiteral("DELETE FROM register_test"), {}), QStringLiteral("42501"));
    EXPECT_EQ(refused(QStringLiteral("CREATE TABLE mine (a int)"), {}), QStringLiteral("42501"));
    EXPECT_EQ(refused(QStringLiteral("UPDATE register_centre SET role_name = 'centre_mh01'"), {}),
              QStringLiteral("42501"));
    EXPECT_EQ(count(*admin, QStringLiteral("SELECT count(*) FROM register_test WHERE centre_code = 'MH01'")),
              20);

    // A station whose centre code is not its role's centre is refused before it sends anything, and says so.
    SyncStation other(QStringLiteral("KA02"), test::asUser(su, QStringLiteral("centre_mh01")), 3);
    r = test::run(QStringLiteral("--sync"), other.station.root());
    EXPECT_EQ(r.code, 3) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("centre_mh01 is the one of centre MH01")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QRegularExpression(QStringLiteral("still to send +3\n"))))
        << r.out.toStdString();
    // So is the administrator's own role: it is no centre's.
    {
        QSettings ini(other.station.folder().iniPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("sync/url"), su);
    }
    r = test::run(QStringLiteral("--sync"), other.station.root());
    EXPECT_EQ(r.code, 3) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("has no centre for the role postgres"))) << r.out.toStdString();
    EXPECT_EQ(count(*admin, QStringLiteral("SELECT count(*) FROM register_test WHERE centre_code = 'KA02'")),
              1);

    // Run again, --register-init changes nothing of what is there; a code that is not one is refused before
    // the server hears of it.
    r = test::runProgram(
        {QStringLiteral("--register-init"), su, QStringLiteral("--centre"), QStringLiteral("MH01")});
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("version 2 (as it was)"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("there already, no password set"))) << r.out.toStdString();
    for (const char* bad : {"MH01\"; DROP TABLE register_test; --", "mh 01", "", "ÄB12"}) {
        r = test::runProgram(
            {QStringLiteral("--register-init"), su, QStringLiteral("--centre"), QString::fromUtf8(bad)});
        EXPECT_EQ(r.code, 2) << bad << r.out.toStdString();
    }
    EXPECT_EQ(count(*admin, QStringLiteral("SELECT count(*) FROM register_test")), 21);
}

TEST(Register, AStationMakesNoTablesAndAnOlderRegisterIsUpgraded) {
    PgServer& server = PgServer::shared();
    FX_NEED_SERVER(server);
    // A register without tables: the station says who makes them, and keeps its tests.
    const QString empty = server.createDatabase();
    ASSERT_FALSE(empty.isEmpty()) << server.error().toStdString();
    ASSERT_TRUE(server.createRole(QStringLiteral("centre_gj05"), test::kPassword));
    SyncStation st(QStringLiteral("GJ05"), test::asUser(empty, QStringLiteral("centre_gj05")), 4);
    ProgramRun r = test::run(QStringLiteral("--sync"), st.station.root());
    EXPECT_EQ(r.code, 3) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("has no tables: the chain's administrator makes them with "
                                              "fumetrix --register-init")))
        << r.out.toStdString();
    auto admin = pg::Connection::open(empty);
    EXPECT_EQ(count(*admin, QStringLiteral("SELECT count(*) FROM pg_tables WHERE schemaname = 'public'")), 0);

    // The tables as stations made them before (version 1, owned by a station's role, the code as the
    // station spelt it): --register-init takes them over and upgrades them, and the station goes on.
    admin->exec(QStringLiteral("GRANT CREATE ON SCHEMA public TO centre_gj05"));
    {
        auto station = pg::Connection::open(test::asUser(empty, QStringLiteral("centre_gj05")), st.passfile);
        station->exec(QStringLiteral("CREATE TABLE register_schema (version integer NOT NULL)"));
        station->exec(QStringLiteral("INSERT INTO register_schema VALUES (1)"));
        station->exec(QStringLiteral(
            "CREATE TABLE register_test (centre_code text NOT NULL, serialno text NOT NULL, test jsonb NOT "
            "NULL, seal_seq bigint, seal_link text, seal_tag text, photo bytea, versions integer NOT NULL "
            "DEFAULT 1, first_received timestamptz NOT NULL DEFAULT now(), last_received timestamptz NOT "
            "NULL DEFAULT now(), PRIMARY KEY (centre_code, serialno))"));
        station->exec(QStringLiteral("INSERT INTO register_test (centre_code, serialno, test) VALUES "
                                     "('gj05', 'OLD1', '{}')"));
    }
    admin->exec(QStringLiteral("REVOKE CREATE ON SCHEMA public FROM centre_gj05"));
    r = test::runProgram(
        {QStringLiteral("--register-init"), empty, QStringLiteral("--centre"), QStringLiteral("GJ05")});
    ASSERT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("version 2 (upgraded from 1)"))) << r.out.toStdString();
    EXPECT_EQ(
        admin->exec(QStringLiteral("SELECT tableowner FROM pg_tables WHERE tablename = 'register_test'"))
            .text(0, QStringLiteral("tableowner")),
        QStringLiteral("postgres"));
    r = test::run(QStringLiteral("--sync"), st.station.root());
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_EQ(count(*admin, QStringLiteral("SELECT count(*) FROM register_test WHERE centre_code = 'GJ05'")),
              5);
    // The station's name and address went with its tests (for the chain's statements).
    EXPECT_EQ(admin->exec(QStringLiteral("SELECT profile->>'StationName' AS n FROM register_centre"))
                  .text(0, QStringLiteral("n")),
              QStringLiteral("Centre GJ05"));

    // A register of a newer version than the station's program: the station says so.
    admin->exec(QStringLiteral("UPDATE register_schema SET version = 3"));
    st.add(5, 5);
    r = test::run(QStringLiteral("--sync"), st.station.root());
    EXPECT_EQ(r.code, 3) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("update the station's program"))) << r.out.toStdString();
}

TEST(Register, TwoStationsSendAtOnce) {
    PgServer& server = PgServer::shared();
    FX_NEED_SERVER(server);
    const QString su = test::makeRegister(server, {QStringLiteral("MH01"), QStringLiteral("KA02")});
    ASSERT_FALSE(su.isEmpty());
    SyncStation a(QStringLiteral("MH01"), test::asUser(su, QStringLiteral("centre_mh01")), 400);
    SyncStation b(QStringLiteral("KA02"), test::asUser(su, QStringLiteral("centre_ka02")), 400);
    ProgramRun ra{}, rb{};
    std::thread ta([&] { ra = test::run(QStringLiteral("--sync"), a.station.root()); });
    std::thread tb([&] { rb = test::run(QStringLiteral("--sync"), b.station.root()); });
    ta.join();
    tb.join();
    EXPECT_EQ(ra.code, 0) << ra.out.toStdString();
    EXPECT_EQ(rb.code, 0) << rb.out.toStdString();
    auto admin = pg::Connection::open(su);
    for (SyncStation* s : {&a, &b}) {
        const QString centre =
            s->station.main().first(QStringLiteral("SELECT CentreCode FROM customer")).text(0);
        const pg::Result r = admin->exec(
            QStringLiteral("SELECT serialno, seal_tag, versions FROM register_test WHERE centre_code = $1"),
            {centre});
        const QHash<QString, QString> tags = s->tags();
        ASSERT_EQ(r.rows(), tags.size()) << centre.toStdString();
        int wrong = 0;
        for (int i = 0; i < r.rows(); ++i)
            wrong +=
                tags.value(r.text(i, QStringLiteral("serialno"))) != r.text(i, QStringLiteral("seal_tag")) ||
                r.text(i, QStringLiteral("versions")) != QLatin1String("1");
        EXPECT_EQ(wrong, 0) << centre.toStdString();
    }
}

} // namespace
} // namespace fx
