// What the class sees during and after a run: the overlays at chosen steps of real runs, read
// back from the controls and from the rendered screen.

#include "tests/support/designnames.h"
#include "tests/support/lessonfixture.h"
#include "walk/model.h"

#include <QTest>
#include <functional>
#include <map>

using lessontest::LessonWindow;

namespace {

// Runs `button` and calls `inspect` inside the delay of each step listed in `at`.
void runAndInspect(LessonWindow &w, widgets::CommandButton &button, std::map<float, std::function<void()>> at)
{
    // Lies below every step, so step 0 already counts as new.
    float seen = -1;
    w.clock.onIdle = [&](std::optional<widgets::Tick> deadline) {
        // An idle call without a deadline means a manual run is waiting at a stop, and it goes on
        // only when Command6 is clicked. A call with a deadline falls inside the delay of a step.
        if (!deadline) {
            w.click(w.f.Command6);
            return;
        }
        // However often the clock goes idle within one delay, a step is inspected once.
        if (w.f.tenths == seen)
            return;
        seen = w.f.tenths;
        // Keys match by exact float equality, which holds for whole numbers. A key has to be a
        // step the run really reaches, since an inspection whose key never comes up is not run.
        auto it = at.find(w.f.tenths);
        if (it != at.end())
            it->second();
    };
    w.click(button);
    // The handler refers to locals of this function, so it must not outlive the call.
    w.clock.onIdle = nullptr;
}

// A click toggles a box, so one that is already on is left alone; clicking it would switch it off.
void switchOn(LessonWindow &w, std::initializer_list<widgets::CheckBox *> boxes)
{
    for (widgets::CheckBox *box : boxes)
        if (box->Value() == 0)
            w.click(*box);
}

// The four coordinates of a line, gathered so that one QCOMPARE checks them together and a failure
// prints both lines whole.
struct Ends {
    float x1, y1, x2, y2;
};
Ends ends(const widgets::Line &l)
{
    return {l.X1(), l.Y1(), l.X2(), l.Y2()};
}
// Compares without tolerance: an expected value must round to the very float the control holds.
bool operator==(const Ends &a, const Ends &b)
{
    return a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2;
}
// QCOMPARE finds this through the argument's namespace when it reports a difference, and frees the
// returned array itself.
char *toString(const Ends &e)
{
    return QTest::toString(QStringLiteral("(%1, %2)-(%3, %4)").arg(e.x1).arg(e.y1).arg(e.x2).arg(e.y2));
}

// Written with a zero alpha byte, so they equal only pixel values that carry none.
constexpr QRgb magenta = 0xFF00FF, guideA = 0xC000C0, guideC = 0x008000;

} // namespace

// The expected numbers share one geometry. Inside gamen a run starts at (80, 375) and step t lies
// at x = 80 + t, so t = 50 is at 130 and t = 300 at 380. Walker A climbs 328 px in 100 steps,
// which gives y = 375 - 164 = 211 at t = 50 and 47 on arrival.
class OverlaysTest : public QObject {
    Q_OBJECT
private slots:
    void walkerAsTraceStopsWhereTheParkIsReached()
    {
        LessonWindow w;
        auto &f = w.f;
        switchOn(w, {&f.Check1, &f.Check2, &f.Check3, &f.Check4, &f.Check6});
        Ends atArrival{}, guideAtArrival{};
        runAndInspect(w, f.Command2, {
            {50.0f, [&] {
                 QCOMPARE(ends(f.Line9), (Ends{80, 375, 130, 211}));
                 QCOMPARE(w.gamenPixel(105, 293), magenta); // half way up the growing line
             }},
            {100.0f, [&] {
                 atArrival = ends(f.Line9);
                 guideAtArrival = ends(f.Line3[1]);
                 QCOMPARE(atArrival, (Ends{80, 375, 180, 47}));
                 QCOMPARE(w.gamenPixel(170, 80), magenta); // near its end, beside the segment
             }},
            {101.0f, [&] {
                 // One step after the arrival the run goes on for walker B, but walker A's trace
                 // and guide must keep the ends they had at t = 100.
                 QCOMPARE(ends(f.Line9), atArrival);
                 QCOMPARE(ends(f.Line3[1]), guideAtArrival);
                 QCOMPARE(f.Line5.Y1(), 47.0f); // the segment's upper end stays at walker A
                 // The tag's top is half way between the two walkers. The mean is formed in double
                 // and narrowed once, because rounding yB to float first could change the last
                 // bit.
                 const double yB = walk::GraphYExact(walk::Walker::B, 101);
                 QCOMPARE(f.Text3.Top(), float((yB + 47) / 2));
             }},
            {300.0f, [&] {
                 QCOMPARE(ends(f.Line9), atArrival);
                 // Walker B has now reached the same height, so the segment shrinks to a point and
                 // the difference reads 0.
                 QCOMPARE(ends(f.Line5), (Ends{380, 47, 380, 47}));
                 QCOMPARE(QString::fromStdString(f.Text3.Text()), QStringLiteral(" 0"));
                 QCOMPARE(f.Text3.Left(), 385.0f);
             }},
        });
        // The tag stands 30 px left of the last step: 80 + 300 - 30 = 350.
        QCOMPARE(f.Text2.Left(), 350.0f);
        QCOMPARE(QString::fromStdString(f.Text2.Text()), QStringLiteral(" 30.0"));
    }

    // One guide is made of two controls, Line3[0] in window coordinates and Line3[1] in gamen's.
    // The same height is 10 larger in the window, 385 against 375 at the start, so both pieces
    // must move together to look like one line.
    void guidesRunFromTheMarkerAcrossTheBorderToTheGraph()
    {
        LessonWindow w;
        auto &f = w.f;
        switchOn(w, {&f.Check1});
        // This box starts switched on, and with it off no trace is drawn beside the guides.
        f.Check5.setValue(0);
        runAndInspect(w, f.Command1, {
            {0.0f, [&] {
                 QCOMPARE(ends(f.Line3[0]), (Ends{293, 385, 448, 385}));
                 QCOMPARE(ends(f.Line3[1]), (Ends{0, 375, 80, 375}));
                 // One line on screen: over the marker, up to gamen's border, on inside gamen.
                 QCOMPARE(w.windowPixel(300, 385), guideA);
                 QCOMPARE(w.windowPixel(440, 385), guideA);
                 QCOMPARE(w.gamenPixel(1, 375), guideA);
                 QCOMPARE(w.gamenPixel(70, 375), guideA); // over the origin label
             }},
            {60.0f, [&] {
                 const float top = walk::MarkerTop(walk::Walker::A, 60);
                 QCOMPARE(f.Shape1[0].Top(), top);
                 // With the marker's top as reference, the guide lies 17 px lower in the window
                 // and 7 px lower in gamen, which keeps the offset of 10.
                 QCOMPARE(ends(f.Line3[0]), (Ends{293, float(double(top) + 17), 448, float(double(top) + 17)}));
                 QCOMPARE(ends(f.Line3[1]), (Ends{0, float(double(top) + 7), 140, float(double(top) + 7)}));
                 // The guide ends at walker A's graph point.
                 QCOMPARE(f.Line3[1].Y2(), walk::GraphY(walk::Walker::A, 60));
             }},
        });
    }

    void walkerCsEndStaysAtThePlaza()
    {
        LessonWindow w;
        auto &f = w.f;
        switchOn(w, {&f.Check1, &f.Check2, &f.Check6});
        runAndInspect(w, f.Command9, {
            {100.0f, [&] { QCOMPARE(ends(f.Line13), (Ends{80, 375, 180, 621})); }},
            {300.0f, [&] {
                 // Unchanged since t = 100, although the run lasts until t = 300.
                 QCOMPARE(ends(f.Line13), (Ends{80, 375, 180, 621}));
                 QCOMPARE(f.Line5.Y1(), 621.0f);
                 QCOMPARE(f.Line5.Y2(), 47.0f);
                 // Here the expected top is not the midpoint of the segment, which would be (621 +
                 // 47) / 2 = 334.
                 QCOMPARE(f.Text3.Top(), 221.0f);
                 // Walker C's 246 px below the start stand for 1800, so the 574 px between the
                 // ends stand for 4200.
                 QCOMPARE(QString::fromStdString(f.Text3.Text()), QStringLiteral(" 4200"));
                 QCOMPARE(w.gamenPixel(130, 498), 0x00FF00u); // walker C's trace on screen
                 QCOMPARE(w.gamenPixel(60, 621), guideC); // its guide, in front of "-1800"
             }},
        });
    }

    void theTimeTagEndsUnderTheLastStep_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<float>("left");
        QTest::addColumn<QString>("text");
        // Walker A's runs end at 10 minutes, the others at 30.
        for (const char *button : {"Command1", "Command4"})
            QTest::newRow(button) << QString::fromLatin1(button) << 150.0f << " 10.0";
        // Left is 80 + t - 30 for the last step t: 150 for t = 100 and 350 for t = 300.
        for (const char *button : {"Command8", "Command2", "Command9", "Command10", "Command5", "Command11"})
            QTest::newRow(button) << QString::fromLatin1(button) << 350.0f << " 30.0";
    }
    void theTimeTagEndsUnderTheLastStep()
    {
        QFETCH(QString, button);
        QFETCH(float, left);
        QFETCH(QString, text);
        LessonWindow w;
        auto &f = w.f;
        w.type(f.Combo1, QStringLiteral("0"));
        switchOn(w, {&f.Check3, &f.Check4});
        // Nothing is inspected, but the helper is still needed: it answers the stops of the manual
        // runs in the table.
        runAndInspect(w, lessontest::commandButton(f, button.toStdString()), {});
        QCOMPARE(f.Text2.Left(), left);
        QCOMPARE(f.Text2.Top(), 378.0f);
        QCOMPARE(QString::fromStdString(f.Text2.Text()), text);
        QCOMPARE(f.Line6.X1(), left + 30);
    }

    // Both boxes for the difference are on, yet with one walker there is nothing to compare, so
    // the segment and its tag keep their places and the text "0000".
    void singleWalkerRunsNeverMoveTheDifference()
    {
        LessonWindow w;
        auto &f = w.f;
        w.type(f.Combo1, QStringLiteral("0"));
        switchOn(w, {&f.Check2, &f.Check6});
        w.click(f.Command8);
        QCOMPARE(ends(f.Line5), (Ends{528, 376, 552, 376}));
        QCOMPARE(f.Text3.Left(), 496.0f);
        QCOMPARE(QString::fromStdString(f.Text3.Text()), QStringLiteral("0000"));
    }

    void withEveryBoxOffAStepMovesNoOverlay()
    {
        LessonWindow w;
        auto &f = w.f;
        f.Check5.setValue(0);
        const QImage before = w.render();
        runAndInspect(w, f.Command2, {
            {150.0f, [&] {
                 // The columns from x = 448 on belong to gamen, where the window's part of the
                 // guide ends. QFAIL returns from the inspection, so only the first changed pixel
                 // is reported.
                 const QImage now = w.render();
                 // Only the road and the time display differ from the starting picture.
                 for (int y = 0; y < now.height(); ++y)
                     for (int x = 448; x < now.width(); ++x)
                         if (now.pixel(x, y) != before.pixel(x, y))
                             QFAIL(qPrintable(QStringLiteral("gamen changed at %1,%2").arg(x).arg(y)));
             }},
        });
    }

    void aBoxSwitchedOnAtAStopShowsFromTheNextStep()
    {
        LessonWindow w;
        auto &f = w.f;
        f.Check5.setValue(0);
        bool switched = false;
        Ends atStop{};
        // Installs its own handler because the boxes must be clicked at a stop, and runAndInspect
        // answers stops without calling an inspection.
        w.clock.onIdle = [&](std::optional<widgets::Tick> deadline) {
            if (deadline) {
                if (switched && f.tenths == 21.0f) {
                    // The trace reaches back to the start at (80, 375), not just to the step where
                    // the box was switched on.
                    QCOMPARE(ends(f.Line9), (Ends{80, 375, 101, walk::GraphY(walk::Walker::A, 21)}));
                    QCOMPARE(f.Line3[1].X2(), 101.0f);
                }
                return;
            }
            if (!switched && f.timeText == " 2.0") {
                // Set before the checks, since a failing QCOMPARE leaves the handler early. The
                // next call then steps the run on instead of toggling the boxes back.
                switched = true;
                for (widgets::CheckBox *box : {&f.Check1, &f.Check2, &f.Check5, &f.Check6})
                    w.click(*box);
                atStop = ends(f.Line9);
                // Clicking a box moves nothing by itself; the overlays are placed by the next
                // step.
                QCOMPARE(atStop, (Ends{488, 328, 512, 328})); // nothing yet
                QCOMPARE(ends(f.Line3[1]), (Ends{528, 328, 552, 328}));
            }
            w.click(f.Command6);
        };
        w.click(f.Command5);
        // Without this the test would pass even if the stop at 2.0 never came and no check had
        // run.
        QVERIFY(switched);
    }

    void traceSwitchedOffMidRunStaysWhereItWas()
    {
        LessonWindow w;
        auto &f = w.f;
        Ends before{};
        runAndInspect(w, f.Command8, {
            {40.0f, [&] {
                 before = ends(f.Line10);
                 // The box is on from the start, so this click switches the trace off.
                 w.click(f.Check5);
             }},
            {200.0f, [&] { QCOMPARE(ends(f.Line10), before); }},
        });
        QCOMPARE(ends(f.Line10), before); // and no complete graph at the end
        // A run of this walker with its trace on ends with this box at 1.
        QCOMPARE(f.Check7[1].Value(), std::int16_t(0));
        // Still on screen, half way along.
        QCOMPARE(w.gamenPixel(int((before.x1 + before.x2) / 2), int((before.y1 + before.y2) / 2)), 0xFF8000u);
    }
};

int main(int argc, char *argv[])
{
    return widgets::qt::runTest<OverlaysTest>(argc, argv, lesson::WindowFont());
}
#include "overlays_test.moc"
