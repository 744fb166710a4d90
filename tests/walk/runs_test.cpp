// The eight runs as a teacher uses them: pressing run buttons, "次", the reset and the
// complete-graph boxes, also in the middle of a run's waits. Time is a hand-moved clock, so a
// 300-step run takes milliseconds.

#include "tests/support/designnames.h"
#include "tests/support/lessonfixture.h"
#include "walk/model.h"
#include "walk/runs.h"

#include <QTest>

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using lessontest::LessonWindow;

namespace {

// Records what a run shows at each of its waits: the time text during every step's delay,
// and the time text at which a manual run really stopped for "次".
struct RunLog {
    std::vector<std::string> steps; // timeText at each step's delay
    std::vector<std::string> stops; // timeText at each wait for "次"
    std::vector<widgets::Tick> stepTicks;
};

// Watches the waits of a run. `atStep` runs inside a step's delay, `atStop` inside a wait for
// "次"; by default a stop is answered with a click on "次".
void watch(LessonWindow &w, RunLog &log, std::function<void(const std::string &)> atStep = {},
           std::function<void(const std::string &)> atStop = {})
{
    auto lastTenths = std::make_shared<float>(-1); // the step last seen
    w.clock.onIdle = [&w, &log, atStep, atStop, lastTenths](std::optional<widgets::Tick> deadline) {
        auto &f = w.f;
        if (deadline) {
            if (f.tenths != *lastTenths || log.steps.empty()) {
                *lastTenths = f.tenths;
                log.steps.push_back(f.timeText);
                log.stepTicks.push_back(w.clock.now());
                if (atStep)
                    atStep(f.timeText);
            }
            return;
        }
        log.stops.push_back(f.timeText);
        if (atStop)
            atStop(f.timeText);
        else
            w.click(f.Command6);
    };
}

// The time texts of the whole minutes from `from` to `to`, as the time box shows them.
std::vector<std::string> minutes(int from, int to)
{
    std::vector<std::string> out;
    for (int m = from; m <= to; ++m)
        out.push_back(" " + std::to_string(m) + ".0");
    return out;
}

// The eight run buttons as the lesson plans them, written out here rather than read from the
// program's own run table, so that a wrong row there shows.
struct RunButton {
    const char *name;     // design name of the button
    const char *walkers;  // who walks: letters of the walkers
    int lastTenth;        // the last step
    const char *lastText; // the time shown after it
    int lastStop;         // a manual run stops for "次" at minutes 1 to this one; 0: automatic
    const char *endBoxes; // complete graphs (Check7 boxes) the run checks at its end
};
constexpr RunButton runButtons[] = {
    // "自動"
    {"Command1", "A", 100, " 10.0", 0, "A"},
    {"Command8", "B", 300, " 30.0", 0, "B"},
    {"Command2", "AB", 300, " 30.0", 0, "AB"},
    {"Command9", "BC", 300, " 30.0", 0, "BC"},
    // "手動"
    {"Command4", "A", 100, " 10.0", 9, "A"},
    {"Command10", "B", 300, " 30.0", 29, "B"},
    {"Command5", "AB", 300, " 30.0", 29, "AB"},
    {"Command11", "BC", 300, " 30.0", 29, "BC"},
};

// Whether walker 0, 1 or 2 (A, B, C) is among the letters.
bool walks(const char *letters, int walker)
{
    return std::strchr(letters, 'A' + walker) != nullptr;
}

// A marker's Top on the start line, and where walkers A, B and C arrive: the park, the park,
// the plaza.
constexpr float startTop = 368;
constexpr float arrivedTop[3] = {40, 40, 614};

widgets::CommandButton &runButton(lesson::Form1 &f, const QString &name)
{
    return lessontest::commandButton(f, name.toStdString());
}

} // namespace

class RunsTest : public QObject {
    Q_OBJECT
private slots:
    // Each of the eight buttons, pressed by its name, with the graph trace on and off: who
    // walks, how far the time goes, where a manual run stops for "次", and which complete
    // graphs the end shows.
    void eachRunButtonDoesItsOwnRun_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("trace");
        for (const RunButton &b : runButtons)
            for (bool trace : {true, false})
                QTest::addRow("%s, Check5 %s", b.name, trace ? "on" : "off")
                    << QString::fromLatin1(b.name) << trace;
    }
    void eachRunButtonDoesItsOwnRun()
    {
        QFETCH(QString, button);
        QFETCH(bool, trace);
        const RunButton &b =
            *std::find_if(std::begin(runButtons), std::end(runButtons),
                          [&](const RunButton &r) { return button == QLatin1String(r.name); });
        LessonWindow w;
        auto &f = w.f;
        if (!trace)
            w.click(f.Check5);
        QCOMPARE(f.Check5.Value(), std::int16_t(trace ? 1 : 0));
        RunLog log;
        std::array<bool, 3> moved{};
        std::vector<bool> enabledAtStop;
        watch(
            w, log,
            [&](const std::string &) {
                for (std::int16_t i = 0; i < 3; ++i)
                    moved[i] = moved[i] || f.Shape1[i].Top() != startTop;
            },
            [&](const std::string &) {
                enabledAtStop.push_back(f.Command6.Enabled());
                w.click(f.Command6);
            });
        const widgets::Tick start = w.clock.now();
        w.click(runButton(f, button));

        // One step a tenth of a minute from 0 to the last one, each waiting the speed "20".
        QCOMPARE(int(log.steps.size()), b.lastTenth + 1);
        QCOMPARE(log.steps.front(), std::string(" 0.0"));
        QCOMPARE(log.steps.back(), std::string(b.lastText));
        QCOMPARE(QString::fromStdString(f.Text1.Text()), QString::fromLatin1(b.lastText));
        QCOMPARE(widgets::ticksBetween(start, w.clock.now()), 20 * (b.lastTenth + 1));
        for (std::int16_t i = 0; i < 3; ++i)
            QVERIFY2(
                moved[i] == walks(b.walkers, i),
                qPrintable(
                    QStringLiteral("walker %1 %2").arg(QChar('A' + i)).arg(moved[i] ? "moved" : "stayed")));
        // Minute 0 passes at once (the reset raised the flag); the last minute is no stop.
        QCOMPARE(log.stops, minutes(1, b.lastStop));
        for (bool enabled : enabledAtStop)
            QVERIFY(enabled);
        QVERIFY(!f.Command6.Enabled());
        QCOMPARE(w.clock.stalls, 0);

        // The end: with the trace on, the run's complete graphs, which set the time back to
        // 0; with it off, no box checked and the time one past the last step.
        for (std::int16_t i = 0; i < 3; ++i) {
            const bool shown = trace && walks(b.endBoxes, i);
            QCOMPARE(f.Check7[i].Value(), std::int16_t(shown ? 1 : 0));
            const bool arrived = trace ? shown : walks(b.walkers, i);
            QCOMPARE(f.Shape1[i].Top(), arrived ? arrivedTop[i] : startTop);
        }
        QCOMPARE(f.tenths, trace ? 0.0f : float(b.lastTenth + 1));
        QCOMPARE(f.timeText, std::string(trace ? "0.0" : b.lastText));
    }

    void endingWithGraphTraceOnShowsTheCompleteGraphs()
    {
        LessonWindow w;
        auto &f = w.f;
        QCOMPARE(f.Check5.Value(), std::int16_t(1));
        w.click(f.Command9); // walkers B and C
        QCOMPARE(f.Check7[0].Value(), std::int16_t(0));
        QCOMPARE(f.Check7[1].Value(), std::int16_t(1));
        QCOMPARE(f.Check7[2].Value(), std::int16_t(1));
        QCOMPARE(f.Line10.X2(), 380.0f);
        QCOMPARE(f.Line10.Y2(), 47.0f);
        QCOMPARE(f.Line13.X2(), 180.0f);
        QCOMPARE(f.Line13.Y2(), 621.0f);
        QCOMPARE(f.Line9.X1(), 488.0f); // walker A's trace parked
        QCOMPARE(f.Shape1[2].Top(), 614.0f);
        QCOMPARE(f.tenths, 0.0f);
        QCOMPARE(f.timeText, std::string("0.0"));
        QCOMPARE(QString::fromStdString(f.Text1.Text()), QStringLiteral(" 30.0")); // the display keeps the end
    }

    void earlyPressesOfNextCountOnce()
    {
        LessonWindow w;
        auto &f = w.f;
        RunLog log;
        watch(w, log, [&](const std::string &text) {
            if (text == "0.5") { // between the stops at minutes 0 and 1
                w.click(f.Command6);
                w.click(f.Command6);
            }
        });
        w.click(f.Command4);
        // The two presses let minute 1 pass at once, but only minute 1.
        QCOMPARE(log.stops, minutes(2, 9));
    }

    void aManualStopAlwaysMakesOnePassFirst()
    {
        LessonWindow w;
        auto &f = w.f;
        f.Combo1.setText("0"); // no waits in the steps: only the stops handle events
        f.Check5.setValue(0);
        const std::uint64_t before = f.runtime.passes();
        RunLog log;
        watch(w, log);
        w.click(f.Command4);
        QCOMPARE(log.stops, minutes(1, 9));
        // One pass at each of the ten stops (minute 0 included), one more at each real wait.
        QCOMPARE(f.runtime.passes() - before, std::uint64_t(10 + 9));
    }

    void speedZeroOrLessHandlesNoEventsUntilTheEnd_data()
    {
        QTest::addColumn<QString>("speed");
        QTest::newRow("zero") << "0";
        QTest::newRow("empty") << "";
        QTest::newRow("not a number") << "fast";
        QTest::newRow("negative") << "-20";
        QTest::newRow("half rounds to even zero") << "0.5";
    }
    void speedZeroOrLessHandlesNoEventsUntilTheEnd()
    {
        QFETCH(QString, speed);
        LessonWindow w;
        auto &f = w.f;
        w.type(f.Combo1, speed);
        int idles = 0;
        w.clock.onIdle = [&](auto) { ++idles; };
        const std::uint64_t before = f.runtime.passes();
        w.click(f.Command2);
        QCOMPARE(f.runtime.passes(), before);
        QCOMPARE(idles, 0);
        QCOMPARE(QString::fromStdString(f.Text1.Text()), QStringLiteral(" 30.0"));
    }

    void theSpeedIsReadAtEveryStep()
    {
        LessonWindow w;
        auto &f = w.f;
        f.Check5.setValue(0);
        RunLog log;
        watch(w, log, [&](const std::string &text) {
            if (text == " 5.0")
                w.type(f.Combo1, QStringLiteral("13.5")); // rounds half to even: 14
        });
        w.click(f.Command1);
        // Steps 0..50 wait 20 ms; from the step after the change on, 14 ms.
        QCOMPARE(widgets::ticksBetween(log.stepTicks[50], log.stepTicks[51]), 20);
        QCOMPARE(widgets::ticksBetween(log.stepTicks[51], log.stepTicks[52]), 14);
        QCOMPARE(widgets::ticksBetween(log.stepTicks[99], log.stepTicks[100]), 14);
    }

    void aRunStartedInsideARun_data()
    {
        QTest::addColumn<QString>("outer");
        QTest::addColumn<QString>("inner");
        QTest::addColumn<bool>("trace");
        QTest::addColumn<QString>("resumesAt"); // first step of the outer run after the inner one
        QTest::addColumn<float>("endTenths");
        // Check5 off: the outer run goes on from the inner run's N + 1 ...
        QTest::newRow("B inside A, trace off") << "Command1"
                                               << "Command8" << false << "" << 302.0f;
        QTest::newRow("A inside B, trace off") << "Command8"
                                               << "Command1" << false << " 10.2" << 301.0f;
        // ... on: the inner run's complete graphs reset the time, the outer run restarts at 0.1.
        QTest::newRow("B inside A, trace on") << "Command1"
                                              << "Command8" << true << "0.1" << 0.0f;
        QTest::newRow("A inside B, trace on") << "Command8"
                                              << "Command1" << true << "0.1" << 0.0f;
        QTest::newRow("manual A inside automatic B, trace off") << "Command8"
                                                                << "Command4" << false << " 10.2" << 301.0f;
    }
    void aRunStartedInsideARun()
    {
        QFETCH(QString, outer);
        QFETCH(QString, inner);
        QFETCH(bool, trace);
        QFETCH(QString, resumesAt);
        QFETCH(float, endTenths);
        LessonWindow w;
        auto &f = w.f;
        f.Check5.setValue(trace ? 1 : 0);
        RunLog log;
        bool started = false;
        int depthInside = 0;
        std::size_t innerEnd = 0;
        watch(w, log, [&](const std::string &text) {
            if (!started && text == " 5.0") {
                started = true;
                w.click(runButton(f, inner));
                innerEnd = log.steps.size();
            }
            depthInside = std::max(depthInside, f.runDepth);
        });
        w.click(runButton(f, outer));
        QCOMPARE(depthInside, 2);
        QCOMPARE(f.runDepth, 0);
        QCOMPARE(f.tenths, endTenths);
        if (resumesAt.isEmpty())
            QCOMPARE(log.steps.size(), innerEnd); // the outer run ended at once
        else
            QCOMPARE(QString::fromStdString(log.steps.at(innerEnd)), resumesAt);
    }

    void anInterruptionRestartsTheRunAtOneTenth_data()
    {
        QTest::addColumn<int>("interruption");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("lastTenth");
        QTest::addColumn<QString>("lastText");
        QTest::addColumn<QString>("at");
        // "初期画面", a right click on the graph, and a complete-graph box clicked mid-run all
        // set the time back to 0: the run goes on over the reset screen from 0.1.
        QTest::newRow("reset button, walker B") << 0 << "Command8" << 300 << " 30.0"
                                                << " 7.3";
        QTest::newRow("right click, walkers A and B") << 1 << "Command2" << 300 << " 30.0"
                                                      << " 12.0";
        QTest::newRow("complete graph of walker C, walker A") << 2 << "Command1" << 100 << " 10.0"
                                                              << " 2.0";
    }
    void anInterruptionRestartsTheRunAtOneTenth()
    {
        QFETCH(int, interruption);
        QFETCH(QString, button);
        QFETCH(int, lastTenth);
        QFETCH(QString, lastText);
        QFETCH(QString, at);
        LessonWindow w;
        auto &f = w.f;
        f.Check5.setValue(0);
        RunLog log;
        std::size_t after = 0;
        watch(w, log, [&](const std::string &text) {
            if (after || QString::fromStdString(text) != at)
                return;
            after = log.steps.size();
            if (interruption == 0)
                w.click(f.Command3);
            else if (interruption == 1) {
                w.press(Qt::RightButton, QPoint(300, 300));
                w.release(Qt::RightButton, QPoint(300, 300));
            } else
                w.click(f.Check7[2]);
            if (interruption < 2)
                for (std::int16_t i = 0; i < 3; ++i)
                    QCOMPARE(f.Shape1[i].Top(), 368.0f); // the markers are back on the start line at once
        });
        w.click(runButton(f, button));
        QVERIFY(after > 0);
        QCOMPARE(QString::fromStdString(log.steps.at(after)), QStringLiteral("0.1"));
        QCOMPARE(log.steps.size(), after + std::size_t(lastTenth));
        QCOMPARE(QString::fromStdString(f.Text1.Text()), lastText);
    }

    void theResetDuringAManualRunPassesTheNextStopAtOnce()
    {
        LessonWindow w;
        auto &f = w.f;
        RunLog log;
        bool pressed = false;
        watch(w, log, {}, [&](const std::string &text) {
            if (!pressed && text == " 3.0") { // reset instead of "次" at minute 3
                pressed = true;
                w.click(f.Command3);
                QVERIFY(!f.Command6.Enabled());
                return;
            }
            w.click(f.Command6);
        });
        w.click(f.Command4);
        // The wait at 3 ends; the run goes on from 0.1 and stops at 1..9 again.
        std::vector<std::string> expected = minutes(1, 3);
        for (const std::string &m : minutes(1, 9))
            expected.push_back(m);
        QCOMPARE(log.stops, expected);
    }

    void hammeringRunButtonsNeverNestsPastTheBound()
    {
        LessonWindow w;
        auto &f = w.f;
        f.Check5.setValue(0);
        int deepest = 0, presses = 0;
        w.clock.onIdle = [&](std::optional<widgets::Tick> deadline) {
            deepest = std::max(deepest, f.runDepth);
            if (deadline && presses < 200) {
                ++presses;
                w.click(presses % 2 ? f.Command2 : f.Command4);
            } else if (!deadline) {
                w.click(f.Command6);
            }
        };
        w.click(f.Command1);
        QCOMPARE(deepest, lesson::maxRunDepth);
        QCOMPARE(f.runDepth, 0);
        QVERIFY(presses >= 200);
    }

    void theTeacherDrawsWhileTheWalkersWalk()
    {
        LessonWindow w;
        auto &f = w.f;
        f.Check5.setValue(0);
        RunLog log;
        int x = 100;
        watch(w, log, [&](const std::string &text) {
            // A stroke across the graph, one segment per step, from 2.0 to 5.0 minutes.
            if (text == " 2.0")
                w.press(Qt::LeftButton, QPoint(x, 500));
            else if (text == " 5.0")
                w.release(Qt::LeftButton, QPoint(x, 500));
            else if (f.penDown == 1)
                w.move(QPoint(++x, 500));
        });
        w.click(f.Command8);
        QCOMPARE(int(log.steps.size()), 301); // the run went its whole way, step by step
        QCOMPARE(f.tenths, 301.0f);
        QCOMPARE(QString::fromStdString(f.Text1.Text()), QStringLiteral(" 30.0"));
        QCOMPARE(f.Shape1[1].Top(), 40.0f);
        QCOMPARE(x, 100 + 29);
        QCOMPARE(w.gamenPixel(110, 500), 0xFF0000u); // the stroke is on the graph
        QCOMPARE(w.gamenPixel(128, 500), 0xFF0000u);
        QCOMPARE(w.gamenPixel(140, 500), 0xFFFFFFu);
    }

    void waitsAcrossTheCounterLimits_data()
    {
        QTest::addColumn<quint32>("start");
        QTest::newRow("before 2^31") << quint32(0x7FFFFFF0u);
        QTest::newRow("before 2^32") << quint32(0xFFFFFFF0u);
        QTest::newRow("at 2^32 - 1") << quint32(0xFFFFFFFFu);
    }
    void waitsAcrossTheCounterLimits()
    {
        QFETCH(quint32, start);
        LessonWindow w;
        w.clock.set(start);
        lesson::Delay(w.f, 20);
        QCOMPARE(widgets::ticksBetween(start, w.clock.now()), 20);
        // A clock that creeps 1 ms per read still ends the wait as soon as 20 ms are read.
        w.clock.set(start);
        w.clock.perRead = 1;
        lesson::Delay(w.f, 20);
        QVERIFY(widgets::ticksBetween(start, w.clock.now()) <= 22);
        QVERIFY(widgets::ticksBetween(start, w.clock.now()) >= 20);
    }

    // The display speed is what the box says, during a wait too: a text changed in the middle
    // of a wait ends it at its start plus the new speed, at once when that has passed.
    void aSpeedTypedDuringAWaitSetsItsEnd_data()
    {
        QTest::addColumn<QString>("before"); // the box's text as the wait begins
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("typedAfter"); // ms after the wait began
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("endsAfter");
        const int mistyped = walk::DisplaySpeed("99999999999999999999");
        QTest::newRow("longer") << "20" << 100 << 30 << "200" << 200;
        QTest::newRow("shorter, still ahead") << "20" << 100 << 30 << "50" << 50;
        QTest::newRow("shorter, already passed") << "20" << 100 << 30 << "10" << 30;
        QTest::newRow("zero") << "20" << 100 << 30 << "0" << 30;
        QTest::newRow("negative") << "20" << 100 << 30 << "-5" << 30;
        QTest::newRow("not a number") << "20" << 100 << 30 << "abc" << 30;
        QTest::newRow("the text it had") << "20" << 20 << 5 << "20" << 20;
        QTest::newRow("a mistyped speed corrected")
            << "99999999999999999999" << mistyped << 60000 << "20" << 60000;
        QTest::newRow("a mistyped speed made longer still")
            << "20" << 100 << 30 << "99999999999999999999" << mistyped;
    }
    void aSpeedTypedDuringAWaitSetsItsEnd()
    {
        QFETCH(QString, before);
        QFETCH(int, asked);
        QFETCH(int, typedAfter);
        QFETCH(QString, typed);
        QFETCH(int, endsAfter);
        LessonWindow w;
        w.type(w.f.Combo1, before);
        const widgets::Tick start = 1000;
        w.clock.set(start);
        w.clock.at(start + widgets::Tick(typedAfter), [&] { w.type(w.f.Combo1, typed); });
        lesson::Delay(w.f, asked);
        QCOMPARE(widgets::ticksBetween(start, w.clock.now()), endsAfter);
        QCOMPARE(w.clock.pending(), 0);
    }

    void runsTrappedByAMistypedSpeedAreFreedByCorrectingIt()
    {
        // Each run started while the speed says 24.8 days a step waits in its first step and
        // keeps its depth of nesting; as many as may nest stand there. Typing 20 frees them
        // all, and the run buttons work again.
        LessonWindow w;
        auto &f = w.f;
        f.Check5.setValue(0);
        w.type(f.Combo1, QStringLiteral("99999999999999999999"));
        int deepest = 0;
        for (int i = 1; i < lesson::maxRunDepth; ++i)
            w.clock.at(widgets::Tick(i * 10), [&] {
                w.click(f.Command1);
                deepest = std::max(deepest, f.runDepth);
            });
        w.clock.at(widgets::Tick(lesson::maxRunDepth * 10), [&] {
            deepest = std::max(deepest, f.runDepth);
            w.type(f.Combo1, QStringLiteral("20"));
        });
        w.click(f.Command1);
        QCOMPARE(deepest, lesson::maxRunDepth);
        QCOMPARE(f.runDepth, 0);
        QCOMPARE(w.clock.pending(), 0);
        // The innermost run began its first wait 10 ms before 20 was typed: that wait ended at
        // its start plus 20, the run took 100 more steps of 20 ms, and every run around it came
        // out of its wait at once.
        const widgets::Tick innermostStart = (lesson::maxRunDepth - 1) * 10;
        QCOMPARE(w.clock.now(), innermostStart + 20 + 100 * 20);
        // The innermost run went to its end at 101; each run around it then ended at once.
        QCOMPARE(f.tenths, float(101 + lesson::maxRunDepth - 1));
        RunLog log;
        watch(w, log);
        w.click(f.Command1);
        QCOMPARE(int(log.steps.size()), 101);
        QCOMPARE(int(log.stepTicks.back() - log.stepTicks.front()), 100 * 20);
        QCOMPARE(f.tenths, 101.0f);
    }

    void theLongestWaitEndsEvenWhenANestedRunOutlastsIt()
    {
        // A speed typed as "1e300" waits 2^31 - 1 ms a step. A run nested inside that wait,
        // itself waiting as long, leaves the counter more than 2^31 ms past the outer start.
        LessonWindow w;
        w.type(w.f.Combo1, QStringLiteral("1e300"));
        QCOMPARE(walk::DisplaySpeed(w.f.Combo1.Text()), std::numeric_limits<std::int32_t>::max());
        w.clock.set(0x10);
        w.clock.at(0x20, [&] { w.clock.advance(std::numeric_limits<std::int32_t>::max()); });
        lesson::Delay(w.f, std::numeric_limits<std::int32_t>::max());
        QVERIFY(w.clock.now() - 0x10u >= 0x7FFFFFFFu);
        QCOMPARE(w.clock.stalls, 0);
    }
};

int main(int argc, char *argv[])
{
    return widgets::qt::runTest<RunsTest>(argc, argv, lesson::WindowFont());
}
#include "runs_test.moc"
