// fumetrix --backup and --restore as programs beside a running station: a target that cannot be written,
// a file-size limit reached mid-way, and backups killed at any moment while tests are stored.
#include "app/BackupCommand.h"
#include "SignedStation.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <random>

#include <linux/capability.h>
#include <sys/prctl.h>
#include <sys/resource.h>

namespace fx::test {
namespace {

QString program() {
    return QString::fromUtf8(qgetenv("FX_BINARY_DIR")) + QStringLiteral("/bin/fumetrix");
}

QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

struct BackupRun {
    int code;
    QString err;
};

BackupRun backup(const QString& station, const QString& target, const std::function<void()>& inChild = {}) {
    QProcess p;
    if (inChild) p.setChildProcessModifier(inChild);
    p.start(program(), {QStringLiteral("--backup"), QStringLiteral("--station"), station, target});
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardError())};
}

constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The owner's passphrase in a file only the owner reads.
QString passphraseFile(const QTemporaryDir& dir, QFileDevice::Permissions mode = kOwnerOnly) {
    const QString path = dir.filePath(QStringLiteral("passphrase"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(kBackupPassphrase.toUtf8() + "\n");
    f.close();
    QFile::setPermissions(path, mode);
    return path;
}

int restore(const QString& backupDir, const QString& dir, QString* said = nullptr,
            const QString& passphrase = {}) {
    std::FILE* out = std::tmpfile();
    const int code = RunRestore(backupDir, dir, passphrase, out, out);
    std::rewind(out);
    QByteArray text(1 << 16, '\0');
    text.resize(qsizetype(std::fread(text.data(), 1, size_t(text.size()), out)));
    std::fclose(out);
    if (said) *said = QString::fromLocal8Bit(text);
    return code;
}

TEST(BackupCommand, AReadOnlyTargetIsSaidAndGetsNothing) {
    SignedStation s(5);
    QTemporaryDir stick;
    ASSERT_TRUE(QFile::setPermissions(stick.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    // The test may run as root, who writes anywhere: the backup program gets no such right.
    const BackupRun r =
        backup(s.st.root(), stick.path(), [] { ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0); });
    QFile::setPermissions(stick.path(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("is read-only: no backup was made"))) << r.err.toStdString();
    EXPECT_EQ(entries(stick.path()), QStringList());
}

TEST(BackupCommand, AStickThatFillsUpMidWayLeavesNoBackup) {
    SignedStation s(100, 16000);
    QTemporaryDir stick;
    // No file of the backup may grow past 256 KB: the image database's copy stops part-way.
    const BackupRun r = backup(s.st.root(), stick.path(), [] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{256 << 10, 256 << 10};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("may be full or failing; no backup was made")))
        << r.err.toStdString();
    EXPECT_EQ(entries(stick.path()), QStringList());
    // The station itself goes on storing.
    EXPECT_NO_THROW(s.store());
}

TEST(BackupCommand, KilledBackupsNeverLookCompleteAndEveryCompleteOneRestores) {
    SignedStation s(100, 8000);
    QTemporaryDir stick, into;
    // One whole backup first: how long one takes on this machine sets where the kills fall.
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(backup(s.st.root(), stick.path()).code, 0);
    const qint64 whole = qMax<qint64>(clock.elapsed(), 20);

    const unsigned seed = std::random_device{}();
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    std::uniform_int_distribution<qint64> at(0, whole * 3 / 2);
    int stores = 0;
    for (int i = 0; i < 20; ++i) {
        QProcess p;
        p.start(program(),
                {QStringLiteral("--backup"), QStringLiteral("--station"), s.st.root(), stick.path()});
        ASSERT_TRUE(p.waitForStarted());
        const qint64 killAt = at(rng);
        clock.restart();
        // The station stores tests all the while (far more often than a real one); every store succeeds.
        while (!p.waitForFinished(15)) {
            ASSERT_NO_THROW(s.store());
            ++stores;
            if (clock.elapsed() >= killAt) {
                p.kill();
                p.waitForFinished();
                break;
            }
        }
    }
    EXPECT_GT(stores, 0);

    QTemporaryDir keys;
    const QString passphrase = passphraseFile(keys);
    int complete = 0;
    for (const QString& name : entries(stick.path())) {
        if (name.startsWith(QLatin1Char('.'))) continue; // unfinished: hidden as it was written
        SCOPED_TRACE(name.toStdString());
        QString said;
        EXPECT_EQ(restore(stick.filePath(name), into.filePath(QString::number(complete)), &said, passphrase),
                  0)
            << said.toStdString();
        EXPECT_TRUE(said.contains(QStringLiteral("all signed tests verify"))) << said.toStdString();
        ++complete;
    }
    EXPECT_GE(complete, 1);
    QString said;
    s.st.close();
    EXPECT_EQ(restore(stick.filePath(entries(stick.path()).last()), s.st.root(), &said), 2);
    EXPECT_TRUE(said.contains(QStringLiteral("exists already"))) << said.toStdString();
}

TEST(BackupCommand, RestoringPutsTheKeysBackOnlyFromAnOwnerOnlyPassphraseFile) {
    SignedStation s(5);
    QTemporaryDir stick, into, keys;
    ASSERT_EQ(backup(s.st.root(), stick.path()).code, 0);
    const QString made = stick.filePath(entries(stick.path()).first());
    QString said;
    // Readable by others: refused, nothing made.
    EXPECT_EQ(restore(made, into.filePath(QStringLiteral("a")), &said,
                      passphraseFile(keys, kOwnerOnly | QFileDevice::ReadGroup)),
              2);
    EXPECT_TRUE(said.contains(QStringLiteral("readable by others"))) << said.toStdString();
    EXPECT_EQ(entries(into.path()), QStringList());
    // Without it: the files, the keys missing, and what to do.
    EXPECT_EQ(restore(made, into.filePath(QStringLiteral("b")), &said), 3);
    EXPECT_TRUE(said.contains(QStringLiteral("--passphrase-file"))) << said.toStdString();
    EXPECT_TRUE(
        StationSettings::load(StationFolder(into.filePath(QStringLiteral("b"))).iniPath()).keysMissing);
    // With it: the keys back and every test verified.
    EXPECT_EQ(restore(made, into.filePath(QStringLiteral("c")), &said, passphraseFile(keys)), 0)
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("all signed tests verify"))) << said.toStdString();
}

} // namespace
} // namespace fx::test
