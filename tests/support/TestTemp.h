// Where the tests keep their temporary files: in memory when the machine has room there. The suite makes
// and removes thousands of small databases, clusters and print spools and syncs each one, which a disk
// shared with other work turns into most of its time; nothing in it depends on the files outliving the
// machine. A TMPDIR already set is kept (TMPDIR=/tmp runs the suite on the disk).
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <sys/statfs.h>

namespace fx::test {

inline void chooseTempFolder() {
    if (!qEnvironmentVariableIsEmpty("TMPDIR")) return;
    constexpr long kTmpfsMagic = 0x01021994; // TMPFS_MAGIC
    constexpr unsigned long long kRoom = 1ull << 30;
    struct statfs fs {};
    if (::statfs("/dev/shm", &fs) != 0 || long(fs.f_type) != kTmpfsMagic ||
        static_cast<unsigned long long>(fs.f_bavail) * static_cast<unsigned long long>(fs.f_bsize) < kRoom)
        return;
    // Shared by every user's test runs, as /tmp is; the servers' users (postgres, lp) reach into it.
    const QByteArray dir = "/dev/shm/fumetrix-tests";
    if (::mkdir(dir.constData(), 01777) == 0) ::chmod(dir.constData(), 01777);
    struct stat st {};
    if (::stat(dir.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || (st.st_mode & 01777) != 01777) return;
    qputenv("TMPDIR", dir);
}

} // namespace fx::test
