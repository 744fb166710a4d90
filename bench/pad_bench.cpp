// Drawing on gamen as the teacher does, through real mouse events on the real window, beside
// the same events sent to an empty window of gamen's size that does nothing:
//  - a fast drag, the moves coming as fast as they can be handled: segments drawn per second;
//  - every segment drawn and shown on its own (each move waits for the paint that shows it):
//    processor time per segment, and how much of gamen each segment repaints.
//
// Runs on any Qt platform; with neither a display nor a platform named it uses offscreen.

#include "app/lesson.h"
#include "widgets/clock.h"
#include "widgets/qt/testsupport.h"
#include "widgets/qt/toolkit.h"
#include "widgets/runtime.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <numeric>
#include <utility>
#include <vector>

namespace {

constexpr int gamenWidth = 565, gamenHeight = 669;
constexpr double gamenArea = double(gamenWidth) * gamenHeight;
const QPoint gamenOrigin(450, 10); // gamen's client area in the window
constexpr int fastRounds = 15, shownRounds = 3;

// A typical annotation: 200 moves of exactly 3, 4 and 5 px in turn, a slow curve looping over
// the graph. Each move takes the whole-pixel step of its length that best keeps the heading.
std::vector<QPoint> typicalStroke()
{
    const std::vector<QPoint> steps = {{3, 0},  {0, 3},   {-3, 0},  {0, -3}, {4, 0},  {0, 4},  {-4, 0},
                                       {0, -4}, {5, 0},   {4, 3},   {3, 4},  {0, 5},  {-3, 4}, {-4, 3},
                                       {-5, 0}, {-4, -3}, {-3, -4}, {0, -5}, {3, -4}, {4, -3}};
    std::vector<QPoint> path{{150, 200}};
    double heading = 0;
    for (int i = 0; i < 200; ++i) {
        const int length = 3 + i % 3;
        heading += 0.05;
        const QPointF want(length * std::cos(heading), length * std::sin(heading));
        QPoint best;
        double bestMiss = 1e9;
        for (const QPoint &step : steps) {
            const double miss = std::hypot(step.x() - want.x(), step.y() - want.y());
            if (step.x() * step.x() + step.y() * step.y() == length * length && miss < bestMiss) {
                best = step;
                bestMiss = miss;
            }
        }
        path.push_back(path.back() + best);
    }
    return path;
}

double regionArea(const QRegion &r)
{
    double a = 0;
    for (const QRect &rect : r)
        a += double(rect.width()) * rect.height();
    return a;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double mean(const std::vector<double> &v)
{
    return std::accumulate(v.begin(), v.end(), 0.0) / double(v.size());
}

// Processor time of the process in nanoseconds: what a stroke costs the machine, without the
// time spent asleep until the screen's next frame.
qint64 cpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Paint events that reach one widget.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(QWidget *widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintSpy() override { m_widget->removeEventFilter(this); }
    int paints = 0;
    QRegion region; // painted since the last take()
    QRegion take() { return std::exchange(region, QRegion()); }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            region += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }

private:
    QWidget *m_widget;
};

// Paint events anywhere in one window, in the window's coordinates: all the screen repaints
// for a segment, gamen's border and the window beneath it included.
class WindowPaintSpy : public QObject {
public:
    explicit WindowPaintSpy(QWidget *window) : m_window(window) { qApp->installEventFilter(this); }
    ~WindowPaintSpy() override { qApp->removeEventFilter(this); }
    QRegion region;
    QRegion take() { return std::exchange(region, QRegion()); }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && object->isWidgetType()) {
            auto *w = static_cast<QWidget *>(object);
            if (w->window() == m_window)
                region += static_cast<QPaintEvent *>(event)->region().translated(
                    w->mapTo(m_window, QPoint()));
        }
        return false;
    }

private:
    QWidget *m_window;
};

// Handles events, asleep between them, until `done` holds; false after a second without.
// `wakeMs`: when the dispatcher must wake up at the latest to look again.
bool waitUntil(const std::function<bool()> &done, int wakeMs = 20)
{
    if (done())
        return true;
    QElapsedTimer elapsed;
    elapsed.start();
    QTimer wake;
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(std::max(wakeMs, 0));
    while (!done()) {
        if (elapsed.elapsed() > 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

struct StrokeCost {
    double wallNs = 0, cpuNs = 0;                // per move
    std::vector<double> shownMs;                 // per move: until gamen painted it
    std::vector<qint64> idledNs;                 // per move: asleep after it, waiting for that paint
    std::vector<QRegion> painted, windowPainted; // per move
    int unpainted = 0;
};

// One stroke through the window system's path: press, every move, release; QTest handles the
// pending events after each move. With `spy` (gamen's surface), each move also waits for the
// paint that shows it, so every segment is drawn and shown on its own. With `pace`, each move
// instead idles as long as gamen waited after the move of that index, so that a window with
// nothing to paint sleeps and wakes as often as gamen did.
StrokeCost strokeOn(QWindow *window, QPoint origin, const std::vector<QPoint> &path, PaintSpy *spy = nullptr,
                    WindowPaintSpy *windowSpy = nullptr, const std::vector<qint64> *pace = nullptr)
{
    StrokeCost cost;
    QTest::mousePress(window, Qt::LeftButton, {}, origin + path.front());
    if (spy) {
        QTest::qWait(40); // the frame of anything still owed
        spy->take();
        if (windowSpy)
            windowSpy->take();
    }
    QElapsedTimer wall, shown, idle;
    const qint64 cpuStart = cpuNs();
    wall.start();
    for (std::size_t i = 1; i < path.size(); ++i) {
        shown.start();
        QTest::mouseMove(window, origin + path[i]);
        idle.start();
        if (pace) {
            const qint64 until = (*pace)[i - 1];
            if (until > 0)
                waitUntil([&] { return idle.nsecsElapsed() >= until; }, int(until / 1000000));
            continue;
        }
        if (!spy)
            continue;
        const bool already = !spy->region.isEmpty();
        if (!waitUntil([spy] { return !spy->region.isEmpty(); }))
            ++cost.unpainted;
        cost.idledNs.push_back(already ? 0 : idle.nsecsElapsed());
        cost.shownMs.push_back(double(shown.nsecsElapsed()) / 1e6);
        cost.painted.push_back(spy->take());
        if (windowSpy)
            cost.windowPainted.push_back(windowSpy->take());
    }
    const double moves = double(path.size() - 1);
    cost.wallNs = double(wall.nsecsElapsed()) / moves;
    cost.cpuNs = double(cpuNs() - cpuStart) / moves;
    QTest::mouseRelease(window, Qt::LeftButton, {}, origin + path.back());
    return cost;
}

// Per-segment repaint of gamen, as a fraction of its client area: max and mean.
void printFractions(const char *pen, const StrokeCost &c)
{
    std::vector<double> area, box, window;
    for (std::size_t i = 0; i < c.painted.size(); ++i) {
        area.push_back(regionArea(c.painted[i]) / gamenArea);
        const QRect b = c.painted[i].boundingRect();
        box.push_back(double(b.width()) * b.height() / gamenArea);
        window.push_back(regionArea(c.windowPainted[i]) / gamenArea);
    }
    std::printf("  %-21s max %.3f %%  mean %.3f %%   (bounding box max %.3f %%, mean %.3f %%; "
                "whole window max %.3f %%, mean %.3f %%)%s\n",
                pen, 100 * *std::max_element(area.begin(), area.end()), 100 * mean(area),
                100 * *std::max_element(box.begin(), box.end()), 100 * mean(box),
                100 * *std::max_element(window.begin(), window.end()), 100 * mean(window),
                c.unpainted ? "  SOME SEGMENTS NEVER PAINTED" : "");
}

double worstFraction(const StrokeCost &c)
{
    double worst = 0;
    for (const QRegion &r : c.painted)
        worst = std::max(worst, regionArea(r) / gamenArea);
    return worst;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    widgets::qt::Application app(argc, argv);

    // The empty window is shown first, so that on an X server without a window manager the
    // lesson window lies on top of it, wholly visible.
    QWidget empty;
    empty.resize(gamenWidth, gamenHeight);
    empty.move(0, 0);
    empty.show();
    if (!QTest::qWaitForWindowExposed(&empty))
        return 2;

    widgets::SteadyClock clock;
    widgets::qt::QtToolkit toolkit;
    widgets::Runtime runtime(clock, toolkit);
    auto lessonWindow = lesson::OpenLesson(runtime);
    lesson::Form1 &f = *lessonWindow;
    widgets::qt::windowOf(f.form)->move(0, 0);
    if (!QTest::qWaitForWindowExposed(widgets::qt::windowOf(f.form)))
        return 2;
    QWindow *lessonHandle = widgets::qt::windowOf(f.form)->windowHandle();
    QWindow *emptyHandle = empty.windowHandle();
    auto cls = [&f] { QTest::mouseClick(widgets::qt::widgetOf(f.Command7), Qt::LeftButton); };

    const std::vector<QPoint> path = typicalStroke();
    const int segments = int(path.size()) - 1;
    std::printf("pad_bench on the %s platform: a typical stroke of %d segments of 3 to 5 px, over gamen "
                "(565 x 669)\n",
                qPrintable(QGuiApplication::platformName()), segments);

    // A fast drag: moves as fast as they can be handled, rounds of the two windows in turn.
    strokeOn(lessonHandle, gamenOrigin, path);
    strokeOn(emptyHandle, {}, path);
    std::vector<double> fastLesson, fastEmpty;
    int fastPaints = 0;
    {
        PaintSpy frames(widgets::qt::surfaceOf(f.gamen));
        for (int r = 0; r < fastRounds; ++r) {
            cls();
            QTest::qWait(40);
            const int before = frames.paints;
            fastLesson.push_back(strokeOn(lessonHandle, gamenOrigin, path).wallNs);
            fastPaints += frames.paints - before;
            fastEmpty.push_back(strokeOn(emptyHandle, {}, path).wallNs);
        }
    }
    const double fl = median(fastLesson), fe = median(fastEmpty);
    std::printf("fast drag, %d rounds (median round):\n", fastRounds);
    std::printf("  gamen, real window        %9.0f segments/s  (%.1f us a move; %.1f paints a round)\n",
                1e9 / fl, fl / 1e3, double(fastPaints) / fastRounds);
    std::printf("  empty window, same events %9.0f moves/s     (%.1f us a move)\n", 1e9 / fe, fe / 1e3);
    std::printf("  ratio gamen / empty window: %.2f\n", fl / fe);
    std::printf("  goal, a fast drag draws >= 2000 segments/s: %s  (the code as it stood on 2026-12-22: "
                "23 300 to 26 800)\n",
                1e9 / fl >= 2000 ? "met" : "NOT met");

    // Every segment shown on its own: the cost in processor time, the time until it shows.
    std::vector<double> shownLesson, shownEmpty, shownMs;
    StrokeCost designPen;
    {
        PaintSpy spy(widgets::qt::surfaceOf(f.gamen));
        WindowPaintSpy windowSpy(widgets::qt::windowOf(f.form));
        for (int r = 0; r < shownRounds; ++r) {
            cls();
            StrokeCost c = strokeOn(lessonHandle, gamenOrigin, path, &spy, &windowSpy);
            shownLesson.push_back(c.cpuNs);
            shownEmpty.push_back(strokeOn(emptyHandle, {}, path, nullptr, nullptr, &c.idledNs).cpuNs);
            shownMs.insert(shownMs.end(), c.shownMs.begin(), c.shownMs.end());
            if (r == 0)
                designPen = std::move(c);
        }
    }
    const double sl = median(shownLesson), se = median(shownEmpty);
    std::printf("every segment drawn and shown on its own, %d rounds (median round, processor time):\n",
                shownRounds);
    std::printf("  gamen, real window        %7.1f us a segment  (%.0f segments/s of processor time)\n",
                sl / 1e3, 1e9 / sl);
    std::printf("  empty window, same events %7.1f us a move  (idling as long as gamen waited)\n",
                se / 1e3);
    std::printf("  ratio gamen / empty window: %.2f\n", sl / se);
    std::printf("  from move to paint: median %.2f ms, max %.2f ms (the screen's frame pacing)\n",
                median(shownMs), *std::max_element(shownMs.begin(), shownMs.end()));

    std::printf("repaint of gamen's client area per segment, painted region as a share of 565 x 669:\n");
    StrokeCost boldPen, eraser;
    {
        PaintSpy spy(widgets::qt::surfaceOf(f.gamen));
        WindowPaintSpy windowSpy(widgets::qt::windowOf(f.form));
        QTest::mouseClick(widgets::qt::widgetOf(f.Option1[4]), Qt::LeftButton);
        cls();
        boldPen = strokeOn(lessonHandle, gamenOrigin, path, &spy, &windowSpy);
        QTest::mouseClick(widgets::qt::widgetOf(f.Option1[7]), Qt::LeftButton);
        eraser = strokeOn(lessonHandle, gamenOrigin, path, &spy, &windowSpy);
    }
    printFractions("design pen (2 px)", designPen);
    printFractions("bold red (6 px)", boldPen);
    printFractions("bold eraser + circle", eraser);
    const double worst = std::max({worstFraction(designPen), worstFraction(boldPen), worstFraction(eraser)});
    const bool allShown = designPen.unpainted + boldPen.unpainted + eraser.unpainted == 0;
    std::printf("goal, each segment repaints at most 2 %% of gamen: %s (worst %.3f %%)\n",
                worst <= 0.02 && allShown ? "met" : "NOT MET", 100 * worst);
    return worst <= 0.02 && allShown ? 0 : 1;
}
