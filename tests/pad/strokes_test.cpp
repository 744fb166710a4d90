// The drawing pad as the teacher uses it: strokes drawn with real mouse events on gamen, the
// twelve pens chosen by clicking them, the eraser circle, "CLS" and the right button, and what
// the screen shows afterwards. Strokes must lie beneath the graph, the legend and the tags.

#include "tests/support/lessonfixture.h"

#include <QPaintEvent>
#include <QRegion>
#include <QTest>
#include <QWindow>
#include <functional>
#include <vector>

using lessontest::LessonWindow;

namespace {

constexpr QRgb white = 0xFFFFFF, black = 0x000000, red = 0xFF0000, blue = 0x0000FF;
const QRect gamenArea(0, 0, 565, 669);
// The pen buttons and their headings: clicking a pen changes how this block looks.
const QRect penBlock(470, 0, 95, 205);

QImage gamenImage(LessonWindow &w)
{
    return w.render().copy(450, 10, gamenArea.width(), gamenArea.height());
}

QRgb at(const QImage &img, QPoint p)
{
    return img.pixel(p) & 0xFFFFFF;
}

int count(const QImage &img, const QRect &r, QRgb colour)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += at(img, {x, y}) == colour;
    return n;
}

// Pixels inside `region` where two pictures of gamen differ.
int differences(const QImage &a, const QImage &b, const QRegion &region)
{
    int n = 0;
    for (const QRect &r : region)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                n += at(a, {x, y}) != at(b, {x, y});
    return n;
}

// Length of the run of `colour` through p, counted both ways along `step`.
int runThrough(const QImage &img, QPoint p, QPoint step, QRgb colour)
{
    if (at(img, p) != colour)
        return 0;
    int n = 1;
    for (QPoint q = p + step; img.rect().contains(q) && at(img, q) == colour; q += step)
        ++n;
    for (QPoint q = p - step; img.rect().contains(q) && at(img, q) == colour; q -= step)
        ++n;
    return n;
}

// The first pixel that is not white, going from p by `step` (the rim of a hollow circle).
QPoint firstInk(const QImage &img, QPoint p, QPoint step)
{
    while (img.rect().contains(p) && at(img, p) == white)
        p += step;
    return p;
}

// Lets go of every button when a test ends, also one that stops half way through a drag, so
// that no button stays held into the next test.
struct LetGo {
    LessonWindow &w;
    ~LetGo()
    {
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::MiddleButton, Qt::RightButton})
            w.release(b, {0, 0});
    }
};

void stroke(LessonWindow &w, const std::vector<QPoint> &path)
{
    w.press(Qt::LeftButton, path.front());
    for (std::size_t i = 1; i < path.size(); ++i)
        w.move(path[i]);
    w.release(Qt::LeftButton, path.back());
}

QRect labelRect(const widgets::Label &l)
{
    return QRectF(l.Left(), l.Top(), l.Width(), l.Height()).toAlignedRect();
}

QRect boxRect(const widgets::WindowedControl &c)
{
    return QRectF(c.Left(), c.Top(), c.Width(), c.Height()).toRect();
}

// Every label inside gamen: a press on one of them must not reach gamen.
std::vector<QRect> gamenLabels(lesson::Form1 &f)
{
    std::vector<QRect> out = {labelRect(f.Label3), labelRect(f.Label14), labelRect(f.Label15),
                              labelRect(f.Label17), labelRect(f.Label4[1]), labelRect(f.Label4[2])};
    for (std::int16_t i = 0; i < 3; ++i)
        out.push_back(labelRect(f.Label13[i]));
    for (std::int16_t i = 0; i < 7; ++i)
        out.push_back(labelRect(f.Label16[i]));
    return out;
}

// Paint events that reach one widget, as the screen gets them.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(QWidget *widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintSpy() override { m_widget->removeEventFilter(this); }
    std::vector<QRegion> regions;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent *>(event)->region());
        return false;
    }

private:
    QWidget *m_widget;
};

// A stroke that crosses the axes, grid lines, the speed caption, both tags and the legend
// swatches, starting on blank paper.
const std::vector<QPoint> longStroke = {{100, 60},  {100, 420}, {60, 500},  {470, 500},
                                        {470, 576}, {562, 576}, {562, 258}, {500, 258},
                                        {500, 400}, {540, 400}, {540, 316}};

} // namespace

class StrokesTest : public QObject {
    Q_OBJECT
private slots:
    void twoSegmentStrokeBeforeAnyPenChoice()
    {
        LessonWindow w;
        auto &f = w.f;
        QVERIFY(!f.penDown.has_value());
        QCOMPARE(f.penColor, std::int16_t(12));
        QCOMPARE(f.gamen.DrawWidth(), std::int16_t(2));

        // Moving before any press draws nothing; the hidden circle still follows the mouse.
        const QImage blank = gamenImage(w);
        w.move({200, 200});
        QVERIFY(!f.Shape3.isVisible());
        QCOMPARE(f.Shape3.Top(), 200 - 25 / 2.0f);
        QCOMPARE(f.Shape3.Left(), 200 - 33 / 2.0f);
        QCOMPARE(differences(blank, gamenImage(w), gamenArea), 0);

        w.press(Qt::LeftButton, {100, 100});
        w.move({110, 100});
        w.move({110, 120});
        w.release(Qt::LeftButton, {110, 120});
        const QImage drawn = gamenImage(w);
        // Red, 2 px wide, on both segments.
        for (int x = 101; x <= 109; ++x)
            QCOMPARE(at(drawn, {x, 100}), red);
        for (int y = 101; y <= 119; ++y)
            QCOMPARE(at(drawn, {110, y}), red);
        QCOMPARE(runThrough(drawn, {105, 100}, {0, 1}, red), 2);
        QCOMPARE(runThrough(drawn, {110, 110}, {1, 0}, red), 2);
        // Nothing else: all the red lies along the two segments, none on the straight way
        // from the first point to the last.
        const int nearSegments = count(drawn, QRect(QPoint(97, 97), QPoint(113, 123)), red);
        QCOMPARE(count(drawn, gamenArea, red), nearSegments);
        QCOMPARE(at(drawn, {105, 110}), white);
        QCOMPARE(f.penDown, std::optional<std::int16_t>(0));

        // The pen is up: a further move draws nothing.
        w.move({150, 150});
        QCOMPARE(differences(drawn, gamenImage(w), gamenArea), 0);
    }

    void penTable_data()
    {
        QTest::addColumn<int>("element"); // -1: no pen chosen since start-up
        QTest::addColumn<uint>("colour");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("circle"); // diameter of the eraser circle; 0: hidden

        QTest::newRow("before any choice") << -1 << 0xFF0000u << 2 << 0;
        QTest::newRow("0 thin red") << 0 << 0xFF0000u << 3 << 0;
        QTest::newRow("1 thin yellow") << 1 << 0xFFFF00u << 3 << 0;
        QTest::newRow("2 thin blue") << 2 << 0x0000FFu << 3 << 0;
        QTest::newRow("3 thin eraser") << 3 << 0xFFFFFFu << 15 << 15;
        QTest::newRow("4 bold red") << 4 << 0xFF0000u << 6 << 0;
        QTest::newRow("5 bold yellow") << 5 << 0xFFFF00u << 6 << 0;
        QTest::newRow("6 bold blue") << 6 << 0x0000FFu << 6 << 0;
        QTest::newRow("7 bold eraser") << 7 << 0xFFFFFFu << 25 << 25;
        QTest::newRow("8 thin green") << 8 << 0x00FF00u << 3 << 0;
        QTest::newRow("9 thin magenta") << 9 << 0xFF00FFu << 3 << 0;
        QTest::newRow("10 bold green") << 10 << 0x00FF00u << 6 << 0;
        QTest::newRow("11 bold magenta") << 11 << 0xFF00FFu << 6 << 0;
    }

    void penTable()
    {
        QFETCH(int, element);
        QFETCH(uint, colour);
        QFETCH(int, width);
        QFETCH(int, circle);
        LessonWindow w;
        auto &f = w.f;

        if (colour == white) {
            // An eraser shows on something drawn: cut across a bold blue band.
            w.click(f.Option1[6]);
            stroke(w, {{100, 200}, {300, 200}});
            w.click(f.Option1[static_cast<std::int16_t>(element)]);
            stroke(w, {{200, 150}, {200, 250}});
            const QImage img = gamenImage(w);
            QCOMPARE(runThrough(img, {200, 200}, {1, 0}, white), width);
            QCOMPARE(at(img, {200 - width / 2 - 1, 200}), blue);
            QCOMPARE(count(img, QRect(200 - width / 2, 190, width, 21), blue), 0);
        } else {
            if (element >= 0)
                w.click(f.Option1[static_cast<std::int16_t>(element)]);
            stroke(w, {{100, 200}, {300, 200}});
            const QImage img = gamenImage(w);
            QCOMPARE(at(img, {200, 200}), QRgb(colour));
            QCOMPARE(runThrough(img, {200, 200}, {0, 1}, QRgb(colour)), width);
        }

        // The circle, if any, centred on the mouse wherever it goes, with no button held.
        const QPoint centre(255, 150);
        w.move(centre);
        const QImage img = gamenImage(w);
        QCOMPARE(f.Shape3.isVisible(), circle > 0);
        QCOMPARE(f.Shape3.Height(), 25.0f);
        if (circle == 0) {
            QCOMPARE(count(img, QRect(centre - QPoint(16, 16), QSize(33, 33)), white), 33 * 33);
            return;
        }
        QCOMPARE(f.Shape3.Width(), float(circle));
        const int r = (circle - 1) / 2;
        const QPoint left = firstInk(img, centre, {-1, 0}), right = firstInk(img, centre, {1, 0});
        const QPoint top = firstInk(img, centre, {0, -1}), bottom = firstInk(img, centre, {0, 1});
        QCOMPARE(left, centre - QPoint(r, 0));
        QCOMPARE(right, centre + QPoint(r, 0));
        QCOMPARE(top, centre - QPoint(0, r));
        QCOMPARE(bottom, centre + QPoint(0, r));
        for (QPoint rim : {left, right, top, bottom})
            QCOMPARE(at(img, rim), black);
    }

    void colourPenHidesTheCircleAndKeepsItsWidth()
    {
        LessonWindow w;
        auto &f = w.f;
        const QPoint mouse(300, 460);
        const QRect around(mouse - QPoint(16, 16), QSize(33, 33));
        const struct {
            std::int16_t pen;
            bool shown;
            float width;
        } steps[] = {{7, true, 25}, {2, false, 25}, {3, true, 15},
                     {8, false, 15}, {7, true, 25}, {11, false, 25}};
        for (const auto &step : steps) {
            w.click(f.Option1[step.pen]);
            w.move(mouse);
            const QImage img = gamenImage(w);
            const QByteArray what = "after pen " + QByteArray::number(step.pen);
            QVERIFY2(f.Shape3.isVisible() == step.shown, what);
            QVERIFY2(f.Shape3.Width() == step.width, what);
            QVERIFY2(f.Shape3.Height() == 25.0f, what);
            QVERIFY2((count(img, around, black) > 0) == step.shown, what);
        }
    }

    void otherButtonGoingUpLiftsThePen_data()
    {
        QTest::addColumn<Qt::MouseButton>("other");
        QTest::newRow("middle") << Qt::MiddleButton;
        QTest::newRow("right") << Qt::RightButton;
    }

    void otherButtonGoingUpLiftsThePen()
    {
        QFETCH(Qt::MouseButton, other);
        LessonWindow w;
        LetGo letGo{w};
        auto &f = w.f;
        w.press(Qt::LeftButton, {100, 300});
        w.move({130, 300});
        w.press(other, {130, 300});
        w.release(other, {130, 300});
        QCOMPARE(f.penDown, std::optional<std::int16_t>(0));
        const QImage lifted = gamenImage(w);
        // The middle button leaves the first segment; the right one wiped it as it went down.
        QCOMPARE(at(lifted, {115, 300}), other == Qt::MiddleButton ? red : white);
        if (other == Qt::RightButton)
            QCOMPARE(count(lifted, gamenArea, red), 0);

        w.move({160, 300});
        w.move({160, 330});
        w.release(Qt::LeftButton, {160, 330});
        QCOMPARE(differences(lifted, gamenImage(w), gamenArea), 0);
    }

    void middlePressOnlySetsTheLastPoint()
    {
        LessonWindow w;
        LetGo letGo{w};
        auto &f = w.f;
        // Alone, a middle press and the moves after it draw nothing.
        const QImage blank = gamenImage(w);
        w.press(Qt::MiddleButton, {300, 300});
        w.move({330, 300});
        w.release(Qt::MiddleButton, {330, 300});
        QCOMPARE(differences(blank, gamenImage(w), gamenArea), 0);

        // In the middle of a stroke it neither draws nor clears, but the next segment starts
        // where it went down.
        w.press(Qt::LeftButton, {100, 100});
        w.move({140, 100});
        const QImage before = gamenImage(w);
        QCOMPARE(at(before, {120, 100}), red);
        w.press(Qt::MiddleButton, {200, 200});
        QCOMPARE(differences(before, gamenImage(w), gamenArea), 0);
        QCOMPARE(f.lastX, std::optional<float>(200));
        QCOMPARE(f.lastY, std::optional<float>(200));
        w.move({220, 200});
        const QImage after = gamenImage(w);
        QCOMPARE(at(after, {210, 200}), red);
        QCOMPARE(at(after, {172, 140}), white); // on the way from (140, 100): not drawn
    }

    void rightPressMidStrokeWipesAndGoesOnInThinRed()
    {
        // The reset chooses the thin red pen while the left button still holds the pen down:
        // the stroke goes on from the point of the right press, in the new pen.
        LessonWindow w;
        LetGo letGo{w};
        auto &f = w.f;
        w.click(f.Option1[6]); // bold blue
        w.press(Qt::LeftButton, {100, 300});
        w.move({140, 300});
        QCOMPARE(at(gamenImage(w), {115, 300}), blue);
        w.press(Qt::RightButton, {140, 300});
        QVERIFY(f.Option1[0].Value());
        QCOMPARE(f.penDown, std::optional<std::int16_t>(1));
        w.move({140, 340});
        const QImage img = gamenImage(w);
        QCOMPARE(count(img, QRect(90, 290, 50, 20), blue), 0);
        QCOMPARE(at(img, {140, 320}), red);
        QCOMPARE(runThrough(img, {140, 320}, {1, 0}, red), 3);
        w.release(Qt::RightButton, {140, 340});
        w.move({160, 340});
        QCOMPARE(differences(img, gamenImage(w), gamenArea), 0);
    }

    void pressRouting_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<bool>("draws");
        // Labels take the press themselves, and what follows it.
        QTest::newRow("表示速度 Label3") << QPoint(492, 574) << QPoint(492, 542) << false;
        QTest::newRow("600 Label16(0)") << QPoint(44, 292) << QPoint(44, 262) << false;
        QTest::newRow("-1200 Label16(5)") << QPoint(24, 538) << QPoint(24, 580) << false;
        QTest::newRow("10 Label13(0)") << QPoint(172, 392) << QPoint(172, 430) << false;
        QTest::newRow("(分) Label14") << QPoint(420, 390) << QPoint(420, 430) << false;
        QTest::newRow("０ Label15") << QPoint(56, 372) << QPoint(40, 420) << false;
        QTest::newRow("(m) Label17") << QPoint(40, 14) << QPoint(40, 44) << false;
        QTest::newRow("太字 Label4(2)") << QPoint(480, 13) << QPoint(450, 13) << false;
        QTest::newRow("細字 Label4(1)") << QPoint(480, 117) << QPoint(450, 117) << false;
        // Lines let it through to gamen.
        QTest::newRow("grid Line7(10)") << QPoint(200, 293) << QPoint(200, 263) << true;
        QTest::newRow("grid Line8(3)") << QPoint(230, 150) << QPoint(260, 150) << true;
        QTest::newRow("time axis Line7(0)") << QPoint(200, 375) << QPoint(200, 345) << true;
        QTest::newRow("distance axis Line8(0)") << QPoint(80, 500) << QPoint(110, 500) << true;
        QTest::newRow("trace swatch Line9") << QPoint(500, 328) << QPoint(470, 328) << true;
        QTest::newRow("blank paper") << QPoint(300, 100) << QPoint(330, 100) << true;
    }

    void pressRouting()
    {
        QFETCH(QPoint, press);
        QFETCH(QPoint, to);
        QFETCH(bool, draws);
        LessonWindow w;
        auto &f = w.f;
        bool onLabel = false;
        for (const QRect &r : gamenLabels(f))
            onLabel = onLabel || r.contains(press);
        QVERIFY2(onLabel == !draws, "the press point is not where the row says");

        w.press(Qt::LeftButton, press);
        w.move(to);
        w.release(Qt::LeftButton, to);
        const QImage img = gamenImage(w);
        if (draws) {
            QCOMPARE(at(img, (press + to) / 2), red);
        } else {
            QCOMPARE(count(img, gamenArea, red), 0);
            QVERIFY(!f.penDown.has_value());
            QVERIFY(!f.lastX.has_value());
        }
    }

    void dragLeavingGamenKeepsDrawing()
    {
        // Real routing through the window: once gamen has taken the press, Qt hands it every
        // move and the release, over the road or beyond gamen's edges.
        LessonWindow w;
        auto &f = w.f;
        QWindow *window = widgets::qt::windowOf(f.form)->windowHandle();
        const QPoint origin(450, 10);
        QTest::mousePress(window, Qt::LeftButton, {}, origin + QPoint(20, 300));
        QTest::mouseMove(window, origin + QPoint(-150, 300)); // over the road
        QCOMPARE(f.lastX, std::optional<float>(-150));
        QCOMPARE(f.lastY, std::optional<float>(300));
        QTest::mouseMove(window, origin + QPoint(570, 674)); // right of and below gamen
        QCOMPARE(f.lastX, std::optional<float>(570));
        QCOMPARE(f.lastY, std::optional<float>(674));
        QTest::mouseRelease(window, Qt::LeftButton, {}, origin + QPoint(570, 674));
        QCOMPARE(f.penDown, std::optional<std::int16_t>(0));

        const QImage img = gamenImage(w);
        for (int x = 0; x <= 20; ++x)
            QCOMPARE(at(img, {x, 300}), red);
        // The part of (-150, 300)-(570, 674) that lies inside gamen.
        for (int x : {0, 50, 210, 400, 550}) {
            const int y = 300 + (x + 150) * 374 / 720;
            QVERIFY2(count(img, QRect(x, y - 2, 1, 5) & gamenArea, red) > 0, QByteArray::number(x));
        }
        // The road outside gamen is not drawn on.
        QCOMPARE(w.windowPixel(350, 310), w.windowPixel(350, 330));
        QVERIFY(w.windowPixel(350, 310) != red);
    }

    void strokesLieBeneathEveryControl()
    {
        // A bold stroke across each control: the control's own pixels stay as they were, while
        // the stroke shows right beside it. Lines are crossed at a point; the guarded pixels are
        // those of the line, the non-white ones around that point.
        const struct {
            const char *name;
            QPoint crossing;
            bool verticalStroke;
        } lines[] = {
            {"time axis Line7(0)", {150, 375}, true},    {"distance axis Line8(0)", {80, 500}, false},
            {"grid Line7(10)", {200, 293}, true},        {"grid Line8(3)", {230, 150}, false},
            {"trace swatch Line9", {500, 328}, true},    {"guide swatch Line3(1)", {540, 328}, true},
            {"cursor swatch Line6", {540, 392}, true},
        };
        // Labels and windowed controls are opaque: none of their pixels may change.
        using Rect = std::function<QRect(lesson::Form1 &)>;
        const std::vector<std::pair<const char *, Rect>> opaque = {
            {"600 Label16(0)", [](auto &f) { return labelRect(f.Label16[0]); }},
            {"20 Label13(1)", [](auto &f) { return labelRect(f.Label13[1]); }},
            {"表示速度 Label3", [](auto &f) { return labelRect(f.Label3); }},
            {"time tag Text2", [](auto &f) { return boxRect(f.Text2); }},
            {"difference tag Text3", [](auto &f) { return boxRect(f.Text3); }},
            {"CLS Command7", [](auto &f) { return boxRect(f.Command7); }},
            {"pen Option1(0)", [](auto &f) { return boxRect(f.Option1[0]); }},
            {"speed Combo1", [](auto &f) { return boxRect(f.Combo1); }},
        };

        struct Case {
            QByteArray name;
            QRect guard;
            bool wholeGuard;
            std::vector<QPoint> path;
            QPoint drawnAt;
        };
        auto check = [](LessonWindow &w, const Case &c) {
            const QImage before = gamenImage(w);
            const int ink = c.guard.width() * c.guard.height() - count(before, c.guard, white);
            QVERIFY2(ink > 0, c.name);
            stroke(w, c.path);
            const QImage after = gamenImage(w);
            int changed = 0;
            for (int y = c.guard.top(); y <= c.guard.bottom(); ++y)
                for (int x = c.guard.left(); x <= c.guard.right(); ++x)
                    if (c.wholeGuard || at(before, {x, y}) != white)
                        changed += at(before, {x, y}) != at(after, {x, y});
            QVERIFY2(changed == 0, c.name);
            QVERIFY2(at(after, c.drawnAt) == red, c.name);
        };

        for (const auto &line : lines) {
            LessonWindow w;
            w.click(w.f.Option1[4]); // bold red, 6 px
            const QPoint along = line.verticalStroke ? QPoint(0, 1) : QPoint(1, 0);
            const QPoint c = line.crossing;
            const QRect around(c - QPoint(5, 5), QSize(11, 11));
            check(w, {line.name, around, false, {c - 12 * along, c + 12 * along}, c - 9 * along});
            if (QTest::currentTestFailed())
                return;
        }
        for (const auto &[name, rect] : opaque) {
            LessonWindow w;
            w.click(w.f.Option1[4]);
            const QRect r = rect(w.f) & gamenArea;
            const int y = r.center().y();
            const std::vector<QPoint> path = {{r.left() - 12, y}, {std::min(r.right() + 8, 564), y}};
            check(w, {name, r, true, path, {r.left() - 6, y}});
            if (QTest::currentTestFailed())
                return;
        }
    }

    void wipingLeavesEveryControl_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("wipes");
        QTest::newRow("CLS") << "cls" << true;
        QTest::newRow("right click") << "right" << true;
        QTest::newRow("bold eraser over the stroke") << "eraser" << true;
        QTest::newRow("初期画面 keeps the strokes") << "reset" << false;
    }

    void wipingLeavesEveryControl()
    {
        QFETCH(QString, how);
        QFETCH(bool, wipes);
        LessonWindow w;
        auto &f = w.f;
        const QImage clean = gamenImage(w);
        w.click(f.Option1[4]);
        stroke(w, longStroke);
        const QImage drawn = gamenImage(w);
        const int strokePixels = count(drawn, gamenArea, red);
        QVERIFY(strokePixels > 1000);

        if (how == "cls") {
            w.click(f.Command7);
        } else if (how == "right") {
            // A right drag wipes and resets; it draws nothing.
            w.press(Qt::RightButton, {300, 100});
            w.move({330, 100});
            w.release(Qt::RightButton, {330, 100});
        } else if (how == "eraser") {
            w.click(f.Option1[7]);
            stroke(w, longStroke);
            w.move({520, 470}); // the circle, away from the graph and the legend
        } else {
            w.click(f.Command3);
        }
        const QImage after = gamenImage(w);

        // Everything but the buttons clicked (their choice and focus changed) and the circle.
        QRegion compared = QRegion(gamenArea) - penBlock - boxRect(f.Command7);
        if (f.Shape3.isVisible())
            compared -= widgets::qt::toQRect(f.Shape3.bounds());
        if (wipes) {
            QCOMPARE(differences(clean, after, compared), 0);
        } else {
            QCOMPARE(count(after, gamenArea, red), strokePixels);
            QCOMPARE(differences(drawn, after, compared), 0);
        }
        // Only the right button and the reset button reset the pen.
        const bool reset = how == "right" || how == "reset";
        QCOMPARE(f.Option1[0].Value(), reset);
        QCOMPARE(f.gamen.DrawWidth(), std::int16_t(reset ? 3 : how == "eraser" ? 25 : 6));
    }

    void segmentRepaintsOnlyAroundItself_data()
    {
        QTest::addColumn<int>("pen");
        QTest::addColumn<int>("width");
        QTest::newRow("design pen") << -1 << 2;
        QTest::newRow("bold red") << 4 << 6;
        QTest::newRow("bold eraser") << 7 << 25;
    }

    void segmentRepaintsOnlyAroundItself()
    {
        QFETCH(int, pen);
        QFETCH(int, width);
        LessonWindow w;
        auto &f = w.f;
        QVERIFY(QTest::qWaitForWindowExposed(widgets::qt::windowOf(f.form)));
        if (pen >= 0)
            w.click(f.Option1[static_cast<std::int16_t>(pen)]);
        w.press(Qt::LeftButton, {200, 200});
        w.move({203, 204});
        const QImage before = gamenImage(w);
        QTest::qWait(50); // whatever the screen still owes is painted before the spy starts
        const QRect circleBefore = widgets::qt::toQRect(f.Shape3.bounds());
        QRegion painted;
        int paints = 0;
        {
            PaintSpy spy(widgets::qt::surfaceOf(f.gamen));
            w.move({207, 207});
            // The screen may gather changes into frames: wait for the one that shows this move,
            // then long enough for any other to arrive.
            QTRY_VERIFY_WITH_TIMEOUT(!spy.regions.empty(), 1000);
            QTest::qWait(50);
            paints = static_cast<int>(spy.regions.size());
            for (const QRegion &r : spy.regions)
                painted += r;
        }
        const QRect circleAfter = widgets::qt::toQRect(f.Shape3.bounds());
        w.release(Qt::LeftButton, {207, 207});
        const QImage after = gamenImage(w);

        QCOMPARE(paints, 1);
        // Everything that changed was repainted ...
        int changed = 0, missed = 0;
        for (int y = 0; y < gamenArea.height(); ++y)
            for (int x = 0; x < gamenArea.width(); ++x)
                if (at(before, {x, y}) != at(after, {x, y})) {
                    ++changed;
                    missed += !painted.contains(QPoint(x, y));
                }
        QVERIFY(changed > 0);
        QCOMPARE(missed, 0);
        // ... and little more: the segment's box grown by half the pen's width (the round ends)
        // and a few pixels of margin, and for the eraser the circle's old and new places.
        const int reach = width / 2 + 4;
        QRegion allowed = QRect(QPoint(203, 204), QPoint(207, 207)).adjusted(-reach, -reach, reach, reach);
        if (f.Shape3.isVisible())
            allowed += circleBefore.united(circleAfter);
        QCOMPARE(painted - allowed, QRegion());
        qint64 area = 0;
        for (const QRect &r : painted)
            area += qint64(r.width()) * r.height();
        QVERIFY2(area * 50 <= qint64(gamenArea.width()) * gamenArea.height(), "more than 2 % of gamen");
    }

    void drawingInsideARunsWait()
    {
        // A run leaves its variables mid-way and waits out its step delay; the teacher's pen
        // choice and stroke arrive during the waits. The steps are counted as a run counts them.
        LessonWindow w;
        auto &f = w.f;
        f.tenths = 57;
        f.timeText = " 5.7";
        f.nextFlag = 0;
        const widgets::Tick start = w.clock.now();
        w.clock.at(start + 10, [&w] { w.click(w.f.Option1[6]); }); // bold blue
        w.clock.at(start + 30, [&w] { w.press(Qt::LeftButton, {100, 520}); });
        w.clock.at(start + 50, [&w] { w.move({150, 520}); });
        w.clock.at(start + 70, [&w] { w.move({150, 560}); });
        w.clock.at(start + 90, [&w] { w.release(Qt::LeftButton, {150, 560}); });
        for (int step = 0; step < 6; ++step) {
            f.tenths += 1;
            const widgets::Tick deadline = w.clock.now() + 20;
            while (widgets::ticksBetween(w.clock.now(), deadline) > 0)
                f.runtime.waitForEvents(deadline);
        }
        QCOMPARE(w.clock.pending(), 0);
        QCOMPARE(f.penDown, std::optional<std::int16_t>(0));
        QCOMPARE(f.tenths, 63.0f);
        QCOMPARE(QString::fromStdString(f.timeText), QStringLiteral(" 5.7"));
        QCOMPARE(f.nextFlag, std::int16_t(0));
        const QImage img = gamenImage(w);
        QCOMPARE(runThrough(img, {125, 520}, {0, 1}, blue), 6);
        QCOMPARE(runThrough(img, {150, 530}, {1, 0}, blue), 6);
    }

    void rightClickInsideARunsWaitResetsAtOnce()
    {
        LessonWindow w;
        auto &f = w.f;
        stroke(w, {{100, 500}, {150, 500}});
        f.tenths = 57;
        f.timeText = " 5.7";
        f.nextFlag = 0;
        const widgets::Tick start = w.clock.now();
        std::optional<float> tenthsAfterClick;
        w.clock.at(start + 30, [&] {
            w.press(Qt::RightButton, {300, 100});
            w.release(Qt::RightButton, {300, 100});
            tenthsAfterClick = f.tenths;
        });
        for (int step = 0; step < 5; ++step) {
            f.tenths += 1;
            const widgets::Tick deadline = w.clock.now() + 20;
            while (widgets::ticksBetween(w.clock.now(), deadline) > 0)
                f.runtime.waitForEvents(deadline);
        }
        // The click came in the second step's wait: the reset zeroed the count there, and the
        // three steps after it counted on from 0.
        QCOMPARE(tenthsAfterClick, std::optional<float>(0));
        QCOMPARE(f.tenths, 3.0f);
        QCOMPARE(QString::fromStdString(f.timeText), QStringLiteral("0.0"));
        QCOMPARE(f.nextFlag, std::int16_t(1));
        QCOMPARE(count(gamenImage(w), gamenArea, red), 0);
    }
};

int main(int argc, char *argv[])
{
    return widgets::qt::runTest<StrokesTest>(argc, argv, lesson::WindowFont());
}
#include "strokes_test.moc"
