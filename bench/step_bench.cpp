// One step's work on the real window (markers, time text, the overlays switched on, and the
// repaint that shows them), early in a run against late in it, against a display frame, and
// against the floor: a minimal Qt window that shows as much in a step. A step may not cost
// more the longer the run has gone on: the class watches all 301 steps of a run.
//
//   step_bench                  in-process timing, rounds of the lesson and the floor in turn
//   step_bench --callgrind DIR  under valgrind --tool=callgrind --instr-atstart=no
//                               --collect-atstart=no --callgrind-out-file=DIR/steps: counts
//                               the instructions of the same steps instead, one round
// Run under an X server (scripts/bench.sh starts Xvfb).

#include "app/lesson.h"
#include "bench/lessonbench.h"
#include "bench/minimalwindow.h"
#include "screen/layout.h"
#include "walk/runs.h"
#include "widgets/qt/testsupport.h"
#include "widgets/qt/toolkit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#if __has_include(<valgrind/callgrind.h>)
#    include <valgrind/callgrind.h>
#else
// Without valgrind's header the counting pass is never run: it says so and stops.
#    define RUNNING_ON_VALGRIND 0
#    define CALLGRIND_START_INSTRUMENTATION
#    define CALLGRIND_STOP_INSTRUMENTATION
#    define CALLGRIND_ZERO_STATS
#    define CALLGRIND_TOGGLE_COLLECT
#    define CALLGRIND_DUMP_STATS_AT(name) (void)(name)
#endif
#include <vector>

namespace {

constexpr int lastStep = 300;
constexpr double frame = 1.0 / 60;

bool early(int t)
{
    return t <= 49;
}
bool late(int t)
{
    return t >= 251;
}

struct Case {
    const char *name;
    lesson::CommandButton lesson::Form1::*button;
    bool everyOverlay;
    bool drawing;
    // Figures of the code as it stood on 2026-12-22, kept to compare with: late/early timed,
    // steps a frame timed (on a shared, busy machine), late/early counted.
    const char *timedBefore, *perFrameBefore, *countedBefore;
};

const Case cases[] = {
    {"walker B, trace", &lesson::Form1::Command8, false, false, "1.7-2.0x", "18-45", "1.98x"},
    {"walkers B and C, every overlay", &lesson::Form1::Command9, true, false, "1.20-1.22x", "8-11",
     "1.21-1.22x"},
    {"walkers B and C, every overlay, 10 000-segment drawing", &lesson::Form1::Command9, true, true,
     "1.06-1.10x", "6-8", "1.23x"},
};

const lesson::RunRow &rowOf(lesson::CommandButton lesson::Form1::*button)
{
    for (const lesson::RunRow &row : lesson::Runs())
        if (row.button == button)
            return row;
    return lesson::Runs().front();
}

// Seconds of each step t = 0..300: what the step changes and the repaint that shows it, in
// processor time of the window's thread, so that other work on a shared machine, which
// takes turns with it on the processor, does not count as the step's.
// `around` brackets the measured part of each step (for counting instructions instead).
using Bracket = std::function<void(int t, bool begin)>;

std::vector<double> lessonSteps(lesson::Form1 &f, const Case &c, const Bracket &around = {})
{
    bench::click(f.Command3); // "初期画面": markers home, overlays parked, as a run starts
    QApplication::processEvents();
    const lesson::RunRow &row = rowOf(c.button);
    std::vector<double> seconds;
    for (int t = 0; t <= lastStep; ++t) {
        if (around)
            around(t, true);
        const double t0 = bench::threadCpuSeconds();
        f.tenths = float(t);
        lesson::ShowStep(f, row, float(t));
        f.form.repaintNow();
        seconds.push_back(bench::threadCpuSeconds() - t0);
        if (around)
            around(t, false);
        QCoreApplication::processEvents();
    }
    return seconds;
}

// Early and late steps taking turns: step t measured from the state a run has at step t - 1
// (for t > 101 walker C first stands where its run left it at t = 100), so that whatever else
// the machine does falls on early and late steps alike. Seconds of processor time for the
// steps of t 0-49 and 251-300; 0 for the others.
std::vector<double> pairedSteps(lesson::Form1 &f, const Case &c)
{
    const lesson::RunRow &row = rowOf(c.button);
    auto show = [&](int t) {
        f.tenths = float(t);
        lesson::ShowStep(f, row, float(t));
        f.form.repaintNow();
    };
    std::vector<double> seconds(lastStep + 1, 0.0);
    for (int i = 0; i <= 49; ++i)
        for (int t : {i, 251 + i}) {
            if (t == 0)
                bench::click(f.Command3);
            if (t > 101)
                show(100);
            if (t > 0)
                show(t - 1);
            QCoreApplication::processEvents();
            const double t0 = bench::threadCpuSeconds();
            show(t);
            seconds[std::size_t(t)] = bench::threadCpuSeconds() - t0;
            QCoreApplication::processEvents();
        }
    return seconds;
}

std::vector<double> floorSteps(bench::MinimalWindow &w, const Bracket &around = {})
{
    w.step(0);
    w.paintNow();
    QApplication::processEvents();
    std::vector<double> seconds;
    for (int t = 0; t <= lastStep; ++t) {
        if (around)
            around(t, true);
        const double t0 = bench::threadCpuSeconds();
        w.step(t);
        w.paintNow();
        seconds.push_back(bench::threadCpuSeconds() - t0);
        if (around)
            around(t, false);
        QCoreApplication::processEvents();
    }
    return seconds;
}

const char *verdict(bool met)
{
    return met ? "met" : "NOT met";
}

// Rounds of every case and the floor in turn; the drawing, once made, stays for the rest.
int timeSteps(bench::LessonOnScreen &l, bench::MinimalWindow &floor, int rounds)
{
    lesson::Form1 &f = l.f;
    std::printf("step: one step's work and its repaint, %d rounds of 301 steps, each case beside the floor "
                "(medians)\n",
                rounds);
    std::printf("  %-56s %12s %12s %12s %14s   %s\n", "case", "late/early", "steps/frame", "worst step",
                "step/floor", "before: late/early, steps/frame");
    bool met = true;
    bool drawn = false;
    for (const Case &c : cases) {
        if (c.drawing && !drawn) {
            const int segments = bench::drawAnnotations(f);
            std::printf("  (drew %d segments on gamen)\n", segments);
            drawn = true;
        }
        bench::everyOverlay(f, c.everyOverlay);
        std::vector<double> toFloor, all, worst;
        std::vector<std::vector<double>> byStep(lastStep + 1);
        for (int r = 0; r < rounds; ++r) {
            const std::vector<double> steps = lessonSteps(f, c);
            const std::vector<double> floorOnes = floorSteps(floor);
            toFloor.push_back(bench::median(steps) / bench::median(floorOnes));
            all.insert(all.end(), steps.begin(), steps.end());
            worst.push_back(*std::max_element(steps.begin(), steps.end()));
            const std::vector<double> paired = pairedSteps(f, c);
            for (std::size_t t = 0; t < paired.size(); ++t)
                byStep[t].push_back(paired[t]);
        }
        // A step's cost: its median over the rounds; a part's: the mean of its steps.
        double earlyCost = 0, lateCost = 0;
        for (int t = 0; t <= lastStep; ++t) {
            if (early(t))
                earlyCost += bench::median(byStep[std::size_t(t)]);
            else if (late(t))
                lateCost += bench::median(byStep[std::size_t(t)]);
        }
        const double ratio = lateCost / earlyCost, perFrame = frame / bench::median(all);
        std::printf("  %-56s %11.2fx %12.0f %12.0f %13.2fx   %s, %s\n", c.name, ratio, perFrame,
                    frame / bench::median(worst), bench::median(toFloor), c.timedBefore, c.perFrameBefore);
        met = met && ratio <= 1.1 && (!c.everyOverlay || perFrame >= 60);
    }
    std::printf("  (processor time; late/early: steps t 251-300 against t 0-49, taking turns;\n"
                "   steps/frame: a whole run's steps, one after the other; worst step: the median round's\n"
                "   slowest, in steps a frame)\n");
    std::printf("  goals: late/early <= 1.10x in every case, steps/frame >= 60 with every overlay: %s\n",
                verdict(met));
    return met ? 0 : 1;
}

// Instructions of the steps early and late, counted by callgrind: exact, whatever else the
// machine is doing. Each part is dumped under its own name and read back from the dump files.
int countSteps(bench::LessonOnScreen &l, bench::MinimalWindow &floor, const QString &dir)
{
    if (!RUNNING_ON_VALGRIND) {
        std::fprintf(stderr, "step_bench --callgrind: run it under valgrind --tool=callgrind\n");
        return 2;
    }
    lesson::Form1 &f = l.f;
    auto bracket = [](const std::string &label) {
        return [label](int t, bool begin) {
            const bool first = t == 0 || t == 251, counted = early(t) || late(t);
            if (begin && first) {
                CALLGRIND_START_INSTRUMENTATION;
                CALLGRIND_ZERO_STATS;
            }
            if (counted)
                CALLGRIND_TOGGLE_COLLECT; // on at the begin, off at the end of the step
            if (!begin && (t == 49 || t == lastStep)) {
                const std::string name = label + (t == 49 ? " early" : " late");
                CALLGRIND_DUMP_STATS_AT(name.c_str());
                CALLGRIND_STOP_INSTRUMENTATION;
            }
        };
    };
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        if (c.drawing)
            bench::drawAnnotations(f);
        bench::everyOverlay(f, c.everyOverlay);
        labels.push_back("case" + std::to_string(i));
        lessonSteps(f, c, bracket(labels.back()));
    }
    floorSteps(floor, bracket("floor"));

    // Each dump file names what triggered it and closes with the instructions it holds.
    std::map<std::string, double> instructions;
    const QRegularExpression trigger(QStringLiteral("^desc: Trigger: Client Request: (.*)$"),
                                     QRegularExpression::MultilineOption);
    const QRegularExpression totals(QStringLiteral("^(?:totals|summary): (\\d+)"),
                                    QRegularExpression::MultilineOption);
    for (const QFileInfo &file : QDir(dir).entryInfoList(QDir::Files)) {
        QFile in(file.filePath());
        if (!in.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(in.readAll());
        const auto name = trigger.match(text), count = totals.match(text);
        if (name.hasMatch() && count.hasMatch())
            instructions[name.captured(1).toStdString()] = count.captured(1).toDouble();
    }
    auto perStep = [&](const std::string &name) {
        auto it = instructions.find(name);
        return it == instructions.end() ? 0.0 : it->second / 50;
    };
    const double floorEarly = perStep("floor early"), floorLate = perStep("floor late");
    std::printf("step, counted: instructions a step (callgrind), early t 0-49 and late t 251-300\n");
    std::printf("  %-56s %10s %10s %11s %12s   %s\n", "case", "early", "late", "late/early", "late/floor",
                "before");
    bool met = floorEarly > 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const double e = perStep(labels[i] + " early"), la = perStep(labels[i] + " late");
        const double ratio = e > 0 ? la / e : 0;
        std::printf("  %-56s %9.0fk %9.0fk %10.2fx %11.2fx   %s\n", cases[i].name, e / 1e3, la / 1e3, ratio,
                    floorLate > 0 ? la / floorLate : 0, cases[i].countedBefore);
        met = met && e > 0 && la > 0 && ratio <= 1.1;
    }
    std::printf("  %-56s %9.0fk %9.0fk %10.2fx\n", "floor: minimal window", floorEarly / 1e3, floorLate / 1e3,
                floorEarly > 0 ? floorLate / floorEarly : 0);
    std::printf("  goal: late/early <= 1.10x in every case: %s\n", verdict(met));
    return met ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool counting = argc > 2 && std::strcmp(argv[1], "--callgrind") == 0;
    const QString dir = counting ? QString::fromLocal8Bit(argv[2]) : QString();
    int qtArgc = 1;
    lesson::AnnounceDesktopName();
    widgets::qt::Application app(qtArgc, argv, lesson::WindowFont());

    // The floor is shown first, so that on an X server without a window manager the lesson's
    // window lies on top of it.
    bench::MinimalWindow floor;
    floor.move(0, 0);
    floor.show();
    bench::LessonOnScreen l;
    if (!QTest::qWaitForWindowExposed(&floor, 5000) || !l.exposed) {
        std::fprintf(stderr, "step_bench: a window never showed\n");
        return 2;
    }
    const int status = counting ? countSteps(l, floor, dir) : timeSteps(l, floor, 7);
    std::fflush(stdout);
    // Ends as the program ends, without taking the window down piece by piece.
    std::fflush(nullptr);
    std::_Exit(status);
}
