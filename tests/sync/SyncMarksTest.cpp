// The station's marks of its changed tests, which a sync step reads in place of every stored test: each
// kind of change the program makes marks its test, a change made while its test's batch is in flight goes
// with a later batch, and a station from before the marks is marked once with exactly what it had to send.
#include "SyncFixture.h"
#include "service/Archive.h"
#include "sync/RegisterSync.h"

#include <functional>

namespace fx {
namespace {

using test::Held;
using test::held;
using test::PgServer;
using test::registerFor;
using test::SyncStation;

struct Step {
    int sent = 0;
    int pending = 0;
};

// One sync as the program runs it: its own connection to the station, the archive attached.
Step syncOnce(SyncStation& st, const QString& url, sync::SyncOptions options = {}) {
    auto main = db::Connection::open(st.station.folder().mainDb(), st.station.settings().databasePassword);
    sync::AttachForSync(*main, st.station.folder(), st.station.settings(), options);
    sync::EnsureStationTable(*main, options.archiveSchema);
    auto server = pg::Connection::open(url, st.passfile);
    const sync::SyncOutcome out = sync::SyncPending(*main, *server, options);
    return {out.sent, sync::PendingTests(*main, options.archiveSchema)};
}

int pendingNow(SyncStation& st) {
    auto main = db::Connection::open(st.station.folder().mainDb(), st.station.settings().databasePassword);
    sync::SyncOptions options;
    sync::AttachForSync(*main, st.station.folder(), st.station.settings(), options);
    return sync::PendingTests(*main, options.archiveSchema);
}

void changeColumn(SyncStation& st, const QString& column, const QVariant& value, const QString& serial) {
    st.station.main().exec(QStringLiteral("UPDATE reading SET %1 = ? WHERE Serialno = ?").arg(column),
                           {value, serial});
    seal::ResealTest(st.station.main(), st.station.settings().sealKey, serial);
}

void toArchive(SyncStation& st, const QString& serial) {
    service::TestMover mover(service::WorkingPair(st.station.folder()),
                             service::ArchivePair(st.station.folder()),
                             st.station.settings().databasePassword);
    ASSERT_TRUE(
        mover.move(st.station.main()
                       .first(QStringLiteral("SELECT rowid FROM reading WHERE Serialno = ?"), {serial})
                       .value(0)
                       .toLongLong()));
}

void backFromArchive(SyncStation& st) {
    service::TestMover back(service::ArchivePair(st.station.folder()),
                            service::WorkingPair(st.station.folder()),
                            st.station.settings().databasePassword);
    const QVector<qint64> ids = back.testsBetween(QDate(2026, 12, 31), QDate(2026, 12, 31));
    ASSERT_EQ(ids.size(), 1);
    ASSERT_TRUE(back.move(ids.first()));
}

QString serial(int i) {
    return SyncStation::serialOf(QStringLiteral("RJ14"), i);
}

// Every kind of change that makes a test one to send marks it: it is counted, and the next sync sends it
// alone.
TEST(SyncMarks, EachKindOfChangeMakesItsTestPending) {
    PgServer& server = PgServer::shared();
    FX_NEED_SERVER(server);
    const QString url = registerFor(server, QStringLiteral("centre_rj14"));
    ASSERT_FALSE(url.isEmpty()) << server.error().toStdString();
    SyncStation st(QStringLiteral("RJ14"), url, 8);
    db::Connection& c = st.station.main();
    c.exec(QStringLiteral("INSERT INTO reading (Serialno, Result, Remarks, Testdate) VALUES ('RJ1499999', "
                          "'PASS', '-', '2026-11-30')"));
    seal::MarkStoredBeforeSigning(c);
    Step s = syncOnce(st, url);
    ASSERT_EQ(s.sent, 9);
    ASSERT_EQ(s.pending, 0);

    const struct {
        const char* what;
        std::function<void()> make;
        QString serial; // the test, and the place the register then holds it in
        const char* place;
    } cases[] = {
        {"a test stored", [&] { st.store(serial(100)); }, serial(100), "working"},
        {"cancelled", [&] { changeColumn(st, QStringLiteral("cancel"), QStringLiteral("Y"), serial(1)); },
         serial(1), "working"},
        {"a remark",
         [&] { changeColumn(st, QStringLiteral("Remarks"), QStringLiteral("RETEST"), serial(2)); }, serial(2),
         "working"},
        {"the pre-printed number",
         [&] { changeColumn(st, QStringLiteral("PrePrintedNo"), QStringLiteral("PP 0042"), serial(3)); },
         serial(3), "working"},
        {"a remark on a test from before signing",
         [&] {
             changeColumn(st, QStringLiteral("Remarks"), QStringLiteral("SEEN"), QStringLiteral("RJ1499999"));
         },
         QStringLiteral("RJ1499999"), "working"},
        {"a move to the archive", [&] { toArchive(st, serial(4)); }, serial(4), "archive"},
        {"a move back", [&] { backFromArchive(st); }, serial(4), "working"},
        {"another move to the archive", [&] { toArchive(st, serial(5)); }, serial(5), "archive"},
        {"a deletion from the archive",
         [&] {
             service::DeleteArchivedTest(
                 service::WorkingPair(st.station.folder()), service::ArchivePair(st.station.folder()),
                 st.station.settings().databasePassword, st.station.settings().sealKey, serial(5));
         },
         serial(5), "deleted"},
        {"the station's record of the register lost",
         [&] { c.exec(QStringLiteral("DELETE FROM registersync WHERE Serialno = ?"), {serial(6)}); },
         serial(6), "working"},
    };
    auto check = test::registerConnection(server, url);
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        k.make();
        EXPECT_EQ(pendingNow(st), 1);
        s = syncOnce(st, url);
        EXPECT_EQ(s.sent, 1);
        EXPECT_EQ(s.pending, 0);
        const Held h = held(*check, QStringLiteral("RJ14")).value(k.serial);
        EXPECT_EQ(h.place, QLatin1String(k.place));
        if (QLatin1String(k.place) != QLatin1String("deleted")) {
            EXPECT_EQ(h.tag, st.tags().value(k.serial));
        }
    }
    EXPECT_EQ(held(*check, QStringLiteral("RJ14")).value(QStringLiteral("RJ1499999")).remarks,
              QStringLiteral("SEEN"));
    // A change that leaves a test as the register has it marks it too, and the next sync drops the mark.
    c.exec(QStringLiteral("UPDATE testseal SET Archived = 0 WHERE Serialno = ?"), {serial(7)});
    EXPECT_EQ(c.first(QStringLiteral("SELECT count(*) FROM registerdirty")).value(0).toInt(), 1);
    EXPECT_EQ(pendingNow(st), 0);
    s = syncOnce(st, url);
    EXPECT_EQ(s.sent, 0);
    EXPECT_EQ(c.first(QStringLiteral("SELECT count(*) FROM registerdirty")).value(0).toInt(), 0);
}

// A test changed while the batch that holds its earlier version is with the register: the station records
// that batch, and the change still goes (later in the same sync).
TEST(SyncMarks, AChangeWhileItsBatchIsInFlightGoesLater) {
    PgServer& server = PgServer::shared();
    FX_NEED_SERVER(server);
    const QString url = registerFor(server, QStringLiteral("centre_wb19"));
    ASSERT_FALSE(url.isEmpty()) << server.error().toStdString();
    SyncStation st(QStringLiteral("WB19"), url, 4);
    const QString changed = SyncStation::serialOf(QStringLiteral("WB19"), 2);
    sync::SyncOptions options;
    options.batch = 1;
    bool made = false;
    options.afterBatch = [&](int sent) {
        // The first test is recorded; the second (read before) is with the register.
        if (sent != 1) return;
        made = true;
        changeColumn(st, QStringLiteral("Remarks"), QStringLiteral("CHANGED IN FLIGHT"), changed);
    };
    const Step s = syncOnce(st, url, options);
    ASSERT_TRUE(made);
    EXPECT_EQ(s.pending, 0);
    auto check = test::registerConnection(server, url);
    const Held h = held(*check, QStringLiteral("WB19")).value(changed);
    EXPECT_EQ(h.remarks, QStringLiteral("CHANGED IN FLIGHT"));
    EXPECT_EQ(h.tag, st.tags().value(changed));
    EXPECT_EQ(h.versions, 2);
}

// A station that kept no marks gets them once, with exactly the tests it had to send: a new one, a change
// signed again, a move to the archive and a lost record; the rest stays as the register has it.
TEST(SyncMarks, AnUpgradedStationIsMarkedWithWhatItHadToSend) {
    PgServer& server = PgServer::shared();
    FX_NEED_SERVER(server);
    const QString url = registerFor(server, QStringLiteral("centre_or21"));
    ASSERT_FALSE(url.isEmpty()) << server.error().toStdString();
    SyncStation st(QStringLiteral("OR21"), url, 12);
    ASSERT_EQ(syncOnce(st, url).sent, 12);
    // The program before the marks: no table, no triggers.
    db::Connection& c = st.station.main();
    for (const db::Row& t :
         c.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' AND tbl_name IN "
                                "('reading', 'testseal', 'registersync')")))
        c.exec(QStringLiteral("DROP TRIGGER ") + db::quoteIdent(t.text(0)));
    c.exec(QStringLiteral("DROP TABLE registerdirty"));
    const auto at = [](int i) { return SyncStation::serialOf(QStringLiteral("OR21"), i); };
    st.store(at(50));
    changeColumn(st, QStringLiteral("Remarks"), QStringLiteral("LATER"), at(3));
    toArchive(st, at(5));
    c.exec(QStringLiteral("DELETE FROM registersync WHERE Serialno = ?"), {at(9)});
    ASSERT_FALSE(c.hasTable(QStringLiteral("registerdirty")));

    {
        auto main =
            db::Connection::open(st.station.folder().mainDb(), st.station.settings().databasePassword);
        sync::SyncOptions options;
        sync::AttachForSync(*main, st.station.folder(), st.station.settings(), options);
        sync::EnsureStationTable(*main, options.archiveSchema);
        QStringList marked;
        for (const db::Row& r :
             main->query(QStringLiteral("SELECT Serialno FROM registerdirty ORDER BY Serialno")))
            marked << r.text(0);
        EXPECT_EQ(marked, (QStringList{at(3), at(5), at(9), at(50)}));
        EXPECT_EQ(sync::PendingTests(*main, options.archiveSchema), 4);
    }
    const Step s = syncOnce(st, url);
    EXPECT_EQ(s.sent, 4);
    EXPECT_EQ(s.pending, 0);
    auto check = test::registerConnection(server, url);
    const QHash<QString, Held> h = held(*check, QStringLiteral("OR21"));
    const QHash<QString, QString> tags = st.tags();
    ASSERT_EQ(h.size(), 13);
    for (auto it = tags.constBegin(); it != tags.constEnd(); ++it)
        EXPECT_EQ(h.value(it.key()).tag, it.value()) << it.key().toStdString();
    EXPECT_EQ(h.value(at(5)).place, QStringLiteral("archive"));
    // The triggers came with the marks.
    changeColumn(st, QStringLiteral("Remarks"), QStringLiteral("AGAIN"), at(4));
    EXPECT_EQ(pendingNow(st), 1);
}

} // namespace
} // namespace fx
