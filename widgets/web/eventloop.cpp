#include "widgets/web/eventloop.h"

#include <cmath>
#include <emscripten.h>
#include <utility>

namespace widgets::web {

namespace {

// clang-format off
EM_JS(double, lesson_now, (), { return performance.now(); });
EM_JS(int, lesson_pending, (), { return LessonEvents.pending(); });
EM_JS(int, lesson_take, (std::int32_t *ints, double *doubles), {
    return LessonEvents.take(ints, doubles) ? 1 : 0;
});
// The one import that suspends the program (listed in ASYNCIFY_IMPORTS by the build).
EM_JS(void, lesson_sleep, (double deadline), { LessonEvents.sleep(deadline); });
// clang-format on

bool Take(Event &event)
{
    std::int32_t ints[5] = {};
    double doubles[2] = {};
    if (lesson_take(ints, doubles) == 0)
        return false;
    event = {ints[0], ints[1], ints[2], ints[3], ints[4], doubles[0], doubles[1]};
    return true;
}

} // namespace

EventLoop::EventLoop(Handler handler) : m_handler(std::move(handler)) {}

double EventLoop::now()
{
    return lesson_now();
}

int EventLoop::pending()
{
    return lesson_pending();
}

void EventLoop::processPendingEvents()
{
    ++m_passes;
    // Only what is queued now: a handler that waits takes later events inside its own wait,
    // and a pass never runs on into events that arrive after it began.
    for (int budget = lesson_pending(); budget > 0; --budget) {
        Event event;
        if (!Take(event))
            break;
        m_handler(event);
    }
}

void EventLoop::waitForEvents(double deadline)
{
    if (lesson_pending() == 0 && lesson_now() < deadline) {
        ++m_suspensions;
        lesson_sleep(deadline);
    }
    processPendingEvents();
}

void EventLoop::waitForAnyEvent()
{
    waitForEvents(INFINITY);
}

} // namespace widgets::web
