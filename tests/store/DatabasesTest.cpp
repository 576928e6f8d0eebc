// Opening the station's databases: every kind of failure leaves the files untouched; the repair.
#include "ShortBusyTimeout.h"
#include "StoreTestHelpers.h"
#include "TempStation.h"

#include "store/Databases.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

using namespace Qt::StringLiterals;

using namespace fx;

namespace {

// ReadWrite keeps the existing content, whereas WriteOnly on its own would truncate the file.
// Inside the file's bounds the length stays the same and only the given bytes change. A failed
// ASSERT leaves this helper but not the calling test.
void overwrite(const QString& path, qint64 offset, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(offset));
    f.write(bytes);
}

// Sorted by name so that two listings compare directly. Comparing them reveals journals, temporary
// copies or recreated databases left in the folder.
QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files, QDir::Name);
}

} // namespace

// The station closes its own connections first, so the databases are opened afresh from the files
// with the configured key.
TEST(Databases, OpensBothWithTheKey) {
    test::TempStation st;
    st.close();
    StationDatabases dbs = OpenDatabases(st.folder(), st.settings().databasePassword);
    EXPECT_FALSE(dbs.failed);
    ASSERT_TRUE(dbs.main && dbs.image);
    EXPECT_EQ(dbs.main->first(QStringLiteral("SELECT count(*) FROM customer")).value(0), 1);
    EXPECT_TRUE(dbs.image->hasTable(QStringLiteral("image1")));
}

TEST(Databases, EveryFailureFailsAndWritesNothing) {
    enum Damage { MissingMain, EmptyImage, WrongKey, DamagedMain, MissingImage };
    const std::pair<Damage, const char*> cases[] = {{MissingMain, "main missing"},
                                                    {MissingImage, "image missing"},
                                                    {EmptyImage, "image 0 bytes"},
                                                    {WrongKey, "wrong key"},
                                                    {DamagedMain, "first page of main damaged"}};
    for (const auto& [damage, name] : cases) {
        SCOPED_TRACE(name);
        test::TempStation st;
        st.close();
        const StationFolder& f = st.folder();
        QString key = st.settings().databasePassword;
        if (damage == MissingMain) QFile::remove(f.mainDb());
        if (damage == MissingImage) QFile::remove(f.imageDb());
        if (damage == EmptyImage) QFile(f.imageDb()).resize(0);
        if (damage == WrongKey) key = QStringLiteral("not the key");
        // Overwrites bytes 100 to 299, within the first page, and leaves the file size unchanged.
        if (damage == DamagedMain) overwrite(f.mainDb(), 100, QByteArray(200, 'x'));
        // The snapshots are taken after the damage and before the opening, so any difference later
        // comes from OpenDatabases. The file listing covers the missing-file cases, where a newly
        // created empty database would otherwise go unnoticed.
        const QByteArray main = test::fileBytes(f.mainDb());
        const QByteArray image = test::fileBytes(f.imageDb());
        const QStringList files = filesIn(f.dataDir());

        StationDatabases dbs = OpenDatabases(f, key);
        EXPECT_TRUE(dbs.failed);
        // Both handles stay empty even when only one file is bad, so a caller never gets half a
        // station.
        EXPECT_FALSE(dbs.main);
        EXPECT_FALSE(dbs.image);
        EXPECT_FALSE(dbs.error.isEmpty());
        EXPECT_EQ(test::fileBytes(f.mainDb()), main);
        EXPECT_EQ(test::fileBytes(f.imageDb()), image);
        EXPECT_EQ(filesIn(f.dataDir()), files);
    }
}

TEST(Databases, LockedMainFails) {
    test::TempStation st;
    // Shortens the wait for the lock while it is in scope; the opening below is bound to run into
    // it.
    const test::ShortBusyTimeout shortWait;
    // In WAL mode BEGIN EXCLUSIVE alone would still let other connections read, so the locking
    // mode is made exclusive as well.
    st.main().exec(QStringLiteral("PRAGMA locking_mode = EXCLUSIVE"));
    st.main().exec(QStringLiteral("BEGIN EXCLUSIVE"));
    StationDatabases dbs = OpenDatabases(st.folder(), st.settings().databasePassword);
    EXPECT_TRUE(dbs.failed);
    EXPECT_FALSE(dbs.main);
    st.main().exec(QStringLiteral("COMMIT"));
}

TEST(Databases, RepairRebuildsAReadableFileWithEveryRow) {
    test::TempStation st;
    for (int i = 0; i < 30; ++i)
        st.insertReading({{QStringLiteral("KLIMIT"), QString::number(i)}});
    st.main().exec(QStringLiteral("INSERT INTO vehicletype VALUES ('B', 1), ('A', 2)"));
    // The dump is taken before closing, as the reference for the content after the repair.
    const QStringList before = test::dump(st.main());
    st.close();
    ASSERT_TRUE(RepairDatabase(st.folder().mainDb(), st.settings().databasePassword));
    st.reopen();
    EXPECT_EQ(test::dump(st.main()), before);
    // The repair must leave just the two databases behind, with no working copy or backup beside
    // them.
    EXPECT_EQ(filesIn(st.folder().dataDir()), (QStringList{u"Fumetrix.db"_s, u"imagestore.db"_s}));
}

TEST(Databases, RepairNeverReplacesWhatItCannotRead) {
    for (const bool wrongKey : {true, false}) {
        SCOPED_TRACE(wrongKey ? "wrong key" : "damaged data page");
        test::TempStation st;
        // 200 rows with 200 characters each make about 40,000 characters, enough to fill pages
        // well away from the start of the file.
        for (int i = 0; i < 200; ++i)
            st.insertReading({{QStringLiteral("Remarks"), QString(200, QLatin1Char('r'))}});
        st.close();
        const QString path = st.folder().mainDb();
        // The test rows sit in the last pages; the definitions near the start stay readable.
        if (!wrongKey) overwrite(path, QFile(path).size() - 3000, QByteArray(64, 'x'));
        // Taken after the damage, so the check below demands that a refused repair leaves even the
        // damaged file byte for byte as it was.
        const QByteArray bytes = test::fileBytes(path);
        EXPECT_FALSE(
            RepairDatabase(path, wrongKey ? QStringLiteral("not the key") : st.settings().databasePassword));
        EXPECT_EQ(test::fileBytes(path), bytes);
        EXPECT_EQ(filesIn(st.folder().dataDir()), (QStringList{u"Fumetrix.db"_s, u"imagestore.db"_s}));
    }
}
