// Backing up a station while it stores tests, and making a new station from a backup: the copy is
// consistent, damage to it is found, and a backup that is stopped or cut off leaves nothing that looks
// like one.
#include "SignedStation.h"

#include "store/StationBackup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace fx::test {
namespace {

// A fixed time makes the backup folder's name predictable: 14 March 2026 at 12:00:05 must come out
// as 20260314-120005, zeros padded in both halves.
const QDateTime kNoon(QDate(2026, 3, 14), QTime(12, 0, 5));

// Every entry of a folder, hidden ones too.
QStringList entries(const QString& dir) {
    // Hidden entries must be listed because a backup being written lives in a folder whose name
    // starts with a dot. Sorting by name lets the tests compare whole lists.
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Steps a backup to its end (a bounded number of steps), calling `between` before every step.
void run(StationBackup& b, const std::function<void()>& between = {}) {
    // The cap turns a backup that never ends into a failed state check in the caller instead of a
    // test that hangs.
    for (int i = 0; i < 3000 && !b.finished(); ++i) {
        if (between) between();
        b.step();
    }
}

// Opens a station folder the way its own ini describes it and runs the chain check over live and
// trashed tests together. It needs the right keys in that ini: with a wrong database password the
// open throws before anything is checked.
seal::ChainReport verifyStation(const QString& dir) {
    const StationFolder f(dir);
    const StationSettings s = StationSettings::load(f.iniPath());
    auto main = db::Connection::open(f.mainDb(), s.databasePassword);
    // The trash database has to be attached under the same schema name that the check is given
    // below, or the archived part of the chain could not be found.
    main->attach(f.trashMainDb(), QStringLiteral("arc"), s.databasePassword);
    seal::ChainCheck check;
    // This comes from the folder's own settings, so a restored station is judged by the flag that
    // travelled in its backup.
    check.signingBegan = s.sealSigningBegan;
    check.archiveSchema = QStringLiteral("arc");
    return seal::VerifyChain(*main, s.sealKey, check);
}

TEST(StationBackup, StoringGoesOnAndTheCopyIsTheStationAtOneMoment) {
    SignedStation s(120);
    QTemporaryDir stick;
    StationBackup b(s.st.folder(), s.st.settings(), stick.path(), kNoon);
    // Small steps stretch the backup over many calls, which gives the stores in between a chance
    // to interfere with it.
    b.setPagesPerStep(8);
    // A test is stored before every step, through the station's own connections: each store succeeds
    // (nothing is held between steps), and the copy still gets to its end.
    QStringList stored;
    // Each pass stores one test and then does one step, so the source changes during the whole
    // copy.
    run(b, [&] { stored << s.store(); });
    ASSERT_EQ(b.state(), StationBackup::State::Done) << b.error().toStdString();
    EXPECT_FALSE(b.manifest().centre.isEmpty());
    EXPECT_EQ(QFileInfo(b.folder()).fileName(),
              QStringLiteral("fumetrix-backup-%1-20260314-120005").arg(b.manifest().centre));
    // The finished backup is the only entry on the stick, so the hidden working folder must be
    // gone by now.
    EXPECT_EQ(entries(stick.path()), QStringList{QFileInfo(b.folder()).fileName()});
    // One store goes with each step, so more than three stores prove that the copy really was
    // spread over several steps.
    EXPECT_GT(stored.size(), 3);

    BackupManifest m;
    // An empty string means that no fault was found; otherwise the text says what is wrong. The
    // call also fills the manifest used below.
    ASSERT_EQ(CheckBackup(b.folder(), m), QString());
    EXPECT_EQ(m.files.size(), 6); // four databases, the settings, the wrapped keys
    // The manifest says what the copy holds: the tests up to one that was stored during the backup.
    EXPECT_GT(m.tests, 120);
    // Count and newest serial must belong to the same moment. If the manifest counts 125 tests,
    // its newest serial has to be that of test 125; a count and a serial taken at different
    // moments would not match.
    EXPECT_EQ(m.newestSerial, SignedStation::serial(int(m.tests)));
    EXPECT_GE(m.sealHeadSeq, m.tests);

    QTemporaryDir into;
    // The restore target is a path that does not exist yet, since RestoreBackup refuses a folder
    // that is already there.
    const QString dir = into.filePath(QStringLiteral("restored"));
    ASSERT_EQ(RestoreBackup(b.folder(), dir, kBackupPassphrase), QString());
    const seal::ChainReport r = verifyStation(dir);
    EXPECT_TRUE(r.clean());
    // The chain check counts the tests in the restored databases themselves, so this compares the
    // manifest's claim with the real content.
    EXPECT_EQ(r.tests, m.tests);
    // Still encrypted with the station's key, which the passphrase unwrapped.
    const StationSettings restored = StationSettings::load(StationFolder(dir).iniPath());
    EXPECT_EQ(restored.sealKey, s.st.settings().sealKey);
    EXPECT_THROW(db::Connection::open(StationFolder(dir).mainDb(), QStringLiteral("not the key")),
                 db::DbError);
    auto image = db::Connection::open(StationFolder(dir).imageDb(), restored.databasePassword);
    // The image database may be ahead of the manifest's count, because stores went on during the
    // backup, but it must not be behind it.
    EXPECT_GE(image->first(u"SELECT count(*) FROM image1"_s).value(0).toLongLong(), m.tests);
}

TEST(StationBackup, AStoppedOrCutOffBackupLeavesNothing) {
    SignedStation s(60);
    // Three ways for a backup to end early: an explicit stop, the object going away in mid-copy,
    // and the target folder vanishing under it.
    enum class How { Stop, Destroy, StickPulled };
    for (How how : {How::Stop, How::Destroy, How::StickPulled}) {
        SCOPED_TRACE(int(how));
        QTemporaryDir stick;
        // The target is a subfolder, so that the pulled stick can be played by deleting it while
        // the temporary folder around it stays.
        const QString target = stick.filePath(QStringLiteral("usb"));
        ASSERT_TRUE(QDir().mkpath(target));
        {
            StationBackup b(s.st.folder(), s.st.settings(), target, kNoon);
            b.setPagesPerStep(8);
            for (int i = 0; i < 20; ++i)
                b.step();
            // The early endings mean something only while the copy is still running. Twenty steps
            // of 8 pages must therefore not be enough for a station of 60 tests.
            ASSERT_FALSE(b.finished());
            ASSERT_EQ(entries(target).size(), 1); // the hidden folder being written
            EXPECT_TRUE(entries(target).first().startsWith(QLatin1Char('.')));
            // A backup in progress must not be offered for restoring, so the listing has to pass
            // over the hidden folder.
            EXPECT_TRUE(ListBackups(target, b.manifest().centre).isEmpty());
            // Destroy has no branch of its own: the closing brace of the block destroys the
            // unfinished backup, and that alone has to clean up.
            if (how == How::Stop) {
                b.stop();
                EXPECT_EQ(b.state(), StationBackup::State::Stopped);
            } else if (how == How::StickPulled) {
                QDir(target).removeRecursively();
                // The backup learns of the loss only by stepping on, so it is run until it gives
                // up.
                run(b);
                EXPECT_EQ(b.state(), StationBackup::State::Failed);
                EXPECT_TRUE(b.error().contains(QStringLiteral("is gone"))) << b.error().toStdString();
                // The backup must not make the target again: with a real stick gone, that would
                // put files on the local disk at the place where the stick had been.
                EXPECT_FALSE(QFileInfo::exists(target));
                // The target no longer exists here, and listing a missing folder gives an empty
                // list, so the check after the block would pass without proving anything.
                continue;
            }
        }
        // By now the backup object is destroyed in both remaining cases, so what is left on the
        // target is final.
        EXPECT_EQ(entries(target), QStringList());
    }
    // The station itself is as it was.
    EXPECT_TRUE(verifyStation(s.st.root()).clean());
}

TEST(StationBackup, TargetsThatCannotTakeABackupAreSaid) {
    SignedStation s(1);
    QTemporaryDir tmp;
    QFile file(tmp.filePath(QStringLiteral("a-file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const struct {
        QString target, says;
    } cases[] = {
        {tmp.filePath(QStringLiteral("no-stick")), QStringLiteral("is not there (is the stick plugged in?)")},
        {file.fileName(), QStringLiteral("is not a folder")},
    };
    for (const auto& c : cases) {
        StationBackup b(s.st.folder(), s.st.settings(), c.target, kNoon);
        // A bad target does not throw from the constructor or from a step; it shows as the Failed
        // state with a text for the user.
        run(b);
        EXPECT_EQ(b.state(), StationBackup::State::Failed);
        EXPECT_TRUE(b.error().contains(c.says)) << b.error().toStdString();
    }
    // Checked after both cases: the missing folder was not created, and nothing was put beside the
    // file.
    EXPECT_EQ(entries(tmp.path()), QStringList{QStringLiteral("a-file")});
}

TEST(StationBackup, ADamagedBackupIsNotRestored) {
    SignedStation s(30);
    QTemporaryDir stick;
    StationBackup b(s.st.folder(), s.st.settings(), stick.path(), kNoon);
    run(b);
    ASSERT_EQ(b.state(), StationBackup::State::Done);
    const QString good = b.folder();

    // Makes a complete copy of the good backup, applies one kind of harm to it and returns its
    // path. Each case thus starts from a sound backup, and the fault reported can only come from
    // its own harm.
    const auto damaged = [&](const char* name, const std::function<void(const QString&)>& harm) {
        const QString copy = stick.filePath(QLatin1String(name));
        QDir().mkpath(copy + QStringLiteral("/data"));
        QDir().mkpath(copy + QStringLiteral("/trash"));
        for (const QString& f : {QStringLiteral("manifest.json"), QStringLiteral("fumetrix.ini"),
                                 QStringLiteral("data/Fumetrix.db"), QStringLiteral("data/imagestore.db"),
                                 QStringLiteral("trash/Fumetrix.db"), QStringLiteral("trash/imagestore.db"),
                                 QStringLiteral("keys.db")})
            QFile::copy(good + QLatin1Char('/') + f, copy + QLatin1Char('/') + f);
        harm(copy);
        return copy;
    };
    // Changes the lowest bit of one byte and leaves the length alone, so a check of file sizes
    // cannot notice it and only a check of the content can.
    const auto flipByte = [](const QString& path, qint64 at) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.seek(at);
        char c = 0;
        f.getChar(&c);
        // Reading the byte moved the position on by one, so it is set back to write over the same
        // byte and not the next.
        f.seek(at);
        f.putChar(char(c ^ 1));
    };
    const struct {
        QString dir, says;
    } cases[] = {
        {damaged("one-byte", [&](const QString& d) { flipByte(d + u"/data/imagestore.db"_s, 5000); }),
         QStringLiteral("data/imagestore.db is not as it was written")},
        {damaged("short", [](const QString& d) { QFile::resize(d + u"/trash/Fumetrix.db"_s, 1024); }),
         QStringLiteral("trash/Fumetrix.db has 1024 bytes")},
        {damaged("no-settings", [](const QString& d) { QFile::remove(d + u"/fumetrix.ini"_s); }),
         QStringLiteral("fumetrix.ini is missing")},
        {damaged("no-manifest", [](const QString& d) { QFile::remove(d + u"/manifest.json"_s); }),
         QStringLiteral("has no manifest")},
        {damaged("climbs-out",
                 [](const QString& d) {
                     QFile m(d + u"/manifest.json"_s);
                     m.open(QIODevice::ReadOnly);
                     QByteArray text = m.readAll();
                     m.close();
                     // The file name in the manifest now points two folders up. The restore must
                     // refuse such a name, or a manifest could make it reach files outside the
                     // backup.
                     text.replace("\"fumetrix.ini\"", "\"../../fumetrix.ini\"");
                     m.open(QIODevice::WriteOnly | QIODevice::Truncate);
                     m.write(text);
                 }),
         QStringLiteral("cannot name")},
    };
    QTemporaryDir into;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dir.toStdString());
        const QString dir = into.filePath(QFileInfo(c.dir).fileName());
        // No passphrase is given, so the damage has to be reported without any keys being
        // unwrapped.
        const QString e = RestoreBackup(c.dir, dir);
        EXPECT_TRUE(e.contains(c.says)) << e.toStdString();
        EXPECT_FALSE(QFileInfo::exists(dir));
    }
    // Looks at the whole parent folder, so a half-made restore under another name, hidden or not,
    // would show up too.
    EXPECT_EQ(entries(into.path()), QStringList());

    // Never over a station that is there.
    const QString e = RestoreBackup(good, s.st.root());
    EXPECT_TRUE(e.contains(QStringLiteral("exists already"))) << e.toStdString();
    EXPECT_TRUE(verifyStation(s.st.root()).clean());
}

// Every byte of every file in a folder, to look for a key in the clear.
QByteArray allBytes(const QString& dir) {
    QByteArray all;
    // Subfolders are searched because the databases lie in data and trash, and hidden files
    // because a leftover could be one.
    QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        if (f.open(QIODevice::ReadOnly)) all += f.readAll();
    }
    return all;
}

TEST(StationBackup, TheKeysTravelOnlyWrappedUnderThePassphrase) {
    SignedStation s(10);
    const StationSettings& keys = s.st.settings();
    for (const bool withPassphrase : {true, false}) {
        SCOPED_TRACE(withPassphrase);
        StationSettings settings = keys;
        // An empty passphrase is what makes a backup without keys. Only the local copy of the
        // settings is changed.
        if (!withPassphrase) settings.backupPassphrase.clear();
        QTemporaryDir stick, into;
        StationBackup b(s.st.folder(), settings, stick.path(), kNoon);
        run(b);
        ASSERT_EQ(b.state(), StationBackup::State::Done) << b.error().toStdString();
        // No key and no passphrase in the clear anywhere on the stick, the manifest included.
        const QByteArray onStick = allBytes(stick.path());
        // The secrets are taken from the station's settings, not from the changed copy, so both
        // passes look for the same three.
        for (const QString& secret : {keys.databasePassword, keys.sealKey, kBackupPassphrase})
            EXPECT_FALSE(onStick.contains(secret.toUtf8())) << secret.toStdString();
        BackupManifest m;
        ASSERT_EQ(CheckBackup(b.folder(), m), QString());
        EXPECT_EQ(m.keys, withPassphrase ? QStringLiteral("wrapped") : QStringLiteral("none"));
        EXPECT_EQ(QFileInfo::exists(b.folder() + QStringLiteral("/keys.db")), withPassphrase);
        // Compares two truths, so the notice must appear when the keys are left out and must be
        // absent when they are wrapped.
        EXPECT_EQ(b.outcome().contains(QStringLiteral("holds no keys")), !withPassphrase)
            << b.outcome().toStdString();
        // The other settings travel.
        EXPECT_TRUE(StationSettings::load(b.folder() + QStringLiteral("/fumetrix.ini")).sealSigningBegan);

        if (withPassphrase) {
            // A wrong passphrase makes nothing; the right one puts the keys back and the station verifies.
            const QString wrong = into.filePath(QStringLiteral("wrong"));
            EXPECT_TRUE(RestoreBackup(b.folder(), wrong, QStringLiteral("guess"))
                            .contains(QStringLiteral("passphrase does not open")));
            EXPECT_EQ(entries(into.path()), QStringList());
            // Starts as false, so a true afterwards must have been set by the restore.
            bool back = false;
            const QString right = into.filePath(QStringLiteral("right"));
            ASSERT_EQ(RestoreBackup(b.folder(), right, kBackupPassphrase, &back), QString());
            EXPECT_TRUE(back);
            const StationSettings restored = StationSettings::load(StationFolder(right).iniPath());
            EXPECT_EQ(restored.databasePassword, keys.databasePassword);
            EXPECT_EQ(restored.sealKey, keys.sealKey);
            EXPECT_FALSE(restored.keysMissing);
            // The wrapped keys are needed only for the restore; once they are back in the
            // settings, the file must not stay in the station.
            EXPECT_FALSE(QFileInfo::exists(right + QStringLiteral("/keys.db")));
            EXPECT_TRUE(verifyStation(right).clean());
        }
        // Without the passphrase (or with no keys in the backup) the files come back, marked as lacking
        // their keys.
        bool back = true;
        const QString bare = into.filePath(QStringLiteral("bare"));
        ASSERT_EQ(RestoreBackup(b.folder(), bare, {}, &back), QString());
        // It was set to true beforehand, so the restore has to report the lacking keys actively,
        // although it succeeds.
        EXPECT_FALSE(back);
        const StationSettings restored = StationSettings::load(StationFolder(bare).iniPath());
        EXPECT_TRUE(restored.keysMissing);
        EXPECT_TRUE(restored.sealKey.isEmpty());
        EXPECT_NE(restored.databasePassword, keys.databasePassword);
        // Written in by hand, the keys open it.
        QSettings ini(StationFolder(bare).iniPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("database/password"), keys.databasePassword);
        ini.setValue(QStringLiteral("seal/key"), keys.sealKey);
        // The settings object is still alive, so the values must be written out before
        // verifyStation loads the ini from disk.
        ini.sync();
        EXPECT_TRUE(verifyStation(bare).clean());
    }
}

TEST(StationBackup, OnlyTheNewestBackupsAreKept) {
    SignedStation s(2);
    QTemporaryDir stick;
    QString centre;
    for (int day = 1; day <= 4; ++day) {
        StationBackup b(s.st.folder(), s.st.settings(), stick.path(),
                        QDateTime(QDate(2026, 5, day), QTime(18, 0)));
        run(b);
        ASSERT_EQ(b.state(), StationBackup::State::Done);
        // The centre is part of every folder name, so it is taken from a manifest to build the
        // names expected below.
        centre = b.manifest().centre;
    }
    // An unfinished one is neither counted nor deleted.
    QDir().mkpath(stick.filePath(QStringLiteral(".fumetrix-backup-%1-partial-abc").arg(centre)));
    // Four finished backups less the 2 to keep makes 2 deleted: those of 1 and 2 May go, 3 and 4
    // May stay.
    EXPECT_EQ(PruneBackups(stick.path(), centre, 2), 2);
    EXPECT_EQ(entries(stick.path()),
              (QStringList{QStringLiteral(".fumetrix-backup-%1-partial-abc").arg(centre),
                           QStringLiteral("fumetrix-backup-%1-20260503-180000").arg(centre),
                           QStringLiteral("fumetrix-backup-%1-20260504-180000").arg(centre)}));
}

} // namespace
} // namespace fx::test
