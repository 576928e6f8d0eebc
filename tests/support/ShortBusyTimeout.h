// For a test that holds a database lock on purpose and expects the program to give up: its connections wait
// 200 ms for the lock instead of the program's 2 s, and the usual wait comes back at the end of the scope.
#pragma once

#include "platform/db/Database.h"

namespace fx::test {

class ShortBusyTimeout {
public:
    explicit ShortBusyTimeout(int ms = 200) : m_before(db::Connection::defaultBusyTimeout()) {
        db::Connection::setDefaultBusyTimeout(ms);
    }
    ~ShortBusyTimeout() { db::Connection::setDefaultBusyTimeout(m_before); }
    ShortBusyTimeout(const ShortBusyTimeout&) = delete;
    ShortBusyTimeout& operator=(const ShortBusyTimeout&) = delete;

private:
    int m_before;
};

} // namespace fx::test
