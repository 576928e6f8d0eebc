// A print's hold on its test from the key to the end of its waits, so that a second key meanwhile does not
// print the same test twice.
#pragma once

#include <functional>
#include <memory>

namespace fx::cert {

// Copies share one hold. end() lets go once, whichever step ends the print (printed, refused, failed); a hold
// nobody ended lets go when its last copy goes (its owner closed during the wait).
class PrintLease {
public:
    PrintLease() = default;
    explicit PrintLease(std::function<void()> onEnd);
    void end() const;

private:
    struct Hold;
    std::shared_ptr<Hold> m_hold;
};

} // namespace fx::cert
