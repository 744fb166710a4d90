// The browser event loop under node: waits suspend the program until an event or a deadline,
// events queued meanwhile are handled inside the wait, and a handler that waits in turn nests.
// Events come from JavaScript timers, as they would from the page's listeners, and every such
// callback checks that queueing ran none of the program's code.
#include "widgets/web/eventloop.h"

#include <emscripten.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using widgets::web::Event;
using widgets::web::EventLoop;

// clang-format off
EM_JS(void, probe_reset, (), {
    globalThis.loopProbe = {handled: 0, queued: 0, queuedWhileSuspended: 0, intrusions: 0};
});
// A timer that queues one event, the way a browser listener does, and records whether the
// program was suspended then and whether queueing ran any of its handlers.
EM_JS(void, queue_later, (double ms, int kind, int target), {
    setTimeout(function() {
        var probe = globalThis.loopProbe;
        var before = probe.handled;
        if (Asyncify.currData) probe.queuedWhileSuspended++;
        LessonEvents.queue(kind, target, 0, 0, 0, 0, 0);
        probe.queued++;
        if (probe.handled !== before) probe.intrusions++;
    }, ms);
});
EM_JS(void, probe_handled, (), { globalThis.loopProbe.handled++; });
EM_JS(int, probe_value, (const char *name), { return globalThis.loopProbe[UTF8ToString(name)]; });
// The loop's timers fire `early` ms before they are due, as a browser's now and then do, and
// every delay the loop asks of a timer is recorded.
EM_JS(void, timers_early, (double early), {
    var real = globalThis.lessonRealSetTimeout || (globalThis.lessonRealSetTimeout = globalThis.setTimeout);
    globalThis.loopProbe.asked = [];
    globalThis.setTimeout = function(f, ms) {
        if (f === LessonEvents.onTimer) {
            globalThis.loopProbe.asked.push(ms);
            ms = Math.max(0, ms - early);
        }
        return real(f, ms);
    };
});
EM_JS(void, timers_plain, (), {
    if (globalThis.lessonRealSetTimeout) globalThis.setTimeout = globalThis.lessonRealSetTimeout;
});
EM_JS(int, timers_asked, (), { return globalThis.loopProbe.asked.length; });
EM_JS(double, shortest_timer_asked, (), { return Math.min.apply(null, globalThis.loopProbe.asked.concat([Infinity])); });
EM_JS(double, shortest_worth_a_timer, (), { return LessonEvents.shortest; });
// clang-format on

// A run as the lesson's runs go: steps that each wait a fixed time, processing events.
struct RunPlan {
    int steps;
    double stepMs;
};

// Something to queue from a given step of a run: the run `target` starts `afterMs` later.
struct Trigger {
    int run;
    int step;
    int target;
    double afterMs;
};

class LoopFixture : public testing::Test {
protected:
    void SetUp() override { probe_reset(); }
    void TearDown() override
    {
        timers_plain();
        EXPECT_EQ(probe_value("intrusions"), 0) << "a queueing callback ran the program's code";
        EXPECT_EQ(EventLoop::pending(), 0);
    }

    std::vector<std::string> log;
    std::vector<RunPlan> plans;
    std::vector<Trigger> triggers;
    int depth = 0;
    int deepest = 0;

    EventLoop loop{[this](const Event &e) { handle(e); }};

    void handle(const Event &e)
    {
        probe_handled();
        if (e.kind != 1) {
            log.push_back("event " + std::to_string(e.kind) + "/" + std::to_string(e.target));
            return;
        }
        run(e.target);
    }

    void run(int id)
    {
        ++depth;
        deepest = std::max(deepest, depth);
        const std::string name(1, static_cast<char>('A' + id));
        for (int step = 0; step < plans[static_cast<std::size_t>(id)].steps; ++step) {
            log.push_back(name + std::to_string(step));
            for (const Trigger &t : triggers) {
                if (t.run == id && t.step == step)
                    queue_later(t.afterMs, 1, t.target);
            }
            const double deadline = EventLoop::now() + plans[static_cast<std::size_t>(id)].stepMs;
            while (EventLoop::now() < deadline)
                loop.waitForEvents(deadline);
        }
        log.push_back(name + " end");
        --depth;
    }
};

TEST_F(LoopFixture, RunsStartedInsideWaitsNestAndResumeInOrder)
{
    plans = {{5, 60.0}, {3, 60.0}, {2, 10.0}};
    // B starts inside A's second wait, C inside B's second wait.
    triggers = {{0, 1, 1, 5.0}, {1, 1, 2, 5.0}};
    queue_later(0.0, 1, 0);
    loop.waitForAnyEvent();
    const std::vector<std::string> expected = {"A0", "A1",    "B0", "B1", "C0", "C1",   "C end",
                                               "B2", "B end", "A2", "A3", "A4", "A end"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(deepest, 3);
    EXPECT_EQ(probe_value("queued"), 3);
    EXPECT_EQ(probe_value("queuedWhileSuspended"), 3);
}

TEST_F(LoopFixture, AWaitEndsAtItsDeadlineWithoutEvents)
{
    const double start = EventLoop::now();
    const double deadline = start + 30.0;
    loop.waitForEvents(deadline);
    const double end = EventLoop::now();
    EXPECT_GE(end, deadline);
    EXPECT_LT(end, deadline + 250.0) << "woke far too late";
    EXPECT_EQ(loop.suspensions(), 1u);
    EXPECT_EQ(loop.passes(), 1u);
    EXPECT_TRUE(log.empty());
}

// A timer asked for a fraction of a millisecond ends late by several in Chromium: a wait leaves
// such a stretch to its messages, also after a timer that fired early.
TEST_F(LoopFixture, AWaitAsksNoTimerForLessThanAMillisecondAndEndsOnTime)
{
    timers_early(0.8);
    for (const double ms : {0.4, 1.2, 1.6, 2.0, 2.5, 2.6, 3.0, 4.0, 6.0, 12.0}) {
        for (int round = 0; round < 3; ++round) {
            const double deadline = EventLoop::now() + ms;
            while (EventLoop::now() < deadline)
                loop.waitForEvents(deadline);
            const double end = EventLoop::now();
            EXPECT_GE(end, deadline) << "a wait of " << ms << " ms";
            EXPECT_LT(end, deadline + 250.0) << "a wait of " << ms << " ms woke far too late";
        }
    }
    EXPECT_GT(timers_asked(), 0) << "no wait took a timer";
    EXPECT_GE(shortest_timer_asked(), shortest_worth_a_timer());
    EXPECT_GE(shortest_worth_a_timer(), 1.0);
    EXPECT_TRUE(log.empty());
}

TEST_F(LoopFixture, NothingSuspendsWhenTheDeadlineHasPassedOrEventsWait)
{
    loop.waitForEvents(EventLoop::now() - 1.0);
    EXPECT_EQ(loop.suspensions(), 0u);
    EXPECT_EQ(loop.passes(), 1u);

    // Queued by a timer while the program waits for something else; the next wait finds it.
    queue_later(0.0, 7, 1);
    loop.waitForAnyEvent();
    EXPECT_EQ(loop.suspensions(), 1u);
    EXPECT_EQ(log, std::vector<std::string>{"event 7/1"});
}

TEST_F(LoopFixture, AnEventEndsAWaitEarly)
{
    const double start = EventLoop::now();
    queue_later(20.0, 3, 4);
    loop.waitForEvents(start + 5000.0);
    const double end = EventLoop::now();
    EXPECT_EQ(log, std::vector<std::string>{"event 3/4"});
    EXPECT_GE(end - start, 19.0);
    EXPECT_LT(end - start, 2500.0);
}

TEST_F(LoopFixture, EventsQueuedDuringAWaitAreHandledInOrderInOnePass)
{
    // Three timers due at the same moment run one after the other before the program resumes.
    queue_later(10.0, 2, 1);
    queue_later(10.0, 2, 2);
    queue_later(10.0, 2, 3);
    loop.waitForAnyEvent();
    while (log.size() < 3)
        loop.waitForAnyEvent();
    const std::vector<std::string> expected = {"event 2/1", "event 2/2", "event 2/3"};
    EXPECT_EQ(log, expected);
}

TEST_F(LoopFixture, WaitForAnyEventSleepsUntilOne)
{
    const double start = EventLoop::now();
    queue_later(40.0, 5, 0);
    loop.waitForAnyEvent();
    EXPECT_GE(EventLoop::now() - start, 39.0);
    EXPECT_EQ(log, std::vector<std::string>{"event 5/0"});
    EXPECT_EQ(loop.suspensions(), 1u);
}

} // namespace
