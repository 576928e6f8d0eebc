#include "shell/SingleInstance.h"

#include <QDir>
#include <QFileInfo>

namespace fx {

SingleInstance::SingleInstance(const QString& dir) {
    const QString path = QDir(dir).filePath(QStringLiteral("fumetrix.lock"));
    m_lock = std::make_unique<QLockFile>(path);
    m_lock->setStaleLockTime(0); // only a dead owner makes it stale, never age
    m_acquired = m_lock->tryLock(0);
    if (m_acquired) return;
    m_anotherRunning = m_lock->error() == QLockFile::LockFailedError;
    if (!m_anotherRunning && QFileInfo::exists(dir))
        m_error =
            QStringLiteral("The lock file %1 cannot be created (the station folder is read-only, full or "
                           "not accessible), so a second copy could run on the same station. The program "
                           "ends.")
                .arg(QDir::toNativeSeparators(path));
}

} // namespace fx
