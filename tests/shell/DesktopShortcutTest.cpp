/*
 * Runs CreateDesktopShortcut on folders inside a temporary directory and reads back what lands on
 * disk. The first test carries one launcher file through its life: written to two folders, left
 * alone when nothing changed, rewritten for another station. The second checks that a folder it
 * can't write comes back in the returned list, which is empty on success.
 */
#include "shell/DesktopShortcut.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace fx {
namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(DesktopShortcut, WrittenOnceAndKeptWhenUnchanged) {
    QTemporaryDir tmp;
    const QString desktop = tmp.filePath(QStringLiteral("Desktop"));
    const QString apps = tmp.filePath(QStringLiteral("share/applications")); // created when missing
    QDir().mkpath(desktop);
    const QString exe = QStringLiteral("/opt/fx/bin/fumetrix");
    const QString station = QStringLiteral("/srv/my station/100%\"$x");

    EXPECT_TRUE(CreateDesktopShortcut(exe, station, {desktop, apps}).isEmpty());
    const QString link = QDir(desktop).filePath(QStringLiteral("FUMETRIX.desktop"));
    ASSERT_TRUE(QFileInfo::exists(link));
    EXPECT_EQ(readAll(link), readAll(QDir(apps).filePath(QStringLiteral("FUMETRIX.desktop"))));
    EXPECT_TRUE(QFileInfo(link).permissions() & QFileDevice::ExeOwner);

    const QString text = QString::fromUtf8(readAll(link));
    EXPECT_TRUE(text.contains(QStringLiteral("\nName=FUMETRIX\n")));
    // The path is escaped twice, because a desktop entry undoes its string escapes before it reads
    // the quotes of Exec. So the station's " and $ each get two backslashes in front, and % is
    // doubled since a single one starts a field code: 100%"$x becomes 100%%\\"\\$x.
    EXPECT_TRUE(text.contains(
        QStringLiteral("Exec=\"/opt/fx/bin/fumetrix\" --station \"/srv/my station/100%%\\\\\"\\\\$x\"\n")))
        << text.toStdString();

    const QDateTime written = QFileInfo(link).lastModified();
    EXPECT_TRUE(CreateDesktopShortcut(exe, station, {desktop}).isEmpty());
    EXPECT_EQ(QFileInfo(link).lastModified(), written);
    // A different station rewrites it.
    CreateDesktopShortcut(exe, QStringLiteral("/srv/other"), {desktop});
    EXPECT_TRUE(QString::fromUtf8(readAll(link)).contains(QStringLiteral("\"/srv/other\"")));
}

TEST(DesktopShortcut, FolderThatCannotBeWrittenIsReported) {
    QTemporaryDir tmp;
    const QString blocker = tmp.filePath(QStringLiteral("file"));
    QFile f(blocker);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // The parent of "sub" is a plain file, so the folder can't be created whatever rights the test
    // runs with.
    const QStringList failed = CreateDesktopShortcut(QStringLiteral("/x/fumetrix"), QStringLiteral("/s"),
                                                     {blocker + QStringLiteral("/sub")});
    EXPECT_EQ(failed.size(), 1);
}

} // namespace
} // namespace fx
