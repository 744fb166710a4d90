// How well a run keeps time on the real window: each run's wall time against the ideal
// (steps x display speed), and the processor time it burns against the wall time.
// Run under an X server (scripts/bench.sh starts Xvfb).

#include "app/lesson.h"
#include "screen/layout.h"
#include "walk/runs.h"
#include "widgets/qt/testsupport.h"
#include "widgets/qt/toolkit.h"

#include <QCoreApplication>
#include <QTest>
#include <chrono>
#include <cstdio>
#include <ctime>

namespace {

// Counts user and system time of all the process's threads, so work Qt does on other threads is
// included and time asleep is not.
double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// A monotonic clock with an arbitrary start: only differences between two readings mean anything.
double wallSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

struct Measured {
    double wall, cpu;
};

// Measures just what happens before mouseClick returns, so the button's handler has to carry the
// run to its end itself.
Measured runOnce(widgets::CommandButton &button)
{
    const double w0 = wallSeconds(), c0 = cpuSeconds();
    QTest::mouseClick(widgets::qt::widgetOf(button), Qt::LeftButton);
    return {wallSeconds() - w0, cpuSeconds() - c0};
}

} // namespace

int main(int argc, char *argv[])
{
    widgets::qt::Application app(argc, argv, lesson::WindowFont());
    // Locals are destroyed in reverse order: the lesson window goes before the runtime, and the
    // runtime before the toolkit and clock it was built with.
    widgets::SteadyClock clock;
    widgets::qt::QtToolkit toolkit;
    widgets::Runtime runtime(clock, toolkit);
    auto lessonWindow = lesson::OpenLesson(runtime);
    lesson::Form1 &f = *lessonWindow;
    if (!QTest::qWaitForWindowExposed(widgets::qt::windowOf(f.form), 5000)) {
        std::fprintf(stderr, "pacing_bench: the window never showed\n");
        return 2;
    }
    // Keeps handling events for 200 ms, so that start-up painting is not charged to the first run.
    QTest::qWait(200);

    std::printf("pacing: a 301-step run of walker B on the real window\n");
    std::printf("%-8s %-22s %10s %10s %10s\n", "speed", "overlays", "wall/ideal", "goal", "cpu/wall");
    struct Case {
        int speed;
        bool allOverlays;
        double goal;
    };
    // The shorter the step, the looser the ratio: at speed 20, 1.02 allows 0.12 s over 6.02 s; at
    // speed 1, 1.30 allows 0.09 s over 0.301 s.
    const Case cases[] = {{20, false, 1.02}, {5, false, 1.05}, {1, false, 1.30}, {1, true, 1.30}, {20, true, 1.02}};
    bool met = true;
    for (const Case &c : cases) {
        f.Combo1.setText(std::to_string(c.speed));
        for (widgets::CheckBox *box : {&f.Check1, &f.Check3, &f.Check4})
            box->setValue(c.allOverlays ? 1 : 0);
        f.Check5.setValue(1);
        const Measured m = runOnce(f.Command8);
        // The speed is milliseconds per step: 301 x 20 / 1000 = 6.02 s.
        const double ideal = 301 * c.speed / 1000.0;
        const double ratio = m.wall / ideal;
        const bool ok = ratio <= c.goal;
        // A missed goal is remembered, and the remaining cases still run.
        met = met && ok;
        std::printf("%-8d %-22s %10.3f %9.2fx %9.1f%%%s\n", c.speed, c.allOverlays ? "traces, guides, time" : "traces",
                    ratio, c.goal, 100.0 * m.cpu / m.wall, ok ? "" : "  (goal missed)");
        if (c.speed == 20 && !c.allOverlays && m.cpu / m.wall > 0.05) {
            std::printf("         cpu/wall above the 5 %% goal\n");
            met = false;
        }
    }
    // At speed 0 the run handles no events until its end: the whole run against a 50 ms budget.
    f.Combo1.setText("0");
    // The ideal time at speed 0 would be zero, so no ratio to it exists.
    const Measured zero = runOnce(f.Command9);
    // Events the run left waiting are handled after the measurement, outside the budget.
    QApplication::processEvents();
    std::printf("%-8d %-22s %10.3f %9s  (whole run / 50 ms budget)\n", 0, "traces", zero.wall / 0.050, "1.00x");
    met = met && zero.wall < 0.050;
    std::printf("pacing goals %s\n", met ? "met" : "NOT met");
    std::fflush(stdout);
    runtime.endProgram();
}
