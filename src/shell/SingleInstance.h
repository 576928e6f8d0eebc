// One running program per station folder: a second start finds the lock taken and ends silently.
#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace fx {

class SingleInstance {
public:
    // Takes the lock file in dir; a lock left by a program that died is taken over.
    explicit SingleInstance(const QString& dir);
    bool acquired() const { return m_acquired; }
    // The lock is held by a running program: this start ends silently.
    bool anotherRunning() const { return m_anotherRunning; }
    // The folder exists but the lock cannot be taken (read-only, full, not accessible): nothing would stop a
    // second copy, so this start ends with error() shown. A folder that does not exist is not this case: the
    // start-up goes on to its error screen, which names the files it looks for.
    bool cannotLock() const { return !m_error.isEmpty(); }
    QString error() const { return m_error; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_acquired = false;
    bool m_anotherRunning = false;
    QString m_error;
};

} // namespace fx
