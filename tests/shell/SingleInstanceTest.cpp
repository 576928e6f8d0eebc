#include "shell/SingleInstance.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>

namespace fx {
namespace {

TEST(SingleInstance, SecondStartOnTheSameStationFindsItTaken) {
    QTemporaryDir station, other;
    auto first = std::make_unique<SingleInstance>(station.path());
    ASSERT_TRUE(first->acquired());
    const SingleInstance second(station.path());
    EXPECT_FALSE(second.acquired());
    EXPECT_TRUE(second.anotherRunning());
    EXPECT_TRUE(SingleInstance(other.path()).acquired()); // another station runs on its own

    first.reset(); // the first program ended
    EXPECT_TRUE(SingleInstance(station.path()).acquired());

    // A folder that does not exist is not "already running": the start-up goes on to its error screen.
    const SingleInstance missing(station.filePath(QStringLiteral("no/such/folder")));
    EXPECT_FALSE(missing.acquired());
    EXPECT_FALSE(missing.anotherRunning());
}

bool canCreateIn(const QString& dir) {
    QFile probe(QDir(dir).filePath(QStringLiteral("probe")));
    const bool ok = probe.open(QIODevice::WriteOnly);
    if (ok) probe.remove();
    return ok;
}

// A station folder nothing can be created in: read-only by mode, or (for root, whom modes do not stop) by the
// file system's immutable flag.
class ReadOnlyFolder {
public:
    ReadOnlyFolder() {
        QFile::setPermissions(path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        if (canCreateIn(path()))
            m_immutable = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), path()}) == 0;
    }
    ~ReadOnlyFolder() {
        if (m_immutable) QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), path()});
        QFile::setPermissions(path(),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    QString path() const { return m_dir.path(); }
    bool readOnly() const { return !canCreateIn(path()); }

private:
    QTemporaryDir m_dir;
    bool m_immutable = false;
};

TEST(SingleInstance, ALockThatCannotBeCreatedEndsTheStartWithTheReason) {
    ReadOnlyFolder station;
    if (!station.readOnly()) GTEST_SKIP() << "this system lets every folder be written";
    const SingleInstance instance(station.path());
    EXPECT_FALSE(instance.acquired());
    EXPECT_FALSE(instance.anotherRunning());
    EXPECT_TRUE(instance.cannotLock());
    EXPECT_TRUE(instance.error().contains(QDir(station.path()).filePath(QStringLiteral("fumetrix.lock"))))
        << instance.error().toStdString();

    // Neither a running copy nor a missing folder is this case.
    QTemporaryDir other;
    const SingleInstance first(other.path());
    EXPECT_FALSE(SingleInstance(other.path()).cannotLock());
    EXPECT_FALSE(SingleInstance(other.filePath(QStringLiteral("missing"))).cannotLock());
}

} // namespace
} // namespace fx
