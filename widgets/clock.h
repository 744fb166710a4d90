#pragma once
// The millisecond tick counter behind the lesson's pacing, and a hand-moved twin for tests.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

namespace widgets {

using Tick = std::uint32_t; // milliseconds, wrapping at 2^32

// Milliseconds from `from` to `to` on a wrapping counter, as a signed 32-bit number: a wait
// that crosses 2^31 or 2^32 still measures what really passed.
std::int32_t ticksBetween(Tick from, Tick to);

class Clock {
public:
    virtual ~Clock() = default;
    virtual Tick now() = 0;
    // The program has nothing to do until `deadline` (with none, until the next window event).
    // Returns how long the runtime may block waiting for window events (nullopt: no limit),
    // to the microsecond, so that a wait ends when the counter reaches the deadline and not a
    // rounded-up millisecond later. A test clock moves its own time forward instead, returns 0.
    using Span = std::chrono::microseconds;
    virtual std::optional<Span> idle(std::optional<Tick> deadline) = 0;
};

// Real time since the program started, as the classroom sees it.
class SteadyClock : public Clock {
public:
    SteadyClock();
    Tick now() override;
    std::optional<Span> idle(std::optional<Tick> deadline) override;

private:
    std::chrono::steady_clock::time_point m_origin;
};

// Time that moves only when the program idles. An action scheduled before a wait's deadline
// runs inside that wait, the way a click would arrive while the program waits; one scheduled
// exactly at the deadline runs in the next wait.
class ManualClock : public Clock {
public:
    explicit ManualClock(Tick start = 0) : m_now(start) {}
    Tick now() override;
    std::optional<Span> idle(std::optional<Tick> deadline) override;

    void advance(std::int32_t ms) { m_now += static_cast<Tick>(ms); }
    void set(Tick t) { m_now = t; }
    // Run `action` in the first wait at or after `when` (measured as a wrapping difference).
    void at(Tick when, std::function<void()> action);
    // Called on every idle before time moves, with the wait's deadline (none: the program
    // waits for the next event, as at a manual stop); lets a test act inside the wait.
    std::function<void(std::optional<Tick> deadline)> onIdle;
    // Milliseconds that pass on every read of the counter (0: time stands still between waits).
    std::int32_t perRead = 0;
    int pending() const { return static_cast<int>(m_actions.size()); }
    // How often the program went idle with no deadline and nothing scheduled: a test that
    // reaches this would hang on a real machine (after many such idles the clock aborts).
    int stalls = 0;

private:
    bool runDue();
    Tick m_now;
    std::uint64_t m_seq = 0;
    std::multimap<std::uint64_t, std::pair<Tick, std::function<void()>>> m_actions;
};

} // namespace widgets
