// The overlay switches and the complete-graph boxes, clicked as a teacher clicks them.

#include "tests/support/lessonfixture.h"
#include "walk/runs.h"

#include <QTest>

using lessontest::LessonWindow;

namespace {

// The end points of a line. The defaulted comparison is exact on all four floats, so a line even a
// fraction of a unit off counts as different.
struct Ends {
    float x1, y1, x2, y2;
    bool operator==(const Ends &) const = default;
};
Ends ends(const widgets::Line &l)
{
    return {l.X1(), l.Y1(), l.X2(), l.Y2()};
}

// Indexed by walker, A to C. A complete graph starts at (80, 375) and runs one unit to the right
// per tenth of a minute: walker A's 100 tenths end at x = 180, walker B's 300 at x = 380.
const Ends traceHome[3] = {{488, 328, 512, 328}, {488, 344, 512, 344}, {488, 360, 512, 360}};
const Ends completeGraph[3] = {{80, 375, 180, 47}, {80, 375, 380, 47}, {80, 375, 180, 621}};
const float arrivedTop[3] = {40, 40, 614};

// The trace lines are not numbered in sequence, so this table ties walker index 0, 1 or 2 to its
// line. The order must match traceHome, completeGraph and arrivedTop.
widgets::Line &trace(lesson::Form1 &f, int i)
{
    widgets::Line *lines[] = {&f.Line9, &f.Line10, &f.Line13};
    return *lines[i];
}

// Every walker shows its complete graph exactly when its box is checked.
void expectCompleteGraphs(lesson::Form1 &f, std::array<bool, 3> shown)
{
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(f.Check7[std::int16_t(i)].Value(), std::int16_t(shown[i] ? 1 : 0));
        QVERIFY(ends(trace(f, i)) == (shown[i] ? completeGraph[i] : traceHome[i]));
        QCOMPARE(f.Shape1[std::int16_t(i)].Top(), shown[i] ? arrivedTop[i] : 368.0f);
    }
}

} // namespace

// Each test builds its own LessonWindow, so no checked box or time carries over to the next.
// Q_OBJECT in a .cpp file needs the .moc include at the end of the file.
class SwitchesTest : public QObject {
    Q_OBJECT
private slots:
    void switchingOnOutsideARunChangesNothingOnScreen_data()
    {
        // The number is an index into the table of boxes in the test. Boxes 3 and 4 have no row
        // because they do change the picture at once, as the next test checks.
        QTest::addColumn<int>("box");
        QTest::newRow("position guides") << 1;
        QTest::newRow("difference") << 2;
        QTest::newRow("difference value") << 6;
        QTest::newRow("graph trace") << 5;
    }
    void switchingOnOutsideARunChangesNothingOnScreen()
    {
        QFETCH(int, box);
        LessonWindow w;
        auto &f = w.f;
        // The null entry at index 0 lets the row's number match the number in the control's name.
        widgets::CheckBox *boxes[] = {nullptr, &f.Check1, &f.Check2, &f.Check3, &f.Check4, &f.Check5, &f.Check6};
        if (box == 5)
            w.click(f.Check5); // starts checked: clear it first
        // Compare gamen only: the box itself changes its look.
        const QImage before = w.render().copy(448, 0, 576, 687);
        w.click(*boxes[box]);
        QCOMPARE(boxes[box]->Value(), std::int16_t(1));
        QCOMPARE(w.render().copy(448, 0, 576, 687), before);
    }

    void cursorAndTagArePlacedAtOnceAtTheCurrentTime()
    {
        LessonWindow w;
        auto &f = w.f;
        w.click(f.Check3);
        QVERIFY(ends(f.Line6) == (Ends{80, 6, 80, 662}));
        w.click(f.Check4);
        QCOMPARE(QString::fromStdString(f.Text2.Text()), QStringLiteral("0.0"));
        QCOMPARE(f.Text2.Top(), 378.0f);
        QCOMPARE(f.Text2.Left(), 50.0f);
        // Any y from 6 to 662 at x = 80 lies on the cursor line checked above.
        QCOMPARE(w.gamenPixel(80, 200), 0x808080u); // the cursor over the time axis' grid
    }

    void switchingOffParksAndRestoresTheTagTexts()
    {
        LessonWindow w;
        auto &f = w.f;
        // With speed 0 the run handles no events before its end, so the click on the run button
        // returns with the run finished.
        w.type(f.Combo1, QStringLiteral("0"));
        for (widgets::CheckBox *box : {&f.Check1, &f.Check2, &f.Check3, &f.Check4, &f.Check6})
            w.click(*box);
        w.click(f.Command2);
        // The cursor must have left its parking place, and the difference text must differ from
        // "0000"; otherwise the checks after switching off would prove nothing.
        QVERIFY(ends(f.Line6) != (Ends{528, 392, 552, 392}));
        QCOMPARE(QString::fromStdString(f.Text3.Text()), QStringLiteral(" 0"));
        // The second click on the same five boxes clears them. Check5 is left alone, so the run
        // ended on its complete graphs.
        for (widgets::CheckBox *box : {&f.Check1, &f.Check2, &f.Check3, &f.Check4, &f.Check6})
            w.click(*box);
        QVERIFY(ends(f.Line3[0]) == (Ends{144, 304, 168, 304}));
        QVERIFY(ends(f.Line14[1]) == (Ends{528, 360, 552, 360}));
        QVERIFY(ends(f.Line5) == (Ends{528, 376, 552, 376}));
        QVERIFY(ends(f.Line6) == (Ends{528, 392, 552, 392}));
        QCOMPARE(f.Text2.Left(), 496.0f);
        QCOMPARE(f.Text2.Top(), 240.0f);
        QCOMPARE(QString::fromStdString(f.Text2.Text()), QStringLiteral("0.0"));
        QCOMPARE(f.Text3.Left(), 496.0f);
        QCOMPARE(f.Text3.Top(), 280.0f);
        QCOMPARE(QString::fromStdString(f.Text3.Text()), QStringLiteral("0000"));
        // The traces are not these switches' business: walker A's complete graph stays.
        QVERIFY(ends(f.Line9) == completeGraph[0]);
    }

    void cursorAfterARunWithoutCompleteGraphsIsOnePastTheEnd()
    {
        LessonWindow w;
        auto &f = w.f;
        w.type(f.Combo1, QStringLiteral("0"));
        // With the trace off no complete graph sets the time back, so it stays one past the last
        // step: 300 + 1 = 301. The cursor then stands at 80 + 301 = 381.
        w.click(f.Check5);
        w.click(f.Command8);
        QCOMPARE(f.tenths, 301.0f);
        w.click(f.Check3);
        QCOMPARE(f.Line6.X1(), 381.0f);
    }

    void anAutomaticRunOfWalkerAEndsOnItsCompleteGraph()
    {
        LessonWindow w;
        auto &f = w.f;
        w.type(f.Combo1, QStringLiteral("0"));
        w.click(f.Command1);
        expectCompleteGraphs(f, {true, false, false});
        QCOMPARE(f.tenths, 0.0f);
        QCOMPARE(f.timeText, std::string("0.0"));
        // The middle of walker A's line from (80, 375) to (180, 47): x = 130, y = (375 + 47) / 2 =
        // 211.
        QCOMPARE(w.gamenPixel(130, 211), 0xFF00FFu); // the magenta line on screen
        QCOMPARE(w.windowPixel(295, 56), 0xFF80FFu); // walker A's marker at the park
        w.click(f.Check3);
        QCOMPARE(f.Line6.X1(), 80.0f);
    }

    void clickingTheBoxesByHand()
    {
        LessonWindow w;
        auto &f = w.f;
        // Set by hand, without a run, so that the return to 0 after the click can be seen.
        f.tenths = 57;
        f.timeText = " 5.7";
        w.click(f.Check7[2]);
        expectCompleteGraphs(f, {false, false, true});
        QCOMPARE(f.tenths, 0.0f); // the clear boxes reset the time
        QCOMPARE(f.timeText, std::string("0.0"));
        // Halfway along walker C's line: y = (375 + 621) / 2 = 498.
        QCOMPARE(w.gamenPixel(130, 498), 0x00FF00u);
        QCOMPARE(w.windowPixel(415, 630), 0x00FF00u); // walker C's marker at the plaza
        w.click(f.Check7[0]);
        w.click(f.Check7[1]);
        expectCompleteGraphs(f, {true, true, true});
        for (std::int16_t i = 0; i < 3; ++i)
            w.click(f.Check7[i]);
        expectCompleteGraphs(f, {false, false, false});
        QCOMPARE(f.tenths, 0.0f);
    }

    void aPairRunEndsWithBothCompleteGraphs()
    {
        LessonWindow w;
        auto &f = w.f;
        w.type(f.Combo1, QStringLiteral("0"));
        w.click(f.Command2);
        expectCompleteGraphs(f, {true, true, false});
        // The time box keeps the run's last text, although the complete graphs have set the time
        // itself back to 0.
        QCOMPARE(QString::fromStdString(f.Text1.Text()), QStringLiteral(" 30.0"));
    }

    void theResetClearsTheBoxesThroughTheirHandler()
    {
        LessonWindow w;
        auto &f = w.f;
        w.click(f.Check7[1]);
        expectCompleteGraphs(f, {false, true, false});
        // Clearing the box's value alone would not satisfy the next check: the trace must also be
        // parked again and the marker back at 368.
        w.click(f.Command3);
        expectCompleteGraphs(f, {false, false, false});
    }
};

int main(int argc, char *argv[])
{
    return widgets::qt::runTest<SwitchesTest>(argc, argv, lesson::WindowFont());
}
#include "switches_test.moc"
