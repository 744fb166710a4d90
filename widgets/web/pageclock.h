#pragma once
// The lesson's millisecond tick counter in the browser: the page's clock, performance.now(), in
// whole milliseconds, wrapping at 2^32 as a tick counter does.

#include "widgets/clock.h"

namespace widgets::web {

class PageClock : public Clock {
public:
    Tick now() override;
    // How long until the counter shows `deadline`, to the microsecond (none: no limit).
    std::optional<Span> idle(std::optional<Tick> deadline) override;
};

} // namespace widgets::web
