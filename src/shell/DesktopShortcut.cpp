#include "shell/DesktopShortcut.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace fx {

namespace {

// An argument of the Exec key: quoted, the reserved characters escaped, then the backslashes of the whole
// value escaped once more (the format applies its string escapes before it reads the quoting).
QString execArg(const QString& arg) {
    QString out;
    for (QChar c : arg) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') out += u'\\';
        if (c == u'%') out += u'%';
        out += c;
    }
    out.replace(u'\\', QStringLiteral("\\\\"));
    return u'"' + out + u'"';
}

// Values of other keys escape backslashes and line ends.
QString plainValue(const QString& v) {
    QString out = v;
    out.replace(u'\\', QStringLiteral("\\\\")).replace(u'\n', QStringLiteral("\\n"));
    return out;
}

QString linkName(const QString& executable) {
    return QFileInfo(executable).completeBaseName().toUpper();
}

} // namespace

QString DesktopEntryText(const QString& executable, const QString& stationDir) {
    return QStringLiteral(
               "[Desktop Entry]\nType=Application\nName=%1\nExec=%2 --station %3\nPath=%4\nTerminal=false\n")
        .arg(plainValue(linkName(executable)), execArg(executable), execArg(stationDir),
             plainValue(stationDir));
}

QStringList CreateDesktopShortcut(const QString& executable, const QString& stationDir,
                                  const QStringList& folders) {
    const QByteArray text = DesktopEntryText(executable, stationDir).toUtf8();
    QStringList failed;
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(linkName(executable) + QStringLiteral(".desktop"));
        QFile existing(path);
        if (existing.open(QIODevice::ReadOnly) && existing.readAll() == text) continue;
        existing.close();
        QSaveFile f(path);
        const bool ok = QDir().mkpath(folder) && f.open(QIODevice::WriteOnly) &&
                        f.write(text) == text.size() && f.commit();
        if (!ok) {
            failed << folder;
            continue;
        }
        // Desktops run a launcher from the desktop folder only when it is executable.
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    }
    return failed;
}

QStringList DefaultShortcutFolders() {
    QStringList out;
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && desktop != QDir::homePath() && QFileInfo(desktop).isDir()) out << desktop;
    const QString apps = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    if (!apps.isEmpty()) out << apps;
    return out;
}

} // namespace fx
