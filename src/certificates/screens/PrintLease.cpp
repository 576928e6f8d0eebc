#include "certificates/screens/PrintLease.h"

#include <utility>

namespace fx::cert {

struct PrintLease::Hold {
    explicit Hold(std::function<void()> fn) : onEnd(std::move(fn)) {}
    ~Hold() { release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    void release() {
        // Taken out first: the call may drop the last copy of the lease.
        if (auto fn = std::exchange(onEnd, nullptr)) fn();
    }
    std::function<void()> onEnd;
};

PrintLease::PrintLease(std::function<void()> onEnd) : m_hold(std::make_shared<Hold>(std::move(onEnd))) {}

void PrintLease::end() const {
    if (m_hold) m_hold->release();
}

} // namespace fx::cert
