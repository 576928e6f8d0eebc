// The register as the chain's administrator makes it (fumetrix --register-init): its schema made and
// upgraded, a role per centre, and row-level security that keeps each centre's role to its own rows; a
// station the register will not take says so; two stations send at once.
#include "SyncFixture.h"

#include "PdfText.h"
#include "service/Archive.h"
#include "sync/RegisterServer.h"
#include "sync/RegisterSync.h"

#include <QJsonDocument>
#include <QJsonObject>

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
    EXPECT_EQ(count(*admin, QStringLiteral("SELECT version FROM register_schema")), 5);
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

    // The register keeps every version it received where no station's role reaches: MH01's 20 as they came
    // and KA02's own row.
    auto mhRole = pg::Connection::open(test::asUser(su, QStringLiteral("centre_mh01")), mh.passfile);
    EXPECT_EQ(count(*admin, QStringLiteral("SELECT count(*) FROM register_history")), 21);
    for (const char* sql : {"SELECT count(*) FROM register_history", "DELETE FROM register_history",
                            "ALTER TABLE register_test DISABLE TRIGGER keep_history",
                            "ALTER TABLE register_test DISABLE TRIGGER guard", "DELETE FROM register_digest",
                            "UPDATE register_digest SET hash = 0"}) {
        QString state;
        try {
            mhRole->exec(QLatin1String(sql));
        } catch (const pg::PgError& e) {
            state = e.sqlState();
        }
        EXPECT_EQ(state, QStringLiteral("42501")) << sql;
    }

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
    EXPECT_TRUE(r.out.contains(QStringLiteral("version 5 (as it was)"))) << r.out.toStdString();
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
    EXPECT_TRUE(r.out.contains(QStringLiteral("version 5 (upgraded from 1)"))) << r.out.toStdString();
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
    admin->exec(QStringLiteral("UPDATE register_schema SET version = 6"));
    st.add(5, 5);
    r = test::run(QStringLiteral("--sync"), st.station.root());
    EXPECT_EQ(r.code, 3) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("update the station's program"))) << r.out.toStdString();
}

// The register's digest of each range of a centre's chain, as its triggers kept it, against one made again
// from its rows.
void expectDigestOfRows(pg::Connection& admin) {
    const QString kept = QStringLiteral("SELECT centre_code, run, bucket, seals, hash FROM register_digest "
                                        "WHERE seals <> 0 OR hash <> 0");
    const QString made = QStringLiteral(
        "SELECT centre_code, run, seal_seq / 512, count(*), bit_xor(register_seal_hash(serialno, seal_seq, "
        "seal_link, seal_tag)) FROM register_test WHERE seal_seq > 0 GROUP BY 1, 2, 3");
    EXPECT_EQ(count(admin, QStringLiteral("SELECT count(*) FROM ((%1) EXCEPT (%2)) a").arg(kept, made)), 0);
    EXPECT_EQ(count(admin, QStringLiteral("SELECT count(*) FROM ((%2) EXCEPT (%1)) a").arg(kept, made)), 0);
}

// Whoever has a station's password file reaches the register with any SQL client: the register itself takes
// from it only what the program's own changes change, and keeps the count of versions and the times.
TEST(Register, ItRefusesARewriteFromAnyClient) {
    PgServer& server = PgServer::shared();
    FX_NEED_SERVER(server);
    const QString su = test::makeRegister(server, {QStringLiteral("MH01")});
    ASSERT_FALSE(su.isEmpty());
    SyncStation mh(QStringLiteral("MH01"), test::asUser(su, QStringLiteral("centre_mh01")), 12);
    ASSERT_EQ(test::run(QStringLiteral("--sync"), mh.station.root()).code, 0);
    auto admin = pg::Connection::open(su);
    auto role = pg::Connection::open(test::asUser(su, QStringLiteral("centre_mh01")), mh.passfile);
    const auto state = [&](const QString& sql) {
        try {
            return QString::number(role->exec(sql).affected());
        } catch (const pg::PgError& e) {
            return e.sqlState();
        }
    };
    const QString row = QStringLiteral(
        "SELECT test::text, seal_seq, seal_link, seal_tag, place, photo, versions, run FROM register_test "
        "WHERE serialno = '%1'");
    const auto snapshot = [&](const QString& serial) {
        const pg::Result r = admin->exec(row.arg(serial));
        QStringList v;
        for (int c = 0; c < 8; ++c)
            v << r.value(0, c).toString();
        return v;
    };
    struct Case {
        const char* what;
        const char* set; // for MH0100003, signed, in the working database
        const char* expect;
    };
    const Case cases[] = {
        {"a value of its own", "test = jsonb_set(test, '{Result}', '\"PASS\"')", "42501"},
        {"a value and its tag", "test = jsonb_set(test, '{Kavg}', '0.1'), seal_tag = 'forged'", "42501"},
        {"a column added", "test = test || '{\"Extra\": 1}'", "42501"},
        {"the tag alone", "seal_tag = 'forged'", "42501"},
        {"a remark without signing it again", "test = jsonb_set(test, '{Remarks}', '\"X\"')", "42501"},
        {"its Seq", "seal_seq = seal_seq + 100", "42501"},
        {"its link", "seal_link = 'x'", "42501"},
        {"its serial number", "serialno = 'MH0199999'", "42501"},
        {"its run", "run = 'other'", "42501"},
        {"its centre", "centre_code = 'KA02'", "42501"},
        {"a place that is none", "place = 'elsewhere'", "42501"},
        {"the count of versions only: nothing to change",
         "versions = 1, first_received = now() - '1 year'::interval", "0"},
        // What the program's own changes change goes.
        {"a remark signed again", "test = jsonb_set(test, '{Remarks}', '\"RETEST\"'), seal_tag = 'resigned'",
         "1"},
        {"a move to the archive", "place = 'archive'", "1"},
        {"a photo where none was", "photo = '\\xffd8'::bytea", "1"},
        {"another photo", "photo = '\\xffd9'::bytea", "42501"},
        {"the deletion with its record", "place = 'deleted', seal_tag = 'deletion record'", "1"},
        {"back from the deleted", "place = 'working'", "42501"},
    };
    int versions = 1;
    for (const Case& c : cases) {
        const QStringList before = snapshot(QStringLiteral("MH0100003"));
        const QString got = state(QStringLiteral("UPDATE register_test SET %1 WHERE serialno = 'MH0100003'")
                                      .arg(QLatin1String(c.set)));
        EXPECT_EQ(got, QLatin1String(c.expect)) << c.what;
        const QStringList after = snapshot(QStringLiteral("MH0100003"));
        if (got != QLatin1String("1")) {
            EXPECT_EQ(after, before) << c.what;
            continue;
        }
        EXPECT_EQ(after.at(6).toInt(), ++versions) << c.what; // the register counts them itself
    }
    EXPECT_EQ(snapshot(QStringLiteral("MH0100003")).at(4), QStringLiteral("deleted"));
    EXPECT_EQ(
        count(*admin, QStringLiteral("SELECT count(*) FROM register_history WHERE serialno = 'MH0100003'")),
        versions);
    // A row put in by hand starts at version 1, and no row goes.
    EXPECT_EQ(state(QStringLiteral("INSERT INTO register_test (centre_code, serialno, test, versions) VALUES "
                                   "('MH01', 'NEW1', '{}', 9)")),
              QStringLiteral("1"));
    EXPECT_EQ(count(*admin, QStringLiteral("SELECT versions FROM register_test WHERE serialno = 'NEW1'")), 1);
    EXPECT_EQ(state(QStringLiteral("DELETE FROM register_test WHERE serialno = 'NEW1'")),
              QStringLiteral("42501"));
    expectDigestOfRows(*admin);
    // The station's own sync still goes on: a remark signed again is its next version.
    mh.station.main().exec(
        QStringLiteral("UPDATE reading SET Remarks = 'CHECKED' WHERE Serialno = 'MH0100005'"));
    seal::ResealTest(mh.station.main(), mh.station.settings().sealKey, QStringLiteral("MH0100005"));
    const ProgramRun r = test::run(QStringLiteral("--sync"), mh.station.root());
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_EQ(snapshot(QStringLiteral("MH0100005")).at(6), QStringLiteral("2"));
    expectDigestOfRows(*admin);
}

// A register made by the program before (version 3) with a station's tests on it: --register-init upgrades
// it, the station goes on where it was, and the register now refuses rewrites.
TEST(Register, AVersion3RegisterIsUpgradedAndItsStationGoesOn) {
    PgServer& server = PgServer::shared();
    FX_NEED_SERVER(server);
    const QString su = server.createDatabase();
    ASSERT_FALSE(su.isEmpty()) << server.error().toStdString();
    SyncStation st(QStringLiteral("KA02"), test::asUser(su, QStringLiteral("centre_ka02")), 600);
    {
        auto admin = pg::Connection::open(su);
        QTemporaryDir dir;
        const QString pass = dir.filePath(QStringLiteral("admin.pass"));
        test::writePassfile(pass, QStringLiteral("centre_ka02"));
        const sync::RegisterInit made = sync::InitRegister(*admin, {QStringLiteral("KA02")}, pass, 3);
        ASSERT_EQ(made.toVersion, 3);
        // The station's tests as a version-3 register received them, and the station's record of that.
        db::Connection& c = st.station.main();
        sync::EnsureStationTable(c);
        for (const db::Row& r : c.query(QStringLiteral("SELECT r.*, s.Seq AS s_seq, s.Link AS s_link, s.Tag "
                                                       "AS s_tag FROM reading r JOIN testseal s "
                                                       "ON s.Serialno = r.Serialno"))) {
            QJsonObject json;
            for (int i = 0; i < r.size() - 3; ++i)
                json.insert(r.names().at(i), QJsonValue::fromVariant(r.value(i)));
            admin->exec(QStringLiteral("INSERT INTO register_test (centre_code, serialno, test, seal_seq, "
                                       "seal_link, seal_tag) VALUES ('KA02', $1, $2::jsonb, $3, $4, $5)"),
                        {r.text(QStringLiteral("Serialno")),
                         QString::fromUtf8(QJsonDocument(json).toJson(QJsonDocument::Compact)),
                         r.value(QStringLiteral("s_seq")), r.text(QStringLiteral("s_link")),
                         r.text(QStringLiteral("s_tag"))});
            c.exec(QStringLiteral("INSERT INTO registersync (Serialno, Tag, Place) VALUES (?, ?, 0)"),
                   {r.text(QStringLiteral("Serialno")), r.text(QStringLiteral("s_tag"))});
        }
    }
    ProgramRun r = test::run(QStringLiteral("--sync"), st.station.root());
    EXPECT_EQ(r.code, 3) << r.out.toStdString(); // the station writes version 5 only
    r = test::runProgram(
        {QStringLiteral("--register-init"), su, QStringLiteral("--centre"), QStringLiteral("KA02")});
    ASSERT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("version 5 (upgraded from 3)"))) << r.out.toStdString();
    auto admin = pg::Connection::open(su);
    EXPECT_EQ(count(*admin, QStringLiteral("SELECT count(*) FROM register_test WHERE run = ''")), 600);
    EXPECT_EQ(count(*admin, QStringLiteral("SELECT count(*) FROM register_history WHERE run = ''")), 600);
    EXPECT_EQ(count(*admin, QStringLiteral("SELECT sum(seals) FROM register_digest")), 600);
    expectDigestOfRows(*admin);

    r = test::run(QStringLiteral("--verify"), st.station.root());
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QRegularExpression(QStringLiteral("differs from the register +0\n"))))
        << r.out.toStdString();
    // The register's sums of the chain's ranges are the station's: the comparison reads none of its rows.
    auto role = pg::Connection::open(test::asUser(su, QStringLiteral("centre_ka02")), st.passfile);
    int read = -1;
    EXPECT_TRUE(sync::DiffersFromRegister(st.station.main(), *role, &read).isEmpty());
    EXPECT_EQ(read, 0);
    // New tests and a remark signed again go; nothing else goes again.
    st.add(601, 605);
    st.station.main().exec(
        QStringLiteral("UPDATE reading SET Remarks = 'CHECKED' WHERE Serialno = 'KA0200007'"));
    seal::ResealTest(st.station.main(), st.station.settings().sealKey, QStringLiteral("KA0200007"));
    r = test::run(QStringLiteral("--sync"), st.station.root());
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QRegularExpression(QStringLiteral("sent to the register +6\n"))))
        << r.out.toStdString();
    EXPECT_EQ(
        count(*admin, QStringLiteral("SELECT versions FROM register_test WHERE serialno = 'KA0200007'")), 2);
    // A rewrite by hand is refused; one on the station is found in the first range of the chain as in the
    // last, and only those ranges are read.
    QString refused;
    try {
        role->exec(QStringLiteral("UPDATE register_test SET test = jsonb_set(test, '{Result}', '\"PASS\"')"));
    } catch (const pg::PgError& e) {
        refused = e.sqlState();
    }
    EXPECT_EQ(refused, QStringLiteral("42501"));
    const auto rewrite = [&](const QString& serial) {
        st.station.main().exec(
            QStringLiteral("UPDATE reading SET Result = 'PASS', Kavg = 0.3 WHERE Serialno = ?"), {serial});
        seal::ResealTest(st.station.main(), st.station.settings().sealKey, serial);
    };
    rewrite(QStringLiteral("KA0200002"));
    EXPECT_EQ(sync::DiffersFromRegister(st.station.main(), *role, &read),
              QStringList{QStringLiteral("KA0200002")});
    EXPECT_EQ(read, 512); // the first range, Seq 1 to 511, and the values of the remarked KA0200007
    rewrite(QStringLiteral("KA0200604"));
    r = test::run(QStringLiteral("--verify"), st.station.root());
    EXPECT_EQ(r.code, 1) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(
        QRegularExpression(QStringLiteral("differs from the register +2\n    KA0200002\n    KA0200604\n"))))
        << r.out.toStdString();
}

// Whoever has the seal key and the station's password file rewrites a test on the station, signs it again and
// sends the register only the new tag with a changed remark: the register keeps the values it received, the
// seals agree, and --verify still names the test, by the values of the tests whose own columns changed. The
// program's own changes (a remark, a cancel, a move to the archive) stay clean.
TEST(Register, ARewriteSentWithAChangedRemarkIsNamedByItsValues) {
    PgServer& server = PgServer::shared();
    FX_NEED_SERVER(server);
    const QString su = test::makeRegister(server, {QStringLiteral("MH01")});
    ASSERT_FALSE(su.isEmpty());
    SyncStation mh(QStringLiteral("MH01"), test::asUser(su, QStringLiteral("centre_mh01")), 8);
    ASSERT_EQ(test::run(QStringLiteral("--sync"), mh.station.root()).code, 0);
    db::Connection& c = mh.station.main();
    const QString key = mh.station.settings().sealKey;
    const auto change = [&](const QString& serial, const QString& set) {
        c.exec(QStringLiteral("UPDATE reading SET %1 WHERE Serialno = ?").arg(set), {serial});
        seal::ResealTest(c, key, serial);
    };
    change(QStringLiteral("MH0100002"), QStringLiteral("Remarks = 'CHECKED'"));
    change(QStringLiteral("MH0100003"), QStringLiteral("cancel = '1'"));
    change(QStringLiteral("MH0100004"), QStringLiteral("Remarks = 'TO ARCHIVE', PrePrintedNo = 'A77'"));
    ASSERT_EQ(test::run(QStringLiteral("--sync"), mh.station.root()).code, 0);
    {
        service::TestMover mover(service::WorkingPair(mh.station.folder()),
                                 service::ArchivePair(mh.station.folder()),
                                 mh.station.settings().databasePassword);
        ASSERT_TRUE(
            mover.move(c.first(QStringLiteral("SELECT rowid FROM reading WHERE Serialno = 'MH0100004'"))
                           .value(0)
                           .toLongLong()));
    }
    ASSERT_EQ(test::run(QStringLiteral("--sync"), mh.station.root()).code, 0);
    // A column a later program added, which the register's copies do not have.
    c.exec(QStringLiteral("ALTER TABLE reading ADD COLUMN LaterColumn TEXT"));
    auto admin = pg::Connection::open(su);
    const QString counted = QStringLiteral(
        "SELECT string_agg(serialno || ':' || own_changes || ':' || place, ' ' ORDER BY serialno) AS c FROM "
        "register_test WHERE own_changes > 0");
    EXPECT_EQ(admin->exec(counted).text(0, QStringLiteral("c")),
              QStringLiteral("MH0100002:1:working MH0100003:1:working MH0100004:1:archive"));
    ProgramRun r = test::run(QStringLiteral("--verify"), mh.station.root());
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QRegularExpression(QStringLiteral("differs from the register +0\n"))))
        << r.out.toStdString();

    // The forgery: values rewritten and signed again on the station, and to the register by hand only the
    // new tag with the new remark (the register refuses the values themselves).
    auto role = pg::Connection::open(test::asUser(su, QStringLiteral("centre_mh01")), mh.passfile);
    const auto forge = [&](const QString& serial, const QString& set) {
        change(serial, set);
        role->exec(
            QStringLiteral(
                "UPDATE register_test SET test = jsonb_set(test, '{Remarks}', to_jsonb($2::text)), "
                "seal_tag = $3 WHERE serialno = $1"),
            {serial,
             c.first(QStringLiteral("SELECT Remarks FROM reading WHERE Serialno = ?"), {serial}).text(0),
             mh.tags().value(serial)});
    };
    forge(QStringLiteral("MH0100006"), QStringLiteral("Result = 'PASS', Kavg = 0.2, Remarks = 'RECHECKED'"));
    forge(QStringLiteral("MH0100002"), QStringLiteral("VehicleNo = 'MH01ZZ9999', Remarks = 'CHECKED AGAIN'"));
    EXPECT_EQ(admin->exec(QStringLiteral("SELECT seal_tag FROM register_test WHERE serialno = 'MH0100006'"))
                  .text(0, QStringLiteral("seal_tag")),
              mh.tags().value(QStringLiteral("MH0100006")));
    int read = -1;
    EXPECT_EQ(sync::DiffersFromRegister(c, *role, &read),
              (QStringList{QStringLiteral("MH0100002"), QStringLiteral("MH0100006")}));
    EXPECT_EQ(read, 4); // the values of the four tests whose own columns changed, and no range of seals
    r = test::run(QStringLiteral("--verify"), mh.station.root());
    EXPECT_EQ(r.code, 1) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(
        QRegularExpression(QStringLiteral("differs from the register +2\n    MH0100002\n    MH0100006\n"))))
        << r.out.toStdString();
    // The forged test moved to the archive by the program is compared there.
    {
        service::TestMover mover(service::WorkingPair(mh.station.folder()),
                                 service::ArchivePair(mh.station.folder()),
                                 mh.station.settings().databasePassword);
        ASSERT_TRUE(
            mover.move(c.first(QStringLiteral("SELECT rowid FROM reading WHERE Serialno = 'MH0100006'"))
                           .value(0)
                           .toLongLong()));
    }
    r = test::run(QStringLiteral("--verify"), mh.station.root());
    EXPECT_EQ(r.code, 1) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(
        QRegularExpression(QStringLiteral("differs from the register +2\n    MH0100002\n    MH0100006\n"))))
        << r.out.toStdString();
}

// A version-4 register whose station's tests got remarks, one of them a rewrite sent with its remark by
// hand: --register-init upgrades it to 5, counting the tests whose values changed from the register's
// history, and --verify names the rewrite.
TEST(Register, AVersion4RegisterIsUpgradedAndItsRemarkedTestsAreCompared) {
    PgServer& server = PgServer::shared();
    FX_NEED_SERVER(server);
    const QString su = server.createDatabase();
    ASSERT_FALSE(su.isEmpty()) << server.error().toStdString();
    SyncStation st(QStringLiteral("KA02"), test::asUser(su, QStringLiteral("centre_ka02")), 6);
    db::Connection& c = st.station.main();
    const QString key = st.station.settings().sealKey;
    auto admin = pg::Connection::open(su);
    {
        QTemporaryDir dir;
        const QString pass = dir.filePath(QStringLiteral("admin.pass"));
        test::writePassfile(pass, QStringLiteral("centre_ka02"));
        ASSERT_EQ(sync::InitRegister(*admin, {QStringLiteral("KA02")}, pass, 4).toVersion, 4);
    }
    auto role = pg::Connection::open(test::asUser(su, QStringLiteral("centre_ka02")), st.passfile);
    // The station's tests as a version-4 register received them (by the station's role).
    const auto json = [&](const QString& serial) {
        const db::Row r = c.first(QStringLiteral("SELECT * FROM reading WHERE Serialno = ?"), {serial});
        QJsonObject o;
        for (int i = 0; i < r.size(); ++i)
            o.insert(r.names().at(i), QJsonValue::fromVariant(r.value(i)));
        return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
    };
    sync::EnsureStationTable(c);
    for (const db::Row& s : c.query(QStringLiteral("SELECT Serialno, Seq, Link, Tag FROM testseal")))
        role->exec(
            QStringLiteral("INSERT INTO register_test (centre_code, serialno, test, seal_seq, seal_link, "
                           "seal_tag) VALUES ('KA02', $1, $2::jsonb, $3, $4, $5)"),
            {s.text(0), json(s.text(0)), s.value(1), s.text(2), s.text(3)});
    const QString send =
        QStringLiteral("UPDATE register_test SET test = $2::jsonb, seal_tag = $3 WHERE serialno = $1");
    // A remark as the program makes it, and a rewrite of which the register gets only the remark.
    c.exec(QStringLiteral("UPDATE reading SET Remarks = 'CHECKED' WHERE Serialno = 'KA0200003'"));
    seal::ResealTest(c, key, QStringLiteral("KA0200003"));
    role->exec(send, {QStringLiteral("KA0200003"), json(QStringLiteral("KA0200003")),
                      st.tags().value(QStringLiteral("KA0200003"))});
    const QString before = json(QStringLiteral("KA0200005"));
    c.exec(QStringLiteral("UPDATE reading SET Result = 'PASS', Kavg = 0.1, Remarks = 'OK' WHERE Serialno = "
                          "'KA0200005'"));
    seal::ResealTest(c, key, QStringLiteral("KA0200005"));
    role->exec(QStringLiteral("UPDATE register_test SET test = jsonb_set($2::jsonb, '{Remarks}', '\"OK\"'), "
                              "seal_tag = $3 WHERE serialno = $1"),
               {QStringLiteral("KA0200005"), before, st.tags().value(QStringLiteral("KA0200005"))});
    // A test moved only: not counted.
    role->exec(QStringLiteral("UPDATE register_test SET place = 'archive' WHERE serialno = 'KA0200001'"));

    ProgramRun r = test::run(QStringLiteral("--verify"), st.station.root());
    // The station compares with version 5 only, and says who upgrades it.
    EXPECT_TRUE(r.out.contains(QStringLiteral("not compared"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("upgrades them with fumetrix --register-init")))
        << r.out.toStdString();
    r = test::runProgram(
        {QStringLiteral("--register-init"), su, QStringLiteral("--centre"), QStringLiteral("KA02")});
    ASSERT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("version 5 (upgraded from 4)"))) << r.out.toStdString();
    EXPECT_EQ(admin
                  ->exec(QStringLiteral("SELECT string_agg(serialno || ':' || own_changes, ' ' ORDER BY "
                                        "serialno) AS c FROM register_test WHERE own_changes > 0"))
                  .text(0, QStringLiteral("c")),
              QStringLiteral("KA0200003:1 KA0200005:1"));
    EXPECT_EQ(count(*admin, QStringLiteral("SELECT max(versions) FROM register_test")), 2); // nothing wrote
    expectDigestOfRows(*admin);
    int read = -1;
    EXPECT_EQ(sync::DiffersFromRegister(c, *role, &read), QStringList{QStringLiteral("KA0200005")});
    EXPECT_EQ(read, 2);
    // A new version after the upgrade counts as before.
    c.exec(QStringLiteral("UPDATE reading SET Remarks = 'CHECKED TWICE' WHERE Serialno = 'KA0200003'"));
    seal::ResealTest(c, key, QStringLiteral("KA0200003"));
    role->exec(send, {QStringLiteral("KA0200003"), json(QStringLiteral("KA0200003")),
                      st.tags().value(QStringLiteral("KA0200003"))});
    EXPECT_EQ(
        count(*admin, QStringLiteral("SELECT own_changes FROM register_test WHERE serialno = 'KA0200003'")),
        2);
    EXPECT_EQ(sync::DiffersFromRegister(c, *role), QStringList{QStringLiteral("KA0200005")});
}

// The job numbers reset: the station's history is gone and its serial numbers are given again from the
// first, in a new chain of seals. The register keeps the earlier tests and takes the new ones as a run of
// their own; --verify compares the station's chain with the run it sends now.
TEST(Register, AStationWhoseSerialNumbersStartAgainSendsANewRun) {
    PgServer& server = PgServer::shared();
    FX_NEED_SERVER(server);
    const QString su = test::makeRegister(server, {QStringLiteral("GJ05")});
    ASSERT_FALSE(su.isEmpty());
    SyncStation st(QStringLiteral("GJ05"), test::asUser(su, QStringLiteral("centre_gj05")), 10);
    ProgramRun r = test::run(QStringLiteral("--sync"), st.station.root());
    ASSERT_EQ(r.code, 0) << r.out.toStdString();
    const QHash<QString, QString> earlier = st.tags();

    service::ResetJobNumber(service::WorkingPair(st.station.folder()),
                            service::ArchivePair(st.station.folder()), st.station.settings().databasePassword,
                            st.station.settings().sealKey);
    for (int i = 1; i <= 4; ++i)
        st.store(SyncStation::serialOf(QStringLiteral("GJ05"), i)); // the same numbers, other tests
    r = test::run(QStringLiteral("--sync"), st.station.root());
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QRegularExpression(QStringLiteral("sent to the register +4\n"))))
        << r.out.toStdString();

    auto admin = pg::Connection::open(su);
    const pg::Result runs = admin->exec(QStringLiteral(
        "SELECT run, count(*) AS n, max(versions) AS v FROM register_test GROUP BY run ORDER BY run"));
    ASSERT_EQ(runs.rows(), 2);
    EXPECT_EQ(runs.text(0, QStringLiteral("run")), QString());
    EXPECT_EQ(runs.text(0, QStringLiteral("n")), QStringLiteral("10"));
    EXPECT_EQ(runs.text(1, QStringLiteral("n")), QStringLiteral("4"));
    EXPECT_EQ(runs.text(1, QStringLiteral("v")), QStringLiteral("1"));
    // The earlier tests as they were, and both runs in the chain's statements.
    const pg::Result old =
        admin->exec(QStringLiteral("SELECT serialno, seal_tag, versions FROM register_test WHERE run = ''"));
    for (int i = 0; i < old.rows(); ++i) {
        EXPECT_EQ(old.text(i, QStringLiteral("seal_tag")),
                  earlier.value(old.text(i, QStringLiteral("serialno"))));
        EXPECT_EQ(old.text(i, QStringLiteral("versions")), QStringLiteral("1"));
    }
    EXPECT_EQ(count(*admin, QStringLiteral("SELECT tested FROM monthly_summary WHERE month = '2026-12-01'")),
              14);
    r = test::run(QStringLiteral("--verify"), st.station.root());
    EXPECT_EQ(r.code, 0) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QRegularExpression(QStringLiteral("differs from the register +0\n"))))
        << r.out.toStdString();
    // The new run is anchored as the first was.
    db::Connection& c = st.station.main();
    c.exec(QStringLiteral("UPDATE reading SET Result = 'FAIL' WHERE Serialno = 'GJ0500002'"));
    seal::ResealTest(c, st.station.settings().sealKey, QStringLiteral("GJ0500002"));
    r = test::run(QStringLiteral("--verify"), st.station.root());
    EXPECT_EQ(r.code, 1) << r.out.toStdString();
    EXPECT_TRUE(
        r.out.contains(QRegularExpression(QStringLiteral("differs from the register +1\n    GJ0500002\n"))))
        << r.out.toStdString();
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

namespace fx {
namespace {

TEST(RegisterReport, TheChainsStatementsShowEachCentreAndTheTotalsTheServerHolds) {
    PgServer& server = PgServer::shared();
    FX_NEED_SERVER(server);
    const QStringList codes{QStringLiteral("GJ05"), QStringLiteral("KA02"), QStringLiteral("MH01")};
    const QString su = test::makeRegister(server, codes);
    ASSERT_FALSE(su.isEmpty());
    const int sizes[] = {12, 55, 90};
    std::vector<std::unique_ptr<SyncStation>> stations;
    for (int i = 0; i < 3; ++i) {
        stations.push_back(std::make_unique<SyncStation>(
            codes[i], test::asUser(su, QStringLiteral("centre_") + codes[i].toLower()), sizes[i], false,
            true));
        const ProgramRun r = test::run(QStringLiteral("--sync"), stations.back()->station.root());
        ASSERT_EQ(r.code, 0) << r.out.toStdString();
    }
    auto admin = pg::Connection::open(su);
    // A test whose date the views cannot read counts nowhere.
    admin->exec(QStringLiteral("INSERT INTO register_test (centre_code, serialno, test) VALUES "
                               "('MH01', 'BAD1', '{\"Testdate\": \"2026-12-45\", \"Result\": \"PASS\"}')"));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("chain.pdf"));
    ProgramRun r = test::runProgram({QStringLiteral("--register-report"), QStringLiteral("monthly"),
                                     QStringLiteral("2026-12"), QStringLiteral("--url"), su,
                                     QStringLiteral("--out"), pdf});
    ASSERT_EQ(r.code, 0) << r.out.toStdString();
    const test::PdfText text = test::PdfText::read(pdf);
    ASSERT_TRUE(text.ok()) << text.error().toStdString();

    // The server's own count, straight from the rows, and through the view.
    const pg::Result direct = admin->exec(QStringLiteral(
        "SELECT centre_code, count(*) AS tested, count(*) FILTER (WHERE test->>'Result' = 'PASS') AS passed, "
        "count(*) FILTER (WHERE test->>'Result' = 'FAIL') AS failed FROM register_test "
        "WHERE test->>'Testdate' LIKE '2026-12-%' AND test->>'Testdate' <> '2026-12-45' "
        "GROUP BY centre_code ORDER BY centre_code"));
    const pg::Result view = admin->exec(QStringLiteral(
        "SELECT centre_code, tested, passed, failed, aborted FROM monthly_summary WHERE month = '2026-12-01' "
        "ORDER BY centre_code"));
    ASSERT_EQ(direct.rows(), 3);
    ASSERT_EQ(view.rows(), 3);
    const int last = text.pageCount();
    const QString total = text.text(last);
    EXPECT_TRUE(total.contains(QStringLiteral("Monthly Summary - All Centres"))) << total.toStdString();
    EXPECT_TRUE(total.contains(QStringLiteral("For the month of December 2026"))) << total.toStdString();
    int sum[4] = {};
    for (int i = 0; i < 3; ++i) {
        const QString code = direct.text(i, QStringLiteral("centre_code"));
        const int tested = direct.text(i, QStringLiteral("tested")).toInt();
        const int passed = direct.text(i, QStringLiteral("passed")).toInt();
        const int failed = direct.text(i, QStringLiteral("failed")).toInt();
        EXPECT_EQ(view.text(i, QStringLiteral("centre_code")), code);
        EXPECT_EQ(view.text(i, QStringLiteral("tested")).toInt(), tested) << code.toStdString();
        EXPECT_EQ(view.text(i, QStringLiteral("passed")).toInt(), passed) << code.toStdString();
        EXPECT_EQ(view.text(i, QStringLiteral("failed")).toInt(), failed) << code.toStdString();
        const QString row = QStringLiteral("%1 Centre %1 %2 %3 %4 %5")
                                .arg(code)
                                .arg(tested)
                                .arg(passed)
                                .arg(failed)
                                .arg(tested - passed - failed);
        EXPECT_TRUE(total.contains(row)) << row.toStdString() << "\n" << total.toStdString();
        const int counts[] = {tested, passed, failed, tested - passed - failed};
        for (int k = 0; k < 4; ++k)
            sum[k] += counts[k];

        // The centre's own pages: its Monthly Summary with every one of its December tests and no other.
        const QVector<test::PdfHit> heads = text.findAll(QStringLiteral("Centre ") + code);
        ASSERT_FALSE(heads.isEmpty()) << code.toStdString();
        QString pages;
        for (const test::PdfHit& h : heads)
            if (h.page != last) pages += text.text(h.page) + QLatin1Char('\n');
        EXPECT_TRUE(pages.contains(QStringLiteral("Monthly Summary"))) << pages.toStdString();
        const pg::Result serials = admin->exec(
            QStringLiteral(
                "SELECT serialno, test->>'Testdate' AS d FROM register_test WHERE centre_code = $1"),
            {code});
        int listed = 0;
        for (int k = 0; k < serials.rows(); ++k) {
            const bool december =
                serials.text(k, QStringLiteral("d")).startsWith(QLatin1String("2026-12-")) &&
                serials.text(k, QStringLiteral("d")) != QLatin1String("2026-12-45");
            const bool shown = text.find(serials.text(k, QStringLiteral("serialno"))).has_value();
            EXPECT_EQ(shown, december) << serials.text(k, QStringLiteral("serialno")).toStdString();
            listed += shown;
        }
        EXPECT_EQ(listed, tested) << code.toStdString();
    }
    const QString sums = QStringLiteral("%1 %2 %3 %4").arg(sum[0]).arg(sum[1]).arg(sum[2]).arg(sum[3]);
    EXPECT_TRUE(total.contains(sums)) << sums.toStdString() << "\n" << total.toStdString();

    // The yearly statement: one page per centre and the chain's total, counted as the station counts.
    r = test::runProgram({QStringLiteral("--register-report"), QStringLiteral("yearly"),
                          QStringLiteral("2026"), QStringLiteral("--url"), su, QStringLiteral("--out"), pdf});
    ASSERT_EQ(r.code, 0) << r.out.toStdString();
    const test::PdfText year = test::PdfText::read(pdf);
    ASSERT_EQ(year.pageCount(), 4);
    const int inYear = admin
                           ->exec(QStringLiteral("SELECT sum(tested) AS n FROM monthly_summary WHERE month "
                                                 ">= '2026-01-01' AND month < '2027-01-01'"))
                           .text(0, QStringLiteral("n"))
                           .toInt();
    EXPECT_TRUE(year.text(4).contains(QStringLiteral("All Centres"))) << year.text(4).toStdString();
    EXPECT_TRUE(year.text(4).contains(QStringLiteral("Total %1 ").arg(inYear))) << year.text(4).toStdString();

    // A month that is not one is refused before the server is asked.
    r = test::runProgram({QStringLiteral("--register-report"), QStringLiteral("monthly"),
                          QStringLiteral("2026-13"), QStringLiteral("--url"), su, QStringLiteral("--out"),
                          pdf});
    EXPECT_EQ(r.code, 2) << r.out.toStdString();
}

} // namespace
} // namespace fx
