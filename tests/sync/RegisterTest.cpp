// The register as the chain's administrator makes it (fumetrix --register-init): its schema made and
// upgraded, a role per centre, and row-level security that keeps each centre's role to its own rows; a
// station the register will not take says so; two stations send at once.
#include "SyncFixture.h"

#include "PdfText.h"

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
    EXPECT_EQ(count(*admin, QStringLiteral("SELECT version FROM register_schema")), 3);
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

    // A centre's role may update its own rows (it sends new versions) with any client: the register keeps
    // every version it received where no station's role reaches.
    auto mhRole = pg::Connection::open(test::asUser(su, QStringLiteral("centre_mh01")), mh.passfile);
    EXPECT_EQ(mhRole
                  ->exec(QStringLiteral("UPDATE register_test SET test = jsonb_set(test, '{Result}', "
                                        "'\"PASS\"') WHERE serialno = 'MH0100003'"))
                  .affected(),
              1);
    const pg::Result kept = admin->exec(QStringLiteral(
        "SELECT test->>'Result' AS result, received_by FROM register_history WHERE serialno = 'MH0100003' "
        "ORDER BY received"));
    ASSERT_EQ(kept.rows(), 2);
    EXPECT_EQ(kept.text(0, QStringLiteral("result")), QStringLiteral("FAIL"));
    EXPECT_EQ(kept.text(1, QStringLiteral("received_by")), QStringLiteral("centre_mh01"));
    // MH01's 20 as they came, the one rewritten, and KA02's own row.
    EXPECT_EQ(count(*admin, QStringLiteral("SELECT count(*) FROM register_history")), 22);
    for (const char* sql : {"SELECT count(*) FROM register_history", "DELETE FROM register_history",
                            "ALTER TABLE register_test DISABLE TRIGGER keep_history"}) {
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
    EXPECT_TRUE(r.out.contains(QStringLiteral("version 3 (as it was)"))) << r.out.toStdString();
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
    EXPECT_TRUE(r.out.contains(QStringLiteral("version 3 (upgraded from 1)"))) << r.out.toStdString();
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
    admin->exec(QStringLiteral("UPDATE register_schema SET version = 4"));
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
