#include "widgets/clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace widgets {

std::int32_t ticksBetween(Tick from, Tick to)
{
    return static_cast<std::int32_t>(static_cast<Tick>(to - from));
}

SteadyClock::SteadyClock() : m_origin(std::chrono::steady_clock::now()) {}

Tick SteadyClock::now()
{
    using namespace std::chrono;
    return static_cast<Tick>(duration_cast<milliseconds>(steady_clock::now() - m_origin).count());
}

std::optional<Clock::Span> SteadyClock::idle(std::optional<Tick> deadline)
{
    using namespace std::chrono;
    if (!deadline)
        return std::nullopt;
    // The counter shows `deadline` from the moment that many whole milliseconds have passed
    // since the origin; measure the distance to that moment in microseconds.
    const auto elapsed = duration_cast<microseconds>(steady_clock::now() - m_origin);
    const Tick nowTick = static_cast<Tick>(duration_cast<milliseconds>(elapsed).count());
    const std::int32_t wholeMs = ticksBetween(nowTick, *deadline);
    if (wholeMs <= 0)
        return Span(0);
    const auto intoThisMs = elapsed - duration_cast<milliseconds>(elapsed);
    return duration_cast<microseconds>(milliseconds(wholeMs)) - intoThisMs;
}

Tick ManualClock::now()
{
    const Tick t = m_now;
    m_now += static_cast<Tick>(perRead);
    return t;
}

void ManualClock::at(Tick when, std::function<void()> action)
{
    m_actions.emplace(m_seq++, std::make_pair(when, std::move(action)));
}

bool ManualClock::runDue()
{
    for (auto it = m_actions.begin(); it != m_actions.end(); ++it) {
        if (ticksBetween(it->second.first, m_now) >= 0) {
            auto action = std::move(it->second.second);
            m_actions.erase(it);
            action();
            return true;
        }
    }
    return false;
}

std::optional<Clock::Span> ManualClock::idle(std::optional<Tick> deadline)
{
    if (onIdle)
        onIdle(deadline);
    if (runDue())
        return Span(0);
    // Move to the earlier of the deadline and the next scheduled action.
    std::optional<Tick> next;
    for (const auto &entry : m_actions) {
        const Tick when = entry.second.first;
        if (!next || ticksBetween(m_now, when) < ticksBetween(m_now, *next))
            next = when;
    }
    if (deadline && (!next || ticksBetween(m_now, *deadline) <= ticksBetween(m_now, *next))) {
        if (ticksBetween(m_now, *deadline) > 0)
            m_now = *deadline;
        return Span(0);
    }
    if (next) {
        m_now = *next;
        runDue();
        return Span(0);
    }
    // Nothing will ever happen: on a real machine the program would sleep here until the
    // user acts. A test that gets here has forgotten to act; stop it instead of spinning.
    if (!onIdle && ++stalls >= 100000) {
        std::fputs("ManualClock: the program waits for an event that no test action will send\n", stderr);
        std::abort();
    }
    return Span(0);
}

} // namespace widgets
