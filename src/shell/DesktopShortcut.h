// The program's shortcut: an XDG .desktop file in the desktop folder and the applications menu.
#pragma once

#include <QString>
#include <QStringList>

namespace fx {

// The file's text: the link name is the executable's name in capitals; Exec runs it on the station folder.
QString DesktopEntryText(const QString& executable, const QString& stationDir);
// Writes <NAME>.desktop into each folder (created when missing) unless it already holds that text; returns
// the folders it could not write. Failures are for the caller to ignore.
QStringList CreateDesktopShortcut(const QString& executable, const QString& stationDir,
                                  const QStringList& folders);
// The user's desktop folder (when it exists) and applications folder.
QStringList DefaultShortcutFolders();

} // namespace fx
