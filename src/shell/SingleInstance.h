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
    // The lock is held by a running program (a folder without write access is not that: the start-up then
    // goes on and finds whatever it finds).
    bool anotherRunning() const { return m_anotherRunning; }

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_acquired = false;
    bool m_anotherRunning = false;
};

} // namespace fx
