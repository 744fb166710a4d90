#pragma once
// The browser's event loop, seen from the program. The page queues every event (widgets/web/
// eventqueue.js); the program takes them one by one and hands them to its handler, either in a
// pass over what is queued now or at the end of a wait that suspends the program until the
// first queued event or a deadline. A handler may wait in turn: its wait suspends the whole
// program again, and an event that arrives meanwhile is handled inside it, nested, exactly as
// on the desktop.

#include <cstdint>
#include <functional>

namespace widgets::web {

// One event as the page queued it. What kind and target mean is the business of the layer
// that queued it; the loop only carries them.
struct Event {
    std::int32_t kind = 0;
    std::int32_t target = 0;
    std::int32_t button = 0;
    std::int32_t buttons = 0;
    std::int32_t shift = 0;
    double x = 0.0;
    double y = 0.0;
};

class EventLoop {
public:
    using Handler = std::function<void(const Event &)>;
    explicit EventLoop(Handler handler);
    EventLoop(const EventLoop &) = delete;
    EventLoop &operator=(const EventLoop &) = delete;

    // The page's clock, performance.now(): milliseconds with a fraction.
    static double now();
    // Events queued and not yet taken.
    static int pending();

    // One pass: every event queued at the start of the pass is handled, oldest first, then
    // the call returns (at once when nothing is queued).
    void processPendingEvents();
    // Suspends until an event is queued or the clock reaches `deadline`, then one pass.
    void waitForEvents(double deadline);
    // Suspends until an event is queued, then one pass.
    void waitForAnyEvent();

    std::uint64_t passes() const { return m_passes; }
    std::uint64_t suspensions() const { return m_suspensions; }

private:
    Handler m_handler;
    std::uint64_t m_passes = 0;
    std::uint64_t m_suspensions = 0;
};

} // namespace widgets::web
