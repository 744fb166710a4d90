// One step's work on the real window (markers, time text, all six overlays, and painting what
// changed), against the 16.7 ms of one display frame. Run under an X server.

#include "app/lesson.h"
#include "screen/layout.h"
#include "walk/runs.h"
#include "widgets/qt/testsupport.h"
#include "widgets/qt/toolkit.h"

#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {
double now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

int main(int argc, char *argv[])
{
    widgets::qt::Application app(argc, argv, lesson::WindowFont());
    widgets::SteadyClock clock;
    widgets::qt::QtToolkit toolkit;
    widgets::Runtime runtime(clock, toolkit);
    auto lessonWindow = lesson::OpenLesson(runtime);
    lesson::Form1 &f = *lessonWindow;
    if (!QTest::qWaitForWindowExposed(widgets::qt::windowOf(f.form), 5000))
        return 1;
    QTest::qWait(200);
    for (widgets::CheckBox *box : {&f.Check1, &f.Check2, &f.Check3, &f.Check4, &f.Check5, &f.Check6})
        box->setValue(1);

    // Walkers B and C move every overlay there is. Each step is shown and painted at once.
    const lesson::RunRow &pair = lesson::Runs()[3];
    std::vector<double> steps, idle;
    for (int round = 0; round < 5; ++round) {
        for (int t = 0; t <= 300; ++t) {
            const double t0 = now();
            lesson::ShowStep(f, pair, float(t));
            f.form.repaintNow();
            const double t1 = now();
            f.form.repaintNow(); // nothing changed: the cost of asking alone
            steps.push_back(t1 - t0);
            idle.push_back(now() - t1);
            QCoreApplication::processEvents();
        }
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    auto worst = [](const std::vector<double> &v) { return *std::max_element(v.begin(), v.end()); };
    const double frame = 1.0 / 60;
    std::printf("step: markers, time text, six overlays and their repaint, walkers B and C\n");
    std::printf("steps per 16.7-ms frame: median %.0f, worst step %.0f (goal >= 20)\n", frame / median(steps),
                frame / worst(steps));
    std::printf("a step against a repaint with nothing changed: %.1fx\n", median(steps) / median(idle));
    std::printf("step goal %s\n", frame / median(steps) >= 20 ? "met" : "NOT met");
    std::fflush(stdout);
    runtime.endProgram();
}
