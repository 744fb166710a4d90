// The processor time a run at the design speed of 20 ms a step costs, as a share of one core,
// against the floor: a minimal Qt window that shows as much every 20 ms (bench/minimalwindow.h).
// Runs of the lesson and of the floor take turns in one process; the lesson's runs are started
// by a click on their button and end when the click's handler returns, as in the classroom.
// Run under an X server (scripts/bench.sh starts Xvfb).

#include "app/lesson.h"
#include "bench/lessonbench.h"
#include "bench/minimalwindow.h"
#include "screen/layout.h"
#include "widgets/qt/application.h"

#include <QApplication>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

struct Share {
    double cpu, wall;
    double percent() const { return 100 * cpu / wall; }
};

Share lessonRun(widgets::CommandButton &button)
{
    const double w0 = bench::wallSeconds(), c0 = bench::cpuSeconds();
    bench::click(button);
    const Share s{bench::cpuSeconds() - c0, bench::wallSeconds() - w0};
    QTest::qWait(100);
    return s;
}

// 301 steps, one every 20 ms on Qt's precise timer, as a plain Qt program paces itself.
Share floorRun(bench::MinimalWindow &w)
{
    QEventLoop loop;
    QTimer timer;
    timer.setTimerType(Qt::PreciseTimer);
    int t = 0;
    double w0 = 0, c0 = 0;
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        if (t == 0) {
            w0 = bench::wallSeconds();
            c0 = bench::cpuSeconds();
        }
        w.step(t);
        if (++t > 300)
            loop.quit();
    });
    timer.start(20);
    loop.exec();
    // The last step's repaint belongs to the run.
    QTest::qWait(20);
    const Share s{bench::cpuSeconds() - c0, bench::wallSeconds() - w0};
    QTest::qWait(80);
    return s;
}

} // namespace

int main(int argc, char *argv[])
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    int qtArgc = 1;
    lesson::AnnounceDesktopName();
    widgets::qt::Application app(qtArgc, argv, lesson::WindowFont());
    bench::MinimalWindow floor;
    floor.move(0, 0);
    floor.show();
    bench::LessonOnScreen l;
    if (!QTest::qWaitForWindowExposed(&floor, 5000) || !l.exposed) {
        std::fprintf(stderr, "cpu_bench: a window never showed\n");
        return 2;
    }
    lesson::Form1 &f = l.f;

    struct Case {
        const char *name;
        widgets::CommandButton &button;
        bool everyOverlay;
        double goal;
        const char *before; // the code as it stood on 2026-12-22
    };
    const Case cases[] = {
        {"walker B, trace", f.Command8, false, 1.5, "1.31-1.54x"},
        {"walkers B and C, every overlay, 10 000-segment drawing", f.Command9, true, 2.0, "3.25-4.20x"},
    };
    std::printf(
        "processor time of a 301-step run at 20 ms a step (the design speed) as a share of one core,\n"
        "against the floor's run beside it, %d rounds (medians)\n",
        rounds);
    std::printf("  %-56s %8s %8s %12s %8s %10s\n", "case", "lesson", "floor", "lesson/floor", "goal",
                "before");
    bool met = true;
    for (const Case &c : cases) {
        if (c.everyOverlay)
            bench::drawAnnotations(f);
        else
            bench::clearDrawing(f);
        bench::everyOverlay(f, c.everyOverlay);
        std::vector<double> ratio, lessonPercent, floorPercent;
        for (int r = 0; r < rounds; ++r) {
            // The order turns every round, so that neither always follows the other.
            Share a{}, b{};
            if (r % 2 == 0) {
                a = lessonRun(c.button);
                b = floorRun(floor);
            } else {
                b = floorRun(floor);
                a = lessonRun(c.button);
            }
            ratio.push_back(a.percent() / b.percent());
            lessonPercent.push_back(a.percent());
            floorPercent.push_back(b.percent());
        }
        const double q = bench::median(ratio);
        std::printf("  %-56s %7.1f%% %7.1f%% %11.2fx %7.1fx %10s  %s\n", c.name, bench::median(lessonPercent),
                    bench::median(floorPercent), q, c.goal, c.before, q <= c.goal ? "met" : "NOT met");
        met = met && q <= c.goal;
    }
    std::printf("  goals %s\n", met ? "met" : "NOT met");
    std::fflush(nullptr);
    std::_Exit(0);
}
