#include "walk/runs.h"

#include "screen/initialscreen.h"
#include "walk/overlays.h"

#include <string>

namespace lesson {

const std::array<RunRow, 8> &Runs()
{
    static const std::array<RunRow, 8> table = {{
        {&Form1::Command1, WalkerSet::A, 100, std::nullopt, {0, -1}},
        {&Form1::Command8, WalkerSet::B, 300, std::nullopt, {1, -1}},
        {&Form1::Command2, WalkerSet::AB, 300, std::nullopt, {0, 1}},
        {&Form1::Command9, WalkerSet::BC, 300, std::nullopt, {1, 2}},
        {&Form1::Command4, WalkerSet::A, 100, 10.0, {0, -1}},
        {&Form1::Command10, WalkerSet::B, 300, 30.0, {1, -1}},
        {&Form1::Command5, WalkerSet::AB, 300, 30.0, {0, 1}},
        {&Form1::Command11, WalkerSet::BC, 300, 30.0, {1, 2}},
    }};
    return table;
}

void Delay(Form1 &f, std::int32_t ms)
{
    // The deadline is fixed when the wait begins, so the step's own painting and the timer's
    // whole-millisecond rounding never add up over a run. Each pass reads the clock first; the
    // wait ends at the first test whose reading has reached the asked time. In between, the
    // program sleeps until the next window event or the deadline instead of polling.
    if (ms <= 0)
        return;
    // The time passed is counted without sign: a run nested inside a very long wait may carry
    // the counter more than 2^31 ms past its start, which is still time passed, not before.
    widgets::Clock &clock = f.runtime.clock();
    const widgets::Tick start = clock.now();
    widgets::Tick wait = static_cast<widgets::Tick>(ms);
    widgets::Tick now = start;
    // The display speed is what the box says: a teacher who mistypes it (a wait of weeks) and
    // corrects it during the wait ends the wait at its start plus the corrected value, at once
    // if that has passed. A box left as it was keeps the asked wait.
    std::string speedText = f.Combo1.Text();
    while (static_cast<widgets::Tick>(now - start) < wait) {
        now = clock.now();
        if (static_cast<widgets::Tick>(now - start) < wait)
            f.runtime.waitForEvents(start + wait);
        else
            f.runtime.processPendingEvents();
        if (std::string typed = f.Combo1.Text(); typed != speedText) {
            speedText = std::move(typed);
            const std::int32_t speed = walk::DisplaySpeed(speedText);
            if (speed <= 0)
                return;
            wait = static_cast<widgets::Tick>(speed);
            now = clock.now();
        }
    }
}

void ManualStop(Form1 &f, double lastMinute)
{
    if (!walk::IsStopMinute(f.timeText, lastMinute))
        return;
    f.Command6.setEnabled(true);
    // Always one pass before the flag is looked at, even when it is already raised; then
    // sleep until events come, as long as nobody has pressed "次" (or reset the screen).
    f.runtime.processPendingEvents();
    while (f.nextFlag == 0)
        f.runtime.waitForAnyEvent();
    f.nextFlag = 0;
}

void Next(Form1 &f)
{
    f.nextFlag = 1;
}

void ShowStep(Form1 &f, const RunRow &run, float t)
{
    for (walk::Walker w : WalkersAt(run.walkers, t))
        ControlsOf(f, w).marker.setTop(walk::MarkerTop(w, t));
    f.timeText = walk::FormatTime(t);
    f.Text1.setText(f.timeText);
    UpdateOverlays(f, run.walkers, t);
}

namespace {
struct DepthGuard {
    int &depth;
    explicit DepthGuard(int &d) : depth(d) { ++depth; }
    ~DepthGuard() { --depth; }
};
} // namespace

void Run(Form1 &f, const RunRow &run)
{
    if (f.runDepth >= maxRunDepth)
        return;
    const DepthGuard guard(f.runDepth);

    InitialScreen(f);
    f.tenths = 0;
    // Everything here reads the window's variables afresh: a handler run inside a wait
    // (another run, the reset, a complete-graph box) may have changed them.
    while (f.tenths <= run.lastTenth) {
        ShowStep(f, run, f.tenths);
        Delay(f, walk::DisplaySpeed(f.Combo1.Text()));
        if (run.lastMinute)
            ManualStop(f, *run.lastMinute);
        f.tenths = f.tenths + 1.0f;
    }
    if (f.Check5.Value() == 1)
        for (std::int16_t box : run.endBoxes)
            if (box >= 0)
                f.Check7[box].setValue(1);
    if (run.lastMinute)
        f.Command6.setEnabled(false);
}

} // namespace lesson
