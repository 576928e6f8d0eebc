// Owner-only files and folders: the station's databases, photos and printed certificates carry owners' names
// and vehicle data, so no other user of the machine may read them.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#if defined(Q_OS_UNIX)
#include <sys/stat.h>
#endif

namespace fx::files {

inline constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
inline constexpr QFileDevice::Permissions kOwnerFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Every file and folder this process creates from now on is its owner's only (the databases' journals,
// temporary files and the lock file included). Windows keeps its folder permissions: nothing to do there.
inline void RestrictNewFilesToOwner() {
#if defined(Q_OS_UNIX)
    ::umask(077);
#endif
}

// Makes an existing file or folder owner-only; false when it is missing or its mode cannot be changed.
inline bool MakeOwnerOnly(const QString& path) {
    const QFileInfo fi(path);
    if (!fi.exists()) return false;
    return QFile::setPermissions(path, fi.isDir() ? kOwnerFolder : kOwnerFile);
}

// Creates a folder (and the missing folders above it) owner-only; an existing one is made owner-only.
inline bool MakeOwnerOnlyPath(const QString& dir) {
    return QDir().mkpath(dir) && MakeOwnerOnly(dir);
}

} // namespace fx::files
