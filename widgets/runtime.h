#pragma once
// What handlers may ask of the run time: handle the pending window events, wait for the next
// one without burning the processor, end the program, read the clock.

#include "widgets/clock.h"

#include <QObject>
#include <memory>

class QSocketNotifier;

namespace widgets {

class Runtime {
public:
    explicit Runtime(Clock &clock);
    ~Runtime();
    Runtime(const Runtime &) = delete;
    Runtime &operator=(const Runtime &) = delete;

    // One pass: every window event pending now is handled, then the call returns.
    void processPendingEvents();
    // One pass that may block until a window event arrives or the deadline passes.
    void waitForEvents(Tick deadline);
    // One pass that blocks until at least one window event arrives.
    void waitForAnyEvent();
    // The window goes and the process ends with status 0; nothing resumes.
    [[noreturn]] void endProgram();

    Clock &clock() { return m_clock; }
    // Passes made so far (for tests and benchmarks that count the work of a wait).
    std::uint64_t passes() const { return m_passes; }

private:
    void pass(std::optional<Clock::Span> block);
    // Returns the fallback timer started for this pass (0: none), for its own disarming.
    int armWaker(Clock::Span span);
    void disarmWaker(int fallbackTimer);
    Clock &m_clock;
    // Wakes a blocked pass at a deadline finer than Qt's whole-millisecond timers: a timer
    // file descriptor watched by the event loop; Qt's precise timer where there is none.
    int m_timerFd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QObject m_fallback;
    std::uint64_t m_passes = 0;
};

} // namespace widgets
