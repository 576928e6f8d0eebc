// Putting written files on the disk before they count as done: a backup renamed into place must not be
// lost to a pulled stick or a power cut while its data still sits in the memory of the system.
#pragma once

#include <QFile>
#include <QString>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>
#endif

namespace fx::files {

// Flushes a file or a folder (its list of names) to the disk; false when it cannot be opened or flushed.
// Windows writes through on close for our purposes: true there.
inline bool SyncToDisk(const QString& path) {
#if defined(Q_OS_UNIX)
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#else
    Q_UNUSED(path);
    return true;
#endif
}

} // namespace fx::files
