#include "shell/SingleInstance.h"

#include <QDir>

namespace fx {

SingleInstance::SingleInstance(const QString& dir)
    : m_lock(std::make_unique<QLockFile>(QDir(dir).filePath(QStringLiteral("fumetrix.lock")))) {
    m_lock->setStaleLockTime(0); // only a dead owner makes it stale, never age
    m_acquired = m_lock->tryLock(0);
    m_anotherRunning = !m_acquired && m_lock->error() == QLockFile::LockFailedError;
}

} // namespace fx
