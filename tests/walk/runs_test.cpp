// The eight runs as a teacher uses them: pressing run buttons, "次", the reset and the
// complete-graph boxes, also in the middle of a run's waits. Time is a hand-moved clock, so a
// 300-step run takes milliseconds. Everything checked here is what the controls hold and the
// drawing under gamen, so the same tests run on every platform.

#include "tests/support/designnames.h"
#include "tests/support/portablelesson.h"
#include "walk/model.h"
#include "walk/runs.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using lessontest::Lesson;
using lessontest::Mouse;

namespace {

// Records what a run shows at each of its waits: the time text during every step's delay,
// and the time text at which a manual run really stopped for "次".
struct RunLog {
    std::vector<std::string> steps; // timeText at each step's delay
    std::vector<std::string> stops; // timeText at each wait for "次"
    std::vector<widgets::Tick> stepTicks;
};

// Watches the waits of a run. `atStep` runs inside a step's delay, `atStop` inside a wait for
// "次"; by default a stop is answered with a click on "次".
void watch(Lesson &w, RunLog &log, std::function<void(const std::string &)> atStep = {},
           std::function<void(const std::string &)> atStop = {})
{
    auto lastTenths = std::make_shared<float>(-1); // the step last seen
    w.clock.onIdle = [&w, &log, atStep, atStop, lastTenths](std::optional<widgets::Tick> deadline) {
        auto &f = w.f;
        if (deadline) {
            if (f.tenths != *lastTenths || log.steps.empty()) {
                *lastTenths = f.tenths;
                log.steps.push_back(f.timeText);
                log.stepTicks.push_back(w.clock.now());
                if (atStep)
                    atStep(f.timeText);
            }
            return;
        }
        log.stops.push_back(f.timeText);
        if (atStop)
            atStop(f.timeText);
        else
            w.click(f.Command6);
    };
}

// The time texts of the whole minutes from `from` to `to`, as the time box shows them.
std::vector<std::string> minutes(int from, int to)
{
    std::vector<std::string> out;
    for (int m = from; m <= to; ++m)
        out.push_back(" " + std::to_string(m) + ".0");
    return out;
}

// The eight run buttons as the lesson plans them, written out here rather than read from the
// program's own run table, so that a wrong row there shows.
struct RunButton {
    const char *name;     // design name of the button
    const char *walkers;  // who walks: letters of the walkers
    int lastTenth;        // the last step
    const char *lastText; // the time shown after it
    int lastStop;         // a manual run stops for "次" at minutes 1 to this one; 0: automatic
    const char *endBoxes; // complete graphs (Check7 boxes) the run checks at its end
};
constexpr RunButton runButtons[] = {
    // "自動"
    {"Command1", "A", 100, " 10.0", 0, "A"},
    {"Command8", "B", 300, " 30.0", 0, "B"},
    {"Command2", "AB", 300, " 30.0", 0, "AB"},
    {"Command9", "BC", 300, " 30.0", 0, "BC"},
    // "手動"
    {"Command4", "A", 100, " 10.0", 9, "A"},
    {"Command10", "B", 300, " 30.0", 29, "B"},
    {"Command5", "AB", 300, " 30.0", 29, "AB"},
    {"Command11", "BC", 300, " 30.0", 29, "BC"},
};

// Whether walker 0, 1 or 2 (A, B, C) is among the letters.
bool walks(const char *letters, int walker)
{
    return std::strchr(letters, 'A' + walker) != nullptr;
}

// A marker's Top on the start line, and where walkers A, B and C arrive: the park, the park,
// the plaza.
constexpr float startTop = 368;
constexpr float arrivedTop[3] = {40, 40, 614};

widgets::CommandButton &runButton(lesson::Form1 &f, std::string_view name)
{
    return lessontest::commandButton(f, name);
}

// Each of the eight buttons, pressed by its name, with the graph trace on and off: who walks,
// how far the time goes, where a manual run stops for "次", and which complete graphs the end
// shows.
class EachRunButton : public testing::TestWithParam<std::tuple<RunButton, bool>> {};

TEST_P(EachRunButton, DoesItsOwnRun)
{
    const auto &[b, trace] = GetParam();
    Lesson w;
    auto &f = w.f;
    if (!trace)
        w.click(f.Check5);
    ASSERT_EQ(f.Check5.Value(), std::int16_t(trace ? 1 : 0));
    RunLog log;
    std::array<bool, 3> moved{};
    std::vector<bool> enabledAtStop;
    watch(
        w, log,
        [&](const std::string &) {
            for (std::int16_t i = 0; i < 3; ++i)
                moved[i] = moved[i] || f.Shape1[i].Top() != startTop;
        },
        [&](const std::string &) {
            enabledAtStop.push_back(f.Command6.Enabled());
            w.click(f.Command6);
        });
    const widgets::Tick start = w.clock.now();
    w.click(runButton(f, b.name));

    // One step a tenth of a minute from 0 to the last one, each waiting the speed "20".
    ASSERT_EQ(int(log.steps.size()), b.lastTenth + 1);
    EXPECT_EQ(log.steps.front(), " 0.0");
    EXPECT_EQ(log.steps.back(), b.lastText);
    EXPECT_EQ(f.Text1.Text(), b.lastText);
    EXPECT_EQ(widgets::ticksBetween(start, w.clock.now()), 20 * (b.lastTenth + 1));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(moved[i], walks(b.walkers, i)) << "walker " << char('A' + i);
    // Minute 0 passes at once (the reset raised the flag); the last minute is no stop.
    EXPECT_EQ(log.stops, minutes(1, b.lastStop));
    for (bool enabled : enabledAtStop)
        EXPECT_TRUE(enabled);
    EXPECT_FALSE(f.Command6.Enabled());
    EXPECT_EQ(w.clock.stalls, 0);

    // The end: with the trace on, the run's complete graphs, which set the time back to 0;
    // with it off, no box checked and the time one past the last step.
    for (std::int16_t i = 0; i < 3; ++i) {
        const bool shown = trace && walks(b.endBoxes, i);
        EXPECT_EQ(f.Check7[i].Value(), std::int16_t(shown ? 1 : 0)) << "Check7(" << i << ")";
        const bool arrived = trace ? shown : walks(b.walkers, i);
        EXPECT_EQ(f.Shape1[i].Top(), arrived ? arrivedTop[i] : startTop) << "Shape1(" << i << ")";
    }
    EXPECT_EQ(f.tenths, trace ? 0.0f : float(b.lastTenth + 1));
    EXPECT_EQ(f.timeText, trace ? "0.0" : b.lastText);
}

INSTANTIATE_TEST_SUITE_P(Runs, EachRunButton,
                         testing::Combine(testing::ValuesIn(runButtons), testing::Bool()),
                         [](const testing::TestParamInfo<EachRunButton::ParamType> &info) {
                             return std::string(std::get<0>(info.param).name) + "_Check5" +
                                    (std::get<1>(info.param) ? "On" : "Off");
                         });

TEST(Runs, EndingWithGraphTraceOnShowsTheCompleteGraphs)
{
    Lesson w;
    auto &f = w.f;
    ASSERT_EQ(f.Check5.Value(), std::int16_t(1));
    w.click(f.Command9); // walkers B and C
    EXPECT_EQ(f.Check7[0].Value(), std::int16_t(0));
    EXPECT_EQ(f.Check7[1].Value(), std::int16_t(1));
    EXPECT_EQ(f.Check7[2].Value(), std::int16_t(1));
    EXPECT_EQ(f.Line10.X2(), 380.0f);
    EXPECT_EQ(f.Line10.Y2(), 47.0f);
    EXPECT_EQ(f.Line13.X2(), 180.0f);
    EXPECT_EQ(f.Line13.Y2(), 621.0f);
    EXPECT_EQ(f.Line9.X1(), 488.0f); // walker A's trace parked
    EXPECT_EQ(f.Shape1[2].Top(), 614.0f);
    EXPECT_EQ(f.tenths, 0.0f);
    EXPECT_EQ(f.timeText, "0.0");
    EXPECT_EQ(f.Text1.Text(), " 30.0"); // the display keeps the end
}

TEST(Runs, EarlyPressesOfNextCountOnce)
{
    Lesson w;
    auto &f = w.f;
    RunLog log;
    watch(w, log, [&](const std::string &text) {
        if (text == "0.5") { // between the stops at minutes 0 and 1
            w.click(f.Command6);
            w.click(f.Command6);
        }
    });
    w.click(f.Command4);
    // The two presses let minute 1 pass at once, but only minute 1.
    EXPECT_EQ(log.stops, minutes(2, 9));
}

TEST(Runs, AManualStopAlwaysMakesOnePassFirst)
{
    Lesson w;
    auto &f = w.f;
    f.Combo1.setText("0"); // no waits in the steps: only the stops handle events
    f.Check5.setValue(0);
    const std::uint64_t before = f.runtime.passes();
    RunLog log;
    watch(w, log);
    w.click(f.Command4);
    EXPECT_EQ(log.stops, minutes(1, 9));
    // One pass at each of the ten stops (minute 0 included), one more at each real wait.
    EXPECT_EQ(f.runtime.passes() - before, std::uint64_t(10 + 9));
}

TEST(Runs, SpeedZeroOrLessHandlesNoEventsUntilTheEnd)
{
    // Zero, empty, not a number, negative, and a half that rounds to the even zero.
    for (const char *speed : {"0", "", "fast", "-20", "0.5"}) {
        SCOPED_TRACE(std::string("speed \"") + speed + "\"");
        Lesson w;
        auto &f = w.f;
        w.type(f.Combo1, speed);
        int idles = 0;
        w.clock.onIdle = [&](auto) { ++idles; };
        const std::uint64_t before = f.runtime.passes();
        w.click(f.Command2);
        EXPECT_EQ(f.runtime.passes(), before);
        EXPECT_EQ(idles, 0);
        EXPECT_EQ(f.Text1.Text(), " 30.0");
    }
}

TEST(Runs, TheSpeedIsReadAtEveryStep)
{
    Lesson w;
    auto &f = w.f;
    f.Check5.setValue(0);
    RunLog log;
    watch(w, log, [&](const std::string &text) {
        if (text == " 5.0")
            w.type(f.Combo1, "13.5"); // rounds half to even: 14
    });
    w.click(f.Command1);
    ASSERT_EQ(log.stepTicks.size(), 101u);
    // Steps 0..50 wait 20 ms; from the step after the change on, 14 ms.
    EXPECT_EQ(widgets::ticksBetween(log.stepTicks[50], log.stepTicks[51]), 20);
    EXPECT_EQ(widgets::ticksBetween(log.stepTicks[51], log.stepTicks[52]), 14);
    EXPECT_EQ(widgets::ticksBetween(log.stepTicks[99], log.stepTicks[100]), 14);
}

struct NestedRun {
    const char *title;
    const char *outer, *inner;
    bool trace;
    const char *resumesAt; // first step of the outer run after the inner one ("": none)
    float endTenths;
};

TEST(Runs, ARunStartedInsideARun)
{
    constexpr NestedRun cases[] = {
        // Check5 off: the outer run goes on from the inner run's N + 1 ...
        {"B inside A, trace off", "Command1", "Command8", false, "", 302.0f},
        {"A inside B, trace off", "Command8", "Command1", false, " 10.2", 301.0f},
        // ... on: the inner run's complete graphs reset the time, the outer run restarts at 0.1.
        {"B inside A, trace on", "Command1", "Command8", true, "0.1", 0.0f},
        {"A inside B, trace on", "Command8", "Command1", true, "0.1", 0.0f},
        {"manual A inside automatic B, trace off", "Command8", "Command4", false, " 10.2", 301.0f},
    };
    for (const NestedRun &c : cases) {
        SCOPED_TRACE(c.title);
        Lesson w;
        auto &f = w.f;
        f.Check5.setValue(c.trace ? 1 : 0);
        RunLog log;
        bool started = false;
        int depthInside = 0;
        std::size_t innerEnd = 0;
        watch(w, log, [&](const std::string &text) {
            if (!started && text == " 5.0") {
                started = true;
                w.click(runButton(f, c.inner));
                innerEnd = log.steps.size();
            }
            depthInside = std::max(depthInside, f.runDepth);
        });
        w.click(runButton(f, c.outer));
        EXPECT_EQ(depthInside, 2);
        EXPECT_EQ(f.runDepth, 0);
        EXPECT_EQ(f.tenths, c.endTenths);
        if (*c.resumesAt == '\0') {
            EXPECT_EQ(log.steps.size(), innerEnd); // the outer run ended at once
        } else {
            ASSERT_LT(innerEnd, log.steps.size());
            EXPECT_EQ(log.steps[innerEnd], c.resumesAt);
        }
    }
}

struct Interruption {
    enum Kind { ResetButton, RightClick, CompleteGraphC } kind;
    const char *title;
    const char *button;
    int lastTenth;
    const char *lastText;
    const char *at;
};

TEST(Runs, AnInterruptionRestartsTheRunAtOneTenth)
{
    // "初期画面", a right click on the graph, and a complete-graph box clicked mid-run all set
    // the time back to 0: the run goes on over the reset screen from 0.1.
    constexpr Interruption cases[] = {
        {Interruption::ResetButton, "reset button, walker B", "Command8", 300, " 30.0", " 7.3"},
        {Interruption::RightClick, "right click, walkers A and B", "Command2", 300, " 30.0", " 12.0"},
        {Interruption::CompleteGraphC, "complete graph of walker C, walker A", "Command1", 100, " 10.0",
         " 2.0"},
    };
    for (const Interruption &c : cases) {
        SCOPED_TRACE(c.title);
        Lesson w;
        auto &f = w.f;
        f.Check5.setValue(0);
        RunLog log;
        std::size_t after = 0;
        watch(w, log, [&](const std::string &text) {
            if (after || text != c.at)
                return;
            after = log.steps.size();
            if (c.kind == Interruption::ResetButton)
                w.click(f.Command3);
            else if (c.kind == Interruption::RightClick) {
                w.press(Mouse::Right, {300, 300});
                w.release(Mouse::Right, {300, 300});
            } else
                w.click(f.Check7[2]);
            if (c.kind != Interruption::CompleteGraphC) {
                for (std::int16_t i = 0; i < 3; ++i)
                    EXPECT_EQ(f.Shape1[i].Top(), 368.0f); // the markers are back on the start line at once
            }
        });
        w.click(runButton(f, c.button));
        ASSERT_GT(after, 0u);
        ASSERT_LT(after, log.steps.size());
        EXPECT_EQ(log.steps[after], "0.1");
        EXPECT_EQ(log.steps.size(), after + std::size_t(c.lastTenth));
        EXPECT_EQ(f.Text1.Text(), c.lastText);
    }
}

TEST(Runs, TheResetDuringAManualRunPassesTheNextStopAtOnce)
{
    Lesson w;
    auto &f = w.f;
    RunLog log;
    bool pressed = false;
    watch(w, log, {}, [&](const std::string &text) {
        if (!pressed && text == " 3.0") { // reset instead of "次" at minute 3
            pressed = true;
            w.click(f.Command3);
            EXPECT_FALSE(f.Command6.Enabled());
            return;
        }
        w.click(f.Command6);
    });
    w.click(f.Command4);
    // The wait at 3 ends; the run goes on from 0.1 and stops at 1..9 again.
    std::vector<std::string> expected = minutes(1, 3);
    for (const std::string &m : minutes(1, 9))
        expected.push_back(m);
    EXPECT_EQ(log.stops, expected);
}

TEST(Runs, HammeringRunButtonsNeverNestsPastTheBound)
{
    Lesson w;
    auto &f = w.f;
    f.Check5.setValue(0);
    int deepest = 0, presses = 0;
    w.clock.onIdle = [&](std::optional<widgets::Tick> deadline) {
        deepest = std::max(deepest, f.runDepth);
        if (deadline && presses < 200) {
            ++presses;
            w.click(presses % 2 ? f.Command2 : f.Command4);
        } else if (!deadline) {
            w.click(f.Command6);
        }
    };
    w.click(f.Command1);
    EXPECT_EQ(deepest, lesson::maxRunDepth);
    EXPECT_EQ(f.runDepth, 0);
    EXPECT_GE(presses, 200);
}

TEST(Runs, TheTeacherDrawsWhileTheWalkersWalk)
{
    Lesson w;
    auto &f = w.f;
    f.Check5.setValue(0);
    RunLog log;
    int x = 100;
    watch(w, log, [&](const std::string &text) {
        // A stroke across the graph, one segment per step, from 2.0 to 5.0 minutes.
        if (text == " 2.0")
            w.press(Mouse::Left, {x, 500});
        else if (text == " 5.0")
            w.release(Mouse::Left, {x, 500});
        else if (f.penDown == 1)
            w.move({++x, 500});
    });
    w.click(f.Command8);
    EXPECT_EQ(int(log.steps.size()), 301); // the run went its whole way, step by step
    EXPECT_EQ(f.tenths, 301.0f);
    EXPECT_EQ(f.Text1.Text(), " 30.0");
    EXPECT_EQ(f.Shape1[1].Top(), 40.0f);
    EXPECT_EQ(x, 100 + 29);
    EXPECT_EQ(w.drawingPixel(110, 500), 0xFF0000u); // the stroke is on the graph
    EXPECT_EQ(w.drawingPixel(128, 500), 0xFF0000u);
    EXPECT_EQ(w.drawingPixel(140, 500), 0xFFFFFFu);
}

TEST(Runs, WaitsAcrossTheCounterLimits)
{
    for (widgets::Tick start : {0x7FFFFFF0u, 0xFFFFFFF0u, 0xFFFFFFFFu}) { // before 2^31, 2^32; at 2^32 - 1
        SCOPED_TRACE(start);
        Lesson w;
        w.clock.set(start);
        lesson::Delay(w.f, 20);
        EXPECT_EQ(widgets::ticksBetween(start, w.clock.now()), 20);
        // A clock that creeps 1 ms per read still ends the wait as soon as 20 ms are read.
        w.clock.set(start);
        w.clock.perRead = 1;
        lesson::Delay(w.f, 20);
        EXPECT_LE(widgets::ticksBetween(start, w.clock.now()), 22);
        EXPECT_GE(widgets::ticksBetween(start, w.clock.now()), 20);
    }
}

struct TypedSpeed {
    const char *title;
    std::string before; // the box's text as the wait begins
    int asked;
    int typedAfter; // ms after the wait began
    std::string typed;
    int endsAfter;
};

// The display speed is what the box says, during a wait too: a text changed in the middle of
// a wait ends it at its start plus the new speed, at once when that has passed.
TEST(Runs, ASpeedTypedDuringAWaitSetsItsEnd)
{
    const int mistyped = walk::DisplaySpeed("99999999999999999999");
    const TypedSpeed cases[] = {
        {"longer", "20", 100, 30, "200", 200},
        {"shorter, still ahead", "20", 100, 30, "50", 50},
        {"shorter, already passed", "20", 100, 30, "10", 30},
        {"zero", "20", 100, 30, "0", 30},
        {"negative", "20", 100, 30, "-5", 30},
        {"not a number", "20", 100, 30, "abc", 30},
        {"the text it had", "20", 20, 5, "20", 20},
        {"a mistyped speed corrected", "99999999999999999999", mistyped, 60000, "20", 60000},
        {"a mistyped speed made longer still", "20", 100, 30, "99999999999999999999", mistyped},
    };
    for (const TypedSpeed &c : cases) {
        SCOPED_TRACE(c.title);
        Lesson w;
        w.type(w.f.Combo1, c.before);
        const widgets::Tick start = 1000;
        w.clock.set(start);
        w.clock.at(start + widgets::Tick(c.typedAfter), [&] { w.type(w.f.Combo1, c.typed); });
        lesson::Delay(w.f, c.asked);
        EXPECT_EQ(widgets::ticksBetween(start, w.clock.now()), c.endsAfter);
        EXPECT_EQ(w.clock.pending(), 0);
    }
}

TEST(Runs, RunsTrappedByAMistypedSpeedAreFreedByCorrectingIt)
{
    // Each run started while the speed says 24.8 days a step waits in its first step and keeps
    // its depth of nesting; as many as may nest stand there. Typing 20 frees them all, and the
    // run buttons work again.
    Lesson w;
    auto &f = w.f;
    f.Check5.setValue(0);
    w.type(f.Combo1, "99999999999999999999");
    int deepest = 0;
    for (int i = 1; i < lesson::maxRunDepth; ++i)
        w.clock.at(widgets::Tick(i * 10), [&] {
            w.click(f.Command1);
            deepest = std::max(deepest, f.runDepth);
        });
    w.clock.at(widgets::Tick(lesson::maxRunDepth * 10), [&] {
        deepest = std::max(deepest, f.runDepth);
        w.type(f.Combo1, "20");
    });
    w.click(f.Command1);
    EXPECT_EQ(deepest, lesson::maxRunDepth);
    EXPECT_EQ(f.runDepth, 0);
    EXPECT_EQ(w.clock.pending(), 0);
    // The innermost run began its first wait 10 ms before 20 was typed: that wait ended at its
    // start plus 20, the run took 100 more steps of 20 ms, and every run around it came out of
    // its wait at once.
    const widgets::Tick innermostStart = (lesson::maxRunDepth - 1) * 10;
    EXPECT_EQ(w.clock.now(), innermostStart + 20 + 100 * 20);
    // The innermost run went to its end at 101; each run around it then ended at once.
    EXPECT_EQ(f.tenths, float(101 + lesson::maxRunDepth - 1));
    RunLog log;
    watch(w, log);
    w.click(f.Command1);
    ASSERT_EQ(int(log.steps.size()), 101);
    EXPECT_EQ(int(log.stepTicks.back() - log.stepTicks.front()), 100 * 20);
    EXPECT_EQ(f.tenths, 101.0f);
}

TEST(Runs, TheLongestWaitEndsEvenWhenANestedRunOutlastsIt)
{
    // A speed typed as "1e300" waits 2^31 - 1 ms a step. A run nested inside that wait, itself
    // waiting as long, leaves the counter more than 2^31 ms past the outer start.
    Lesson w;
    w.type(w.f.Combo1, "1e300");
    EXPECT_EQ(walk::DisplaySpeed(w.f.Combo1.Text()), std::numeric_limits<std::int32_t>::max());
    w.clock.set(0x10);
    w.clock.at(0x20, [&] { w.clock.advance(std::numeric_limits<std::int32_t>::max()); });
    lesson::Delay(w.f, std::numeric_limits<std::int32_t>::max());
    EXPECT_GE(w.clock.now() - 0x10u, 0x7FFFFFFFu);
    EXPECT_EQ(w.clock.stalls, 0);
}

} // namespace
