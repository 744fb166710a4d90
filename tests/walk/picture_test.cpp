// The window as the class sees it during the runs of two walkers with every overlay on and a
// teacher's drawing of 10 000 segments beneath them, compared pixel for pixel with stored
// pictures at chosen steps. What counts is what the screen holds after the step's repaint
// (the window's backing store, painted piece by piece as things changed), so a repaint that
// leaves stale pixels behind or misses a changed one shows here, not only a change of look.
//
// LESSON_UPDATE_PICTURES=1 writes the stored pictures anew from the code as it is; on a
// difference the test leaves the picture it saw and a map of the differing pixels beside it.

#include "tests/support/lessonfixture.h"
#include "walk/runs.h"

#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <cmath>
#include <numbers>
#include <set>
#include <vector>

using lessontest::LessonWindow;

namespace {

constexpr int segmentsDrawn = 10000;

// The picture the screen holds for the window now: every repaint owed is done first.
QImage screenPicture(LessonWindow &w)
{
    w.f.form.repaintNow();
    QWidget *window = widgets::qt::windowOf(w.f.form);
    const QPixmap shown = QGuiApplication::primaryScreen()->grabWindow(window->winId());
    return shown.toImage().convertToFormat(QImage::Format_RGB32);
}

struct Difference {
    int pixels = 0;
    QPoint first;
    QImage map; // differing pixels black on white
};

Difference compare(const QImage &seen, const QImage &expected)
{
    Difference d;
    if (seen.size() != expected.size()) {
        d.pixels = -1;
        return d;
    }
    d.map = QImage(seen.size(), QImage::Format_RGB32);
    d.map.fill(Qt::white);
    for (int y = 0; y < seen.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(seen.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(expected.constScanLine(y));
        for (int x = 0; x < seen.width(); ++x)
            if ((a[x] & 0xFFFFFF) != (b[x] & 0xFFFFFF)) {
                if (d.pixels++ == 0)
                    d.first = QPoint(x, y);
                d.map.setPixel(x, y, qRgb(0, 0, 0));
            }
    }
    return d;
}

bool updating()
{
    return qEnvironmentVariableIntValue("LESSON_UPDATE_PICTURES") == 1;
}

// Checks the screen against the stored picture `name`, or stores it when updating.
void checkPicture(LessonWindow &w, const QString &name)
{
    const QImage seen = screenPicture(w);
    const QString stored = QStringLiteral(LESSON_PICTURES_DIR "/%1.png").arg(name);
    if (updating()) {
        QVERIFY2(seen.save(stored), qPrintable(stored));
        qInfo("wrote %s", qPrintable(stored));
        return;
    }
    const QImage expected = QImage(stored).convertToFormat(QImage::Format_RGB32);
    QVERIFY2(!expected.isNull(), qPrintable(QStringLiteral("no stored picture %1").arg(stored)));
    const Difference d = compare(seen, expected);
    if (d.pixels != 0) {
        const QString seenPath = QDir::current().filePath(name + QStringLiteral("-seen.png"));
        const QString mapPath = QDir::current().filePath(name + QStringLiteral("-differs.png"));
        seen.save(seenPath);
        if (!d.map.isNull())
            d.map.save(mapPath);
        QFAIL(qPrintable(d.pixels < 0
                             ? QStringLiteral("%1: the window is %2 x %3, the stored picture %4 x %5")
                                   .arg(name)
                                   .arg(seen.width())
                                   .arg(seen.height())
                                   .arg(expected.width())
                                   .arg(expected.height())
                             : QStringLiteral("%1: %2 pixels differ, the first at (%3, %4); "
                                              "seen: %5, differing pixels: %6")
                                   .arg(name)
                                   .arg(d.pixels)
                                   .arg(d.first.x())
                                   .arg(d.first.y())
                                   .arg(seenPath, mapPath)));
    }
}

// What the screen holds must also be what a fresh paint of the whole window gives: pieces
// repainted step by step add up to the picture as it now is.
void checkNothingStale(LessonWindow &w, const QString &name)
{
    const QImage seen = screenPicture(w);
    const QImage fresh = w.render();
    const Difference d = compare(seen, fresh);
    QVERIFY2(d.pixels == 0,
             qPrintable(QStringLiteral("%1: %2 pixels on the screen differ from a fresh paint, "
                                       "the first at (%3, %4)")
                            .arg(name)
                            .arg(d.pixels)
                            .arg(d.first.x())
                            .arg(d.first.y())));
}

// A teacher's annotations over the whole graph: loops and zigzags in four pens, the eraser
// through the middle, 10 000 segments of 2 to 12 px in all.
int drawAnnotations(LessonWindow &w)
{
    struct Stroke {
        std::int16_t pen;
        int segments;
        double cx, cy, rx, ry, turns;
    };
    const Stroke strokes[] = {
        {0, 3000, 230, 330, 200, 300, 9},  // thin red loops over the whole graph
        {6, 2500, 300, 200, 150, 150, 7},  // bold blue over the park's half
        {8, 2500, 200, 500, 160, 120, 11}, // thin green over the plaza's half
        {3, 1000, 230, 375, 180, 40, 3},   // thin eraser along the time axis
        {11, 1000, 330, 375, 60, 280, 5},  // bold purple across the axis
    };
    int drawn = 0;
    for (const Stroke &s : strokes) {
        w.click(w.f.Option1[s.pen]);
        auto at = [&s](int i) {
            const double a = 2 * std::numbers::pi * s.turns * i / s.segments;
            const double wobble = 1 + 0.08 * std::sin(37.0 * a);
            return QPoint(int(std::lround(s.cx + s.rx * wobble * std::cos(a))),
                          int(std::lround(s.cy + s.ry * wobble * std::sin(a * 1.5))));
        };
        w.press(Qt::LeftButton, at(0));
        for (int i = 1; i <= s.segments; ++i)
            w.move(at(i));
        w.release(Qt::LeftButton, at(s.segments));
        drawn += s.segments;
    }
    w.click(w.f.Option1[0]);
    return drawn;
}

using Steps = std::set<int>;

} // namespace

Q_DECLARE_METATYPE(Steps)

namespace {

// The steps at which the screen is checked against a fresh paint: every fifth, and those
// around a walker's arrival at t = 100.
Steps checkedSteps()
{
    Steps steps = {1, 2, 99, 101, 102, 151, 299};
    for (int t = 0; t <= 300; t += 5)
        steps.insert(t);
    return steps;
}

} // namespace

class PictureTest : public QObject {
    Q_OBJECT
private slots:
    void runOverADrawingWithEveryOverlay_data()
    {
        QTest::addColumn<int>("run");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<Steps>("stored");
        // Walkers B and C move all six overlays and walker C arrives at t = 100 and stays; in
        // the other run of two it is walker A who arrives, and the gap tag follows walker B.
        // Stored pictures: the first steps, around the arrival, after a stroke made inside a
        // wait and at the last step.
        QTest::newRow("walkers B and C") << 3 << QStringLiteral("bc") << Steps{0, 1, 100, 101, 151, 300};
        QTest::newRow("walkers A and B") << 2 << QStringLiteral("ab") << Steps{101, 300};
    }

    void runOverADrawingWithEveryOverlay()
    {
        QFETCH(int, run);
        QFETCH(QString, prefix);
        QFETCH(Steps, stored);
        LessonWindow w;
        auto &f = w.f;
        for (widgets::CheckBox *box : {&f.Check1, &f.Check2, &f.Check3, &f.Check4, &f.Check6})
            w.click(*box);
        QCOMPARE(f.Check5.Value(), std::int16_t(1));
        QCOMPARE(drawAnnotations(w), segmentsDrawn);
        checkPicture(w, QStringLiteral("drawing"));

        const Steps checked = checkedSteps();
        Steps seen;
        float last = -1;
        w.clock.onIdle = [&](std::optional<widgets::Tick>) {
            if (f.tenths == last)
                return;
            last = f.tenths;
            const int t = int(f.tenths);
            if (!checked.count(t) && !stored.count(t))
                return;
            seen.insert(t);
            const QString name = QStringLiteral("%1-step-%2").arg(prefix).arg(t, 3, 10, QLatin1Char('0'));
            checkNothingStale(w, name);
            if (stored.count(t))
                checkPicture(w, name);
            if (t == 150) {
                // A stroke made inside the wait, across the traces, the guides and the cursor:
                // it lies beneath them, and the next step repaints over it.
                w.click(f.Option1[4]);
                w.press(Qt::LeftButton, QPoint(200, 150));
                for (int i = 1; i <= 200; ++i)
                    w.move(QPoint(200 + i, 150 + 2 * i));
                w.release(Qt::LeftButton, QPoint(400, 550));
                checkNothingStale(w, name + QStringLiteral("-stroke"));
                if (prefix == QLatin1String("bc"))
                    checkPicture(w, name + QStringLiteral("-stroke"));
            }
        };
        w.click(f.*lesson::Runs()[std::size_t(run)].button);
        w.clock.onIdle = nullptr;
        Steps all = checked;
        all.insert(stored.begin(), stored.end());
        QCOMPARE(seen, all);
        QVERIFY(!QTest::currentTestFailed());

        // The end of the run: the complete graphs of its walkers over the drawing.
        checkNothingStale(w, prefix + QStringLiteral("-end"));
        checkPicture(w, prefix + QStringLiteral("-end"));
    }
};

int main(int argc, char *argv[])
{
    return widgets::qt::runTest<PictureTest>(argc, argv, lesson::WindowFont());
}
#include "picture_test.moc"
