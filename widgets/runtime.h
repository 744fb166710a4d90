#pragma once
// What handlers may ask of the run time: handle the pending window events, wait for the next
// one without burning the processor, end the program, read the clock.

#include "widgets/clock.h"

#include <cstdint>

namespace widgets {

class Toolkit;

class Runtime {
public:
    Runtime(Clock &clock, Toolkit &toolkit) : m_clock(clock), m_toolkit(toolkit) {}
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
    Toolkit &toolkit() { return m_toolkit; }
    // Passes made so far (for tests and benchmarks that count the work of a wait).
    std::uint64_t passes() const { return m_passes; }

private:
    void pass(std::optional<Clock::Span> block);
    Clock &m_clock;
    Toolkit &m_toolkit;
    std::uint64_t m_passes = 0;
};

} // namespace widgets
