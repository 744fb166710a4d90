/*
 * Drives the real lesson window for the benchmarks and reads the clocks they measure with.
 * LessonOnScreen opens the window and waits until it has settled; the other functions then act on
 * its form through simulated mouse input, so the cost of event delivery and of the handlers is
 * included. The clock readings are meaningful only as differences between two calls.
 */
#include "bench/lessonbench.h"

#include "app/lesson.h"
#include "widgets/qt/access.h"

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <numbers>

namespace bench {

double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double threadCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

double wallSeconds()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    // Sorts its own copy, so the caller's samples keep their order. An even count averages the
    // middle two: 4, 1, 3, 2 gives 2.5.
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Members are initialised in the order they are declared, so the runtime is ready before
// OpenLesson uses it, and f is bound only once form holds the window.
LessonOnScreen::LessonOnScreen() : form(lesson::OpenLesson(runtime)), f(*form)
{
    window()->move(0, 0);
    // A window that does not appear within 5 seconds leaves exposed false; the caller has to check
    // it before measuring.
    exposed = QTest::qWaitForWindowExposed(window(), 5000);
    // Whatever the first frames still owe is painted before anything is measured.
    QTest::qWait(200);
}

LessonOnScreen::~LessonOnScreen() = default;

QWidget *LessonOnScreen::window() const
{
    return widgets::qt::windowOf(f.form);
}

void click(widgets::WindowedControl &control)
{
    QTest::mouseClick(widgets::qt::widgetOf(control), Qt::LeftButton);
}

void setBox(widgets::CheckBox &box, bool on)
{
    if ((box.Value() != 0) != on)
        click(box);
}

void everyOverlay(lesson::Form1 &f, bool on)
{
    for (widgets::CheckBox *box : {&f.Check1, &f.Check2, &f.Check3, &f.Check4, &f.Check6})
        setBox(*box, on);
    // Check5 is switched on in both modes, so a run without the other overlays still draws its
    // trace.
    setBox(f.Check5, true);
}

int drawAnnotations(lesson::Form1 &f, int segments)
{
    struct Stroke {
        std::int16_t pen;
        double share, cx, cy, rx, ry, turns;
    };
    const Stroke strokes[] = {
        {0, 0.30, 230, 330, 200, 300, 9},  // thin red loops over the whole graph
        {6, 0.25, 300, 200, 150, 150, 7},  // bold blue over the park's half
        {8, 0.25, 200, 500, 160, 120, 11}, // thin green over the plaza's half
        {3, 0.10, 230, 375, 180, 40, 3},   // thin eraser along the time axis
        {11, 0.10, 330, 375, 60, 270, 5},  // bold purple across the axis
    };
    // windowHandle() is null until the native window exists, so the form must have been shown
    // before this is called.
    QWindow *window = widgets::qt::windowOf(f.form)->windowHandle();
    int drawn = 0;
    for (const Stroke &s : strokes) {
        // The last stroke takes whatever rounding left over, so the total is exact: 1001 segments
        // split into 300, 250, 250 and 100, then 101.
        const int n = &s == &strokes[4] ? segments - drawn : int(std::lround(s.share * segments));
        click(f.Option1[s.pen]);
        // Point i of a closed curve whose radius wavers by up to 8 %; y runs at 1.5 times the
        // angle of x, which makes loops instead of a plain ellipse. The first stroke starts at
        // (450 + 430, 10 + 330) = (880, 340) in the window.
        auto at = [&s, n](int i) {
            const double a = 2 * std::numbers::pi * s.turns * i / n;
            const double wobble = 1 + 0.08 * std::sin(37.0 * a);
            return gamenOrigin + QPoint(int(std::lround(s.cx + s.rx * wobble * std::cos(a))),
                                        int(std::lround(s.cy + s.ry * wobble * std::sin(a * 1.5))));
        };
        QTest::mousePress(window, Qt::LeftButton, {}, at(0));
        for (int i = 1; i <= n; ++i)
            QTest::mouseMove(window, at(i));
        QTest::mouseRelease(window, Qt::LeftButton, {}, at(n));
        drawn += n;
    }
    click(f.Option1[0]);
    QTest::qWait(50);
    return drawn;
}

void clearDrawing(lesson::Form1 &f)
{
    click(f.Command7);
    QTest::qWait(50);
}

} // namespace bench
