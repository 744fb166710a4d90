#include "widgets/clock.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace widgets {

std::int32_t ticksBetween(Tick from, Tick to)
{
    return static_cast<std::int32_t>(static_cast<Tick>(to - from));
}

static std::int64_t steadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

SteadyClock::SteadyClock() : m_origin(steadyMs()) {}

Tick SteadyClock::now()
{
    return static_cast<Tick>(steadyMs() - m_origin);
}

std::optional<int> SteadyClock::idle(std::optional<Tick> deadline)
{
    if (!deadline)
        return std::nullopt;
    const std::int32_t left = ticksBetween(now(), *deadline);
    return left > 0 ? left : 0;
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

std::optional<int> ManualClock::idle(std::optional<Tick> deadline)
{
    if (onIdle)
        onIdle(deadline);
    if (runDue())
        return 0;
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
        return 0;
    }
    if (next) {
        m_now = *next;
        runDue();
        return 0;
    }
    // Nothing will ever happen: on a real machine the program would sleep here until the
    // user acts. A test that gets here has forgotten to act; stop it instead of spinning.
    if (!onIdle && ++stalls >= 100000) {
        std::fputs("ManualClock: the program waits for an event that no test action will send\n", stderr);
        std::abort();
    }
    return 0;
}

} // namespace widgets
