/*
 * Reads the page's clock as a wrapping tick count and turns a tick deadline into the time left.
 */
#include "widgets/web/pageclock.h"

#include "widgets/web/eventloop.h"

#include <cmath>
#include <cstdint>

namespace widgets::web {

namespace {

constexpr double kWrap = 4294967296.0;

} // namespace

Tick PageClock::now()
{
    return static_cast<Tick>(std::fmod(std::floor(EventLoop::now()), kWrap));
}

std::optional<Clock::Span> PageClock::idle(std::optional<Tick> deadline)
{
    if (!deadline)
        return std::nullopt;
    // The counter shows `deadline` from the moment that many whole milliseconds have passed.
    const double exact = EventLoop::now();
    // Taken from the same reading as the fraction below, so the two agree.
    const Tick shown = static_cast<Tick>(std::fmod(std::floor(exact), kWrap));
    const std::int32_t ahead = ticksBetween(shown, *deadline);
    if (ahead <= 0)
        return Span(0);
    // At 100.25 ms with deadline 103, ahead is 3 and 2750 microseconds remain; rounding up keeps
    // the wait from ending early.
    const double micros = (static_cast<double>(ahead) - (exact - std::floor(exact))) * 1000.0;
    return Span(static_cast<Span::rep>(std::ceil(micros)));
}

} // namespace widgets::web
