// A long classroom session on the real lesson window: a teacher and a curious pupil click
// every button and box, draw with every mouse button, type display speeds and texts and
// resize the window, between runs and inside the runs' waits, thousands of times, chosen by
// a seeded random generator. The lesson's promises are checked as the session goes: every
// reset puts the screen back, a run button returns when its run has ended, nesting stays
// bounded, no manual stop waits forever, and the memory does not grow.
//
// The clock is hand-moved and every choice comes from the generator, so a seed always
// replays the same session: a failure prints the seed, the action it failed at and the
// actions before it.
//
//   soak_test [--seed N]... [--actions N] [--leak-check]
// SOAK_SEED=N stands for --seed N. Several seeds run one after the other, each on a fresh
// window. The last session ends through "終了", as a lesson does, so the summary line comes
// before that click; --leak-check closes the windows the ordinary way instead and returns,
// so that LeakSanitizer sees what the sessions left allocated.

#include "tests/support/designnames.h"
#include "tests/support/lessonfixture.h"
#include "walk/runs.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <cstddef>
#include <malloc.h>
#if defined(__SANITIZE_ADDRESS__)
#    define LESSON_ASAN_HEAP 1
#elif defined(__has_feature)
#    if __has_feature(address_sanitizer)
#        define LESSON_ASAN_HEAP 1
#    endif
#endif
#if defined(LESSON_ASAN_HEAP)
// The sanitizer runtime's count of the bytes allocated and not yet freed (its allocator
// interface; the compiler here ships the runtime without that header).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <unistd.h>
#include <utility>
#include <vector>

using lesson::Form1;
using lessontest::LessonWindow;

namespace {

// AddressSanitizer holds freed memory in quarantine, so there the resident size tells nothing
// about growth; it is printed but not bounded.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool underAddressSanitizer = true;
#elif defined(__has_feature)
#    if __has_feature(address_sanitizer)
constexpr bool underAddressSanitizer = true;
#    else
constexpr bool underAddressSanitizer = false;
#    endif
#else
constexpr bool underAddressSanitizer = false;
#endif

constexpr std::uint64_t defaultSeed = 20240607;
// Per seed; two seeds per build make a CI run of some 40 000 actions, in about 4 s a seed
// here and 20 s in the sanitizer build.
constexpr long defaultActions = 20000;
constexpr long batchSize = 500;
// Growth of the resident memory allowed after the warm-up (the first three batches).
constexpr long rssGrowthLimitKiB = 4 * 1024;
// The heap in use may grow while the toolkit's caches fill (a glyph the first time it is drawn
// at a new position, say); once the first quarter of the session is over it must stay level.
// Its growth is the least-squares slope through the samples since, per action, told per
// minute of a lesson in which a teacher and a pupil act twice a second between them, far
// busier than any class: a leak of a few dozen bytes an action, which a real lesson would pile
// up over an hour, shows in both builds, also in the sanitizer build, where the resident size
// says nothing. The session's own minutes are printed too; they depend on the machine.
constexpr double actionsPerLessonMinute = 120;
constexpr double heapGrowthLimitKiBPerLessonMinute = 8;
// Waits in a row that change nothing (at one manual stop, or for one deadline) before the
// session counts as hung.
constexpr int stallLimit = 5000;
constexpr int windowWidth = 1024, windowHeight = 687;

// Draws from a seeded generator. The Mersenne twister's output is fixed by the standard,
// and the reductions are our own, so a seed replays the same session on any machine.
class Dice {
public:
    explicit Dice(std::uint64_t seed) : m_gen(seed) {}
    int below(int n) { return static_cast<int>(m_gen() % static_cast<std::uint64_t>(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(double p) { return static_cast<double>(m_gen() >> 11) * 0x1p-53 < p; }
    // An index into the weights, each as likely as its weight.
    template <class It>
    int weighted(It first, It last)
    {
        int total = 0;
        for (It it = first; it != last; ++it)
            total += *it;
        int r = below(total);
        int i = 0;
        for (It it = first; it != last; ++it, ++i) {
            if (r < *it)
                return i;
            r -= *it;
        }
        return i - 1;
    }
    int weighted(std::initializer_list<int> weights) { return weighted(weights.begin(), weights.end()); }

private:
    std::mt19937_64 m_gen;
};

// The resident memory now. Freed heap goes back to the system first: picture buffers of a
// large window, once freed, would otherwise stay resident in the allocator's arenas and hide
// (or fake) growth; memory still in use cannot be given back.
long residentKiB()
{
    malloc_trim(0);
    long size = 0, resident = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Bytes of heap in use now: what the program holds allocated, whatever the allocator keeps
// around it. Under AddressSanitizer its own allocator says (freed blocks in quarantine do not
// count), elsewhere the C library's.
std::size_t heapInUseBytes()
{
#if defined(LESSON_ASAN_HEAP)
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

// The most the process has held resident at any moment (the kernel's high-water mark).
long peakResidentKiB()
{
    long peak = 0;
    if (FILE *status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "VmHWM: %ld kB", &peak) == 1)
                break;
        std::fclose(status);
    }
    return peak;
}

// A digest of what the session left, printed per batch: two runs of one seed print the same.
class Digest {
public:
    void add(const void *data, std::size_t n)
    {
        const auto *p = static_cast<const unsigned char *>(data);
        for (std::size_t i = 0; i < n; ++i) {
            m_h ^= p[i];
            m_h *= 0x100000001b3ull;
        }
    }
    void add(float v) { add(&v, sizeof v); }
    void add(long v) { add(&v, sizeof v); }
    void add(const std::string &s) { add(s.data(), s.size()); }
    std::uint64_t value() const { return m_h; }

private:
    std::uint64_t m_h = 0xcbf29ce484222325ull;
};

// What a teacher or pupil may do next. Weights: between runs, during a step's wait, and at
// a manual stop (where answering the stop is decided before these).
enum class Act {
    Run,
    Next,
    Reset,
    RightClick,
    Switch,
    Graph,
    Pen,
    Cls,
    Mouse,
    Hover,
    LabelPress,
    Speed,
    Type,
    Focus,
    Resize,
    Burst
};
struct Odds {
    Act act;
    int between, step, stop;
};
// Inside a run, the actions that start the time over (a reset, a complete-graph box, a nested
// run) are rare, so runs still come to their ends and nesting stays shallow but for bursts.
constexpr std::array<Odds, 16> odds = {{
    {Act::Run, 120, 3, 6},
    {Act::Next, 20, 60, 0},
    {Act::Reset, 50, 3, 0},
    {Act::RightClick, 20, 2, 0},
    {Act::Switch, 150, 150, 150},
    {Act::Graph, 60, 3, 3},
    {Act::Pen, 100, 100, 100},
    {Act::Cls, 20, 20, 20},
    {Act::Mouse, 200, 250, 250},
    {Act::Hover, 50, 60, 60},
    {Act::LabelPress, 20, 20, 20},
    {Act::Speed, 120, 120, 120},
    {Act::Type, 50, 60, 60},
    {Act::Focus, 20, 20, 20},
    {Act::Resize, 40, 40, 40},
    {Act::Burst, 2, 0, 0},
}};
// Chance that a step's wait carries an action, and that an action at a manual stop answers it.
constexpr double actInStep = 0.25;
constexpr double answerAtStop = 0.5;

enum class Where { Between, Step, Stop };

// The eight run buttons as the lesson plans them: the soak's own account, so that a wrong row
// in the program's run table shows. The order is the generator's: a seed picks by index.
struct RunButton {
    const char *name, *shown;
    float lastTenth; // the last step: 10 or 30 minutes
    // Who walks, as elements of Shape1 and Check7: whose markers the run moves, and whose
    // complete graphs it shows at its end with Check5 on.
    const char *walkers;
};
constexpr std::array<RunButton, 8> runButtons = {{
    {"Command1", "Command1 (自動 Ａさん)", 100, "0"},
    {"Command8", "Command8 (自動 Ｂさん)", 300, "1"},
    {"Command2", "Command2 (自動 Ａ・Ｂ)", 300, "01"},
    {"Command9", "Command9 (自動 Ｂ・Ｃ)", 300, "12"},
    {"Command4", "Command4 (手動 Ａさん)", 100, "0"},
    {"Command10", "Command10 (手動 Ｂさん)", 300, "1"},
    {"Command5", "Command5 (手動 Ａ・Ｂ)", 300, "01"},
    {"Command11", "Command11 (手動 Ｂ・Ｃ)", 300, "12"},
}};

const RunButton &runButtonNamed(std::string_view name)
{
    for (const RunButton &b : runButtons)
        if (name == b.name)
            return b;
    std::abort();
}

// The twelve pens by element of Option1, as the lesson lists them: the palette index kept in
// penColor, the colour that shows, gamen's pen width, and the eraser circle's width (0: none).
struct PenRow {
    std::int16_t palette;
    QRgb colour;
    std::int16_t width;
    float circle;
};
constexpr std::array<PenRow, 12> penTable = {{
    {12, 0xFF0000, 3, 0},   // thin red
    {14, 0xFFFF00, 3, 0},   // thin yellow
    {9, 0x0000FF, 3, 0},    // thin blue
    {15, 0xFFFFFF, 15, 15}, // thin eraser
    {12, 0xFF0000, 6, 0},   // bold red
    {14, 0xFFFF00, 6, 0},   // bold yellow
    {9, 0x0000FF, 6, 0},    // bold blue
    {15, 0xFFFFFF, 25, 25}, // bold eraser
    {10, 0x00FF00, 3, 0},   // thin green
    {13, 0xFF00FF, 3, 0},   // thin purple
    {10, 0x00FF00, 6, 0},   // bold green
    {13, 0xFF00FF, 6, 0},   // bold purple
}};

// Display speeds a class might see typed: the list values most, small numbers, and the odd
// things pupils type. Kept mostly small, although the clock is virtual.
const std::vector<std::vector<const char *>> speedGroups = {
    {"0", "5", "10", "20", "50"},
    {"1", "2", "3", "4", "7", "8"},
    {"0.5", "2.5", "12.5", "13.5", "1.49", "-0.5"},
    {"-1", "-20", "-999"},
    {"1e300", "-1e300", "1e999999", "2147483647", "2147483648", "-2147483649", "9e18"},
    {""},
    {"abc", "5abc", " 7", "1e", "0x10", "--5", "+3", ".5e1", "1E2", "e5", "   ", "5 5"},
    {"２０", "５", "🙂", "20🙂", "二十", "ｆａｓｔ", "\u00a05", "١٢"},
};
constexpr std::array<int, 8> speedGroupWeights = {45, 20, 7, 6, 4, 4, 8, 6};
const std::vector<const char *> texts = {"",       "abc",      "0.0",    " 5.7", "Text1",
                                         "ＡＢＣ", "🙂🙂", "あいう", "-",    "  "};

// A home position of an overlay line (its legend swatch).
struct Home {
    const char *name;
    widgets::Line *line;
    float x1, x2, y;
};

struct Totals {
    long actions = 0;
    int seeds = 0;
    long checks = 0;
    long peakRss = 0;
};

class Soak {
public:
    Soak(std::uint64_t seed, long target, Totals &totals)
        : m_seed(seed), m_dice(seed), m_target(target), m_totals(totals), f(w.f)
    {
        m_homes = {
            {"Line3(0)", &f.Line3[0], 144, 168, 304},   {"Line4(0)", &f.Line4[0], 184, 208, 304},
            {"Line14(0)", &f.Line14[0], 224, 248, 304}, {"Line3(1)", &f.Line3[1], 528, 552, 328},
            {"Line4(1)", &f.Line4[1], 528, 552, 344},   {"Line14(1)", &f.Line14[1], 528, 552, 360},
            {"Line5", &f.Line5, 528, 552, 376},         {"Line6", &f.Line6, 528, 552, 392},
            {"Line9", &f.Line9, 488, 512, 328},         {"Line10", &f.Line10, 488, 512, 344},
            {"Line13", &f.Line13, 488, 512, 360},
        };
        m_gamenLabels = {&f.Label3,     &f.Label4[1], &f.Label4[2], &f.Label13[0], &f.Label13[1],
                         &f.Label13[2], &f.Label14,   &f.Label15,   &f.Label17};
        for (std::int16_t i = 0; i < 7; ++i)
            m_gamenLabels.push_back(&f.Label16[i]);
        w.clock.onIdle = [this](std::optional<widgets::Tick> deadline) { idle(deadline); };
    }

    // The whole session of this seed, ending between runs with nothing held.
    void run()
    {
        std::printf("soak: seed %llu, %ld actions (replay: %s)\n", static_cast<unsigned long long>(m_seed),
                    m_target, replay().c_str());
        std::fflush(stdout);
        // The largest window comes first, so the warm-up holds the biggest picture buffers.
        resize(1600, 1200, "warm-up");
        w.render();
        while (m_actions < m_target) {
            if (!m_burstDone && m_actions >= m_target / 4)
                burst();
            else
                act(Where::Between);
            expectBetweenRuns();
            if (m_actions >= m_nextBatch)
                endBatch();
        }
        while (m_held)
            releaseOne();
        endBatch();
        expectLevelHeap();
        expect(m_maxDepth == lesson::maxRunDepth, "the session nested runs up to the bound at least once");
        std::printf(
            "soak: seed %llu: %ld actions (%ld between runs, %ld in steps, %ld at manual stops), %ld runs "
            "started (%ld undisturbed), %ld waits, max depth %d\n",
            static_cast<unsigned long long>(m_seed), m_actions, m_actionsWhere[0], m_actionsWhere[1],
            m_actionsWhere[2], m_runsStarted, m_runsUndisturbed, m_waits, m_maxDepth);
        m_totals.actions += m_actions;
        m_totals.checks += m_checks;
        ++m_totals.seeds;
    }

    // Ends the lesson with "終了", between runs or at the first wait of a manual run. The
    // summary is printed first: nothing follows the click.
    [[noreturn]] void quit(const std::string &summary)
    {
        m_summary = summary;
        if (m_dice.chance(0.5)) {
            std::printf("soak: ending with \"終了\" between runs\n");
            printSummary();
            record("click 終了 (between runs)");
            w.click(f.end);
        } else {
            m_quitAtWait = true;
            typeInto(f.Combo1, QStringLiteral("5"), "Combo1");
            record("click Command4 (manual run, to quit inside it)");
            m_runs.push_back(&runButtonNamed("Command4"));
            w.click(f.Command4);
        }
        fail("the program went on after \"終了\"");
    }

private:
    // ---- failure reports ----

    void record(std::string what)
    {
        ++m_actions;
        ++m_actionsWhere[f.runDepth == 0 ? 0 : m_atStop ? 2 : 1];
        char where[64];
        if (f.runDepth == 0)
            std::snprintf(where, sizeof where, "between runs");
        else
            std::snprintf(where, sizeof where, "%s t=%g depth %d", m_atStop ? "stop" : "step",
                          double(f.tenths), f.runDepth);
        m_log[static_cast<std::size_t>(m_actions % m_log.size())] =
            "#" + std::to_string(m_actions) + " [" + where + "] " + std::move(what);
    }

    // The command that plays this session again, choice for choice.
    std::string replay() const
    {
        return "soak_test --seed " + std::to_string(m_seed) + " --actions " + std::to_string(m_target);
    }

    [[noreturn]] void fail(const std::string &what)
    {
        std::printf(
            "soak FAILED: %s\n  seed %llu, at action #%ld (run depth %d, tenths %g, timeText \"%s\")\n",
            what.c_str(), static_cast<unsigned long long>(m_seed), m_actions, f.runDepth, double(f.tenths),
            f.timeText.c_str());
        std::printf("  the last actions:\n");
        const long first = std::max(1L, m_actions - static_cast<long>(m_log.size()) + 1);
        for (long i = first; i <= m_actions; ++i)
            std::printf("    %s\n", m_log[static_cast<std::size_t>(i % m_log.size())].c_str());
        std::printf("  replay: %s\n", replay().c_str());
        std::fflush(stdout);
        std::_Exit(1);
    }

    void expect(bool ok, const char *what)
    {
        if (!ok)
            fail(what);
    }
    void expectEqual(float got, float want, const char *what)
    {
        if (got != want)
            fail(std::string(what) + ": " + std::to_string(got) + " instead of " + std::to_string(want));
    }

    // ---- what the lesson promises ----

    void expectParked(const Home &h)
    {
        const widgets::Line &l = *h.line;
        if (l.X1() != h.x1 || l.X2() != h.x2 || l.Y1() != h.y || l.Y2() != h.y)
            fail(std::string(h.name) + " is not at its home position: (" + std::to_string(l.X1()) + ", " +
                 std::to_string(l.Y1()) + ") to (" + std::to_string(l.X2()) + ", " + std::to_string(l.Y2()) +
                 ")");
    }

    // Right after "初期画面" or a right click on gamen, anywhere in the session.
    void expectInitialScreen()
    {
        ++m_checks;
        expect(f.Text1.Text() == "0.0", "the reset shows 0.0 in Text1");
        expect(f.timeText == "0.0" && f.tenths == 0, "the reset sets the time to 0");
        expect(f.nextFlag == 1, "the reset raises nextFlag");
        expect(!f.Command6.Enabled(), "the reset disables \"次\"");
        for (std::int16_t i = 0; i < 3; ++i) {
            expect(f.Check7[i].Value() == 0, "the reset clears the complete-graph boxes");
            expectEqual(f.Shape1[i].Top(), 368, "a marker after the reset");
        }
        for (const Home &h : m_homes)
            expectParked(h);
        expect(f.Text2.Left() == 496 && f.Text2.Top() == 240, "the reset parks the time tag");
        expect(f.Text3.Left() == 496 && f.Text3.Top() == 280, "the reset parks the difference tag");
        expect(f.Option1[0].Value() && f.penColor == 12, "the reset chooses the thin red pen");
        expect(!f.Shape3.isVisible(), "the reset hides the eraser cursor");
    }

    // The switch-off rule: an overlay whose box is clear stands at home; the pen state
    // matches the chosen pen. True whenever no handler is half way.
    void expectSwitchesAndPen()
    {
        ++m_checks;
        if (f.Check1.Value() == 0)
            for (int i = 0; i < 6; ++i)
                expectParked(m_homes[static_cast<std::size_t>(i)]);
        if (f.Check2.Value() == 0)
            expectParked(m_homes[6]);
        if (f.Check3.Value() == 0)
            expectParked(m_homes[7]);
        if (f.Check4.Value() == 0)
            expect(f.Text2.Left() == 496 && f.Text2.Top() == 240,
                   "the time tag is parked while Check4 is clear");
        if (f.Check6.Value() == 0)
            expect(f.Text3.Left() == 496 && f.Text3.Top() == 280,
                   "the difference tag is parked while Check6 is clear");
        int chosen = -1, count = 0;
        for (std::int16_t i = 0; i < 12; ++i)
            if (f.Option1[i].Value()) {
                chosen = i;
                ++count;
            }
        expect(count == 1, "exactly one pen is chosen");
        if (count != 1)
            return;
        const PenRow &pen = penTable[static_cast<std::size_t>(chosen)];
        expect(f.penColor == pen.palette, "penColor is the chosen pen's colour");
        expect(f.gamen.DrawWidth() == pen.width || (chosen == 0 && !m_penClicked && f.gamen.DrawWidth() == 2),
               "gamen's pen width is the chosen pen's");
        expect(f.Shape3.isVisible() == (pen.circle > 0), "the eraser cursor shows only for an eraser");
    }

    // The pen of the selected Option1 element (the thin red one if, against every check, none
    // or several were selected).
    const PenRow &chosenPen() const
    {
        for (std::int16_t i = 0; i < 12; ++i)
            if (f.Option1[i].Value())
                return penTable[static_cast<std::size_t>(i)];
        return penTable[0];
    }

    void expectBetweenRuns()
    {
        ++m_checks;
        expect(f.runDepth == 0, "no run is active between runs");
        expect(!f.Command6.Enabled(), "\"次\" is disabled between runs");
        expect(w.clock.stalls == 0, "the clock saw no stall");
        expectSwitchesAndPen();
    }

    void expectDrawingClear(const char *what)
    {
        const QImage &img = widgets::qt::drawingOf(f.gamen);
        const QRgb white = qRgb(0xFF, 0xFF, 0xFF);
        for (int y = 0; y < img.height(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(img.constScanLine(y));
            for (int x = 0; x < img.width(); ++x)
                if (row[x] != white)
                    fail(std::string(what) + " left a stroke at gamen (" + std::to_string(x) + ", " +
                         std::to_string(y) + ")");
        }
    }

    // The legend swatches and the markers as the screen shows them after a reset, whatever
    // was drawn beneath them; and the drawing shows through where nothing covers it.
    void expectInitialScreenShown()
    {
        ++m_checks;
        const QImage shot = w.render();
        struct Probe {
            const char *what;
            int x, y;
            QRgb colour;
        };
        static const Probe probes[] = {
            {"walker A's trace swatch", 450 + 500, 10 + 328, 0xFF00FF},
            {"walker B's trace swatch", 450 + 500, 10 + 344, 0xFF8000},
            {"walker C's trace swatch", 450 + 500, 10 + 360, 0x00FF00},
            {"walker A's guide swatch in gamen", 450 + 540, 10 + 328, 0xC000C0},
            {"walker B's guide swatch in gamen", 450 + 540, 10 + 344, 0xC04000},
            {"walker C's guide swatch in gamen", 450 + 540, 10 + 360, 0x008000},
            {"the difference swatch", 450 + 540, 10 + 376, 0x0000FF},
            {"the time cursor swatch", 450 + 540, 10 + 392, 0x808080},
            {"walker A's guide swatch on the road", 156, 304, 0xC000C0},
            {"walker B's guide swatch on the road", 196, 304, 0xC04000},
            {"walker C's guide swatch on the road", 236, 304, 0x008000},
            {"walker A's marker on the start line", 295, 384, 0xFF80FF},
            {"walker B's marker on the start line", 353, 384, 0xFFC080},
            {"walker C's marker on the start line", 415, 384, 0x00FF00},
        };
        for (const Probe &p : probes)
            if ((shot.pixel(p.x, p.y) & 0xFFFFFF) != p.colour)
                fail(std::string("the screen does not show ") + p.what);
        const QImage &drawing = widgets::qt::drawingOf(f.gamen);
        for (int y = 380; y < 412; y += 7)
            for (int x = 85; x < 126; x += 8)
                if ((shot.pixel(450 + x, 10 + y) & 0xFFFFFF) != (drawing.pixel(x, y) & 0xFFFFFF))
                    fail("the screen does not show the drawing at gamen (" + std::to_string(x) + ", " +
                         std::to_string(y) + ")");
    }

    // ---- waits ----

    void idle(std::optional<widgets::Tick> deadline)
    {
        ++m_checks;
        ++m_waits;
        if (f.runDepth < 1 || f.runDepth > lesson::maxRunDepth)
            fail("a wait at run depth " + std::to_string(f.runDepth));
        m_maxDepth = std::max(m_maxDepth, f.runDepth);
        if (!deadline) {
            if (m_stopAt && *m_stopAt == f.tenths) {
                if (++m_waitsAtStop > stallLimit)
                    fail("a manual stop waits for ever: nothing the session does ends it");
            } else {
                m_stopAt = f.tenths;
                m_waitsAtStop = 1;
            }
            m_sameDeadline = 0;
        } else {
            m_stopAt.reset();
            if (m_waitDeadline && *m_waitDeadline == *deadline) {
                if (++m_sameDeadline > stallLimit)
                    fail("a wait never reaches its end");
            } else {
                m_waitDeadline = deadline;
                m_sameDeadline = 1;
            }
        }
        if (deadline)
            expectStepMovesItsWalkers();
        const bool outerAtStop = m_atStop;
        m_atStop = !deadline;
        actInWait(deadline.has_value());
        m_atStop = outerAtStop;
    }

    // From one step of a run to the next, with nothing done in between, exactly the markers
    // of the run's walkers move: walker B's all the way, walker A's and C's up to t = 100.
    void expectStepMovesItsWalkers()
    {
        if (m_runs.size() != static_cast<std::size_t>(f.runDepth))
            fail("the session lost count of the runs in progress");
        const RunButton *run = m_runs.back();
        const StepSeen now{
            run, f.runDepth, f.tenths, m_actions, {f.Shape1[0].Top(), f.Shape1[1].Top(), f.Shape1[2].Top()}};
        const StepSeen before = std::exchange(m_lastStep, now);
        if (before.run != run || before.depth != now.depth || before.actions != now.actions ||
            now.tenths != before.tenths + 1)
            return;
        ++m_checks;
        for (std::int16_t i = 0; i < 3; ++i) {
            const bool walking = std::strchr(run->walkers, '0' + i) && (i == 1 || now.tenths <= 100);
            if ((now.tops[i] != before.tops[i]) != walking)
                fail(std::string(run->shown) + " at t=" + std::to_string(int(now.tenths)) + ": walker " +
                     char('A' + i) + (walking ? " stood still" : " moved"));
        }
    }

    void actInWait(bool inStep)
    {
        if (m_quitAtWait) {
            m_quitAtWait = false;
            std::printf("soak: ending with \"終了\" in a wait of a manual run\n");
            printSummary();
            record("click 終了 (inside a run)");
            w.click(f.end);
            fail("the program went on after \"終了\" inside a run");
        }
        if (m_burstLeft > 0) {
            --m_burstLeft;
            clickRun();
            return;
        }
        if (!m_burstDone && m_actions >= m_target / 4 && m_actions < m_target) {
            burst();
            return;
        }
        if (m_actions >= m_target) {
            // The session is over: let the runs come to their ends.
            if (m_held)
                releaseOne();
            else if (!inStep)
                f.Command6.Enabled() ? clickNext() : clickReset();
            return;
        }
        if (inStep) {
            if (m_dice.chance(actInStep))
                act(Where::Step);
            return;
        }
        if (m_held) {
            m_dice.chance(0.5) ? releaseOne() : act(Where::Stop);
            return;
        }
        if (m_dice.chance(answerAtStop)) {
            switch (m_dice.weighted({85, 6, 6, 3})) {
            case 0:
                clickNext();
                break;
            case 1:
                clickReset();
                break;
            case 2:
                rightClick();
                break;
            default:
                clickRun(true);
                break;
            }
            return;
        }
        act(Where::Stop);
    }

    // ---- actions ----

    void act(Where where)
    {
        if (m_held) {
            // The mouse is held on gamen: it can only move, chord or let go; the keyboard works.
            switch (m_dice.weighted({60, 25, 5, 5, 5})) {
            case 0:
                moveHeld();
                break;
            case 1:
                releaseOne();
                break;
            case 2:
                chord();
                break;
            case 3:
                typeSpeed();
                break;
            default:
                typeText();
                break;
            }
            return;
        }
        std::array<int, odds.size()> weights;
        for (std::size_t i = 0; i < odds.size(); ++i)
            weights[i] = where == Where::Between ? odds[i].between
                         : where == Where::Step  ? odds[i].step
                                                 : odds[i].stop;
        switch (odds[static_cast<std::size_t>(m_dice.weighted(weights.begin(), weights.end()))].act) {
        case Act::Run:
            clickRun();
            break;
        case Act::Next:
            clickNext();
            break;
        case Act::Reset:
            clickReset();
            break;
        case Act::RightClick:
            rightClick();
            break;
        case Act::Switch:
            clickSwitch();
            break;
        case Act::Graph:
            clickGraph();
            break;
        case Act::Pen:
            clickPen();
            break;
        case Act::Cls:
            clickCls();
            break;
        case Act::Mouse:
            press();
            break;
        case Act::Hover:
            hover();
            break;
        case Act::LabelPress:
            pressOnLabel();
            break;
        case Act::Speed:
            typeSpeed();
            break;
        case Act::Type:
            typeText();
            break;
        case Act::Focus:
            clickTextBox();
            break;
        case Act::Resize:
            resizeAtRandom();
            break;
        case Act::Burst:
            burst();
            break;
        }
    }

    // Whether the middle of a control shows in the window as it is now sized: a teacher can
    // only click what the window shows, and would enlarge it first.
    bool reachable(widgets::WindowedControl &c)
    {
        const QWidget *widget = widgets::qt::widgetOf(c);
        const QPoint at = widget->mapTo(widgets::qt::windowOf(f.form), widget->rect().center());
        return at.x() >= 0 && at.y() >= 0 && at.x() < m_width && at.y() < m_height;
    }

    bool click(widgets::WindowedControl &c, const std::string &what)
    {
        if (!reachable(c)) {
            resize(windowWidth, windowHeight, "to reach " + what);
            return false;
        }
        record("click " + what);
        w.click(c);
        return true;
    }

    void clickRun(bool automaticOnly = false)
    {
        const int k = automaticOnly ? m_dice.below(4) : m_dice.below(8);
        const RunButton &run = runButtons[static_cast<std::size_t>(k)];
        const int depth = f.runDepth;
        const float tenthsBefore = f.tenths;
        const std::string shownBefore = f.Text1.Text();
        if (depth < lesson::maxRunDepth)
            ++m_runsStarted;
        // This run counts as a change of the complete graphs for the runs around it; whether
        // any other came inside it tells below.
        const long graphChangesBefore = ++m_graphChanges;
        if (depth < lesson::maxRunDepth)
            m_runs.push_back(&run);
        const bool clicked = click(lessontest::commandButton(f, run.name), run.shown);
        if (depth < lesson::maxRunDepth)
            m_runs.pop_back();
        if (!clicked) {
            if (depth < lesson::maxRunDepth)
                --m_runsStarted;
            return;
        }
        ++m_checks;
        expect(f.runDepth == depth, "a run button's click returns when its run has ended");
        if (depth >= lesson::maxRunDepth) {
            expect(f.tenths == tenthsBefore && f.Text1.Text() == shownBefore,
                   "a run started beyond the nesting bound does nothing");
            return;
        }
        // No event is handled between a run's last wait and its return, so what it left shows.
        expect(!f.Command6.Enabled(), "\"次\" is disabled when a run has ended");
        // (Whether the complete-graph handler ran at the end depends on the boxes the class
        // checked during the last steps; what always holds is that the run's boxes are checked.)
        const bool trace = f.Check5.Value() == 1;
        auto walks = [&](std::int16_t i) { return std::strchr(run.walkers, '0' + i) != nullptr; };
        if (trace) {
            for (std::int16_t i = 0; i < 3; ++i)
                if (walks(i))
                    expect(f.Check7[i].Value() == 1, "a run ending with Check5 on checks its walkers' boxes");
        } else {
            expect(f.tenths > run.lastTenth,
                   "a run ending with Check5 off leaves the time past its last step");
        }
        // With no complete-graph box clicked and no run started inside it, the run alone
        // decides: only its walkers' markers have moved, to their ends, only their boxes are
        // checked, and with Check5 off the time is one past the last step.
        if (m_graphChanges != graphChangesBefore)
            return;
        ++m_runsUndisturbed;
        constexpr float arrivedTop[3] = {40, 40, 614};
        for (std::int16_t i = 0; i < 3; ++i) {
            expect(f.Check7[i].Value() == (trace && walks(i) ? 1 : 0),
                   "a run's end checks the complete-graph boxes of its walkers and no others");
            expectEqual(f.Shape1[i].Top(), walks(i) ? arrivedTop[i] : 368,
                        "a marker after an undisturbed run");
        }
        if (!trace)
            expectEqual(f.tenths, run.lastTenth + 1, "the time after a run with Check5 off");
    }

    void clickNext()
    {
        const bool enabled = f.Command6.Enabled();
        const std::int16_t before = f.nextFlag;
        if (!click(f.Command6, enabled ? "Command6 (次)" : "Command6 (次, disabled)"))
            return;
        ++m_checks;
        expect(f.nextFlag == (enabled ? 1 : before), "\"次\" raises nextFlag when it is enabled, only then");
    }

    // What the reset leaves alone: the switches, the speed, the tags' texts, the drawing.
    struct Kept {
        std::array<std::int16_t, 6> switches;
        std::string speed, timeTag, differenceTag;
        qint64 drawing;
    };
    Kept kept()
    {
        return {{f.Check1.Value(), f.Check2.Value(), f.Check3.Value(), f.Check4.Value(), f.Check5.Value(),
                 f.Check6.Value()},
                f.Combo1.Text(),
                f.Text2.Text(),
                f.Text3.Text(),
                widgets::qt::drawingOf(f.gamen).cacheKey()};
    }
    void expectKept(const Kept &before, bool drawingKept)
    {
        const Kept now = kept();
        expect(now.switches == before.switches, "the reset leaves the overlay switches as they were");
        expect(now.speed == before.speed, "the reset leaves the display speed as it was");
        expect(now.timeTag == before.timeTag && now.differenceTag == before.differenceTag,
               "the reset moves the tags home with the texts they showed");
        if (drawingKept)
            expect(now.drawing == before.drawing, "\"初期画面\" leaves the drawing alone");
    }

    void clickReset()
    {
        const Kept before = kept();
        if (!click(f.Command3, "Command3 (初期画面)"))
            return;
        expectInitialScreen();
        expectKept(before, true);
    }

    void clickSwitch()
    {
        CheckBox *boxes[] = {&f.Check1, &f.Check2, &f.Check3, &f.Check4, &f.Check5, &f.Check6};
        const int n = m_dice.below(6);
        CheckBox &box = *boxes[n];
        const std::int16_t before = box.Value();
        if (!click(box, "Check" + std::to_string(n + 1)))
            return;
        ++m_checks;
        expect(box.Value() == 1 - before, "a click toggles an overlay switch");
        if (box.Value() == 0) {
            expectSwitchesAndPen();
            if (n == 3)
                expect(f.Text2.Text() == "0.0", "switching the time tag off shows 0.0 in it");
            if (n == 5)
                expect(f.Text3.Text() == "0000", "switching the difference tag off shows 0000 in it");
        } else if (n == 2) {
            const float x = f.tenths + 80;
            expect(f.Line6.X1() == x && f.Line6.X2() == x && f.Line6.Y1() == 6 && f.Line6.Y2() == 662,
                   "the time cursor stands at the current time when switched on");
        } else if (n == 3) {
            expect(f.Text2.Text() == f.timeText && f.Text2.Top() == 378 && f.Text2.Left() == f.tenths + 50,
                   "the time tag shows the current time under the axis when switched on");
        }
    }

    void expectCompleteGraphs()
    {
        struct Complete {
            widgets::Line *trace;
            float x, y, top;
            std::size_t home;
        };
        const Complete complete[] = {
            {&f.Line9, 180, 47, 40, 8}, {&f.Line10, 380, 47, 40, 9}, {&f.Line13, 180, 621, 614, 10}};
        for (std::int16_t i = 0; i < 3; ++i) {
            const Complete &c = complete[i];
            if (f.Check7[i].Value() == 1) {
                expect(c.trace->X1() == 80 && c.trace->Y1() == 375 && c.trace->X2() == c.x &&
                           c.trace->Y2() == c.y,
                       "a checked box shows its walker's complete graph");
                expectEqual(f.Shape1[i].Top(), c.top, "a marker of a complete graph");
            } else {
                expectParked(m_homes[c.home]);
                expectEqual(f.Shape1[i].Top(), 368, "a marker whose complete-graph box is clear");
            }
        }
    }

    void clickGraph()
    {
        const auto i = static_cast<std::int16_t>(m_dice.below(3));
        const std::int16_t before = f.Check7[i].Value();
        if (!click(f.Check7[i], "Check7(" + std::to_string(i) + ")"))
            return;
        ++m_graphChanges;
        ++m_checks;
        expect(f.Check7[i].Value() == 1 - before, "a click toggles a complete-graph box");
        expectCompleteGraphs();
        bool anyClear = false;
        for (std::int16_t k = 0; k < 3; ++k)
            anyClear |= f.Check7[k].Value() == 0;
        if (anyClear)
            expect(f.tenths == 0 && f.timeText == "0.0", "a clear complete-graph box sets the time to 0");
    }

    void clickPen()
    {
        const auto i = static_cast<std::int16_t>(m_dice.below(12));
        if (!click(f.Option1[i], "Option1(" + std::to_string(i) + ")"))
            return;
        m_penClicked = true;
        ++m_checks;
        const PenRow &pen = penTable[static_cast<std::size_t>(i)];
        expect(f.Option1[i].Value(), "a click chooses the pen");
        expect(f.penColor == pen.palette && f.gamen.DrawWidth() == pen.width,
               "the pen's colour and width hold");
        expect(f.Shape3.isVisible() == (pen.circle > 0), "only an eraser shows the cursor circle");
        if (pen.circle > 0)
            expect(f.Shape3.Width() == pen.circle, "the eraser circle is as wide as its stroke");
        expectSwitchesAndPen();
    }

    void clickCls()
    {
        if (!click(f.Command7, "Command7 (CLS)"))
            return;
        ++m_checks;
        expectDrawingClear("\"CLS\"");
    }

    void clickTextBox()
    {
        TextBox *boxes[] = {&f.Text1, &f.Text2, &f.Text3};
        const int n = m_dice.below(3);
        click(*boxes[n], "Text" + std::to_string(n + 1));
    }

    // ---- the mouse on gamen ----

    bool overLabel(QPoint p) const
    {
        for (const widgets::Label *l : m_gamenLabels)
            if (p.x() >= l->Left() && p.x() <= l->Left() + l->Width() && p.y() >= l->Top() &&
                p.y() <= l->Top() + l->Height())
                return true;
        return false;
    }

    // A point of gamen's client area that the window shows and no windowed control covers,
    // over a label or not as asked.
    std::optional<QPoint> gamenPoint(bool onLabel)
    {
        for (int tries = 0; tries < 64; ++tries) {
            QPoint p(m_dice.between(0, 564), m_dice.between(0, 668));
            if (onLabel) {
                const widgets::Label *l =
                    m_gamenLabels[static_cast<std::size_t>(m_dice.below(int(m_gamenLabels.size())))];
                p = QPoint(int(l->Left() + l->Width() / 2), int(l->Top() + l->Height() / 2));
            }
            if (p.x() + 450 >= m_width || p.y() + 10 >= m_height)
                continue;
            if (widgets::qt::surfaceOf(f.gamen)->childAt(p) != nullptr)
                continue;
            if (overLabel(p) == onLabel)
                return p;
        }
        resize(windowWidth, windowHeight, "to reach gamen");
        return std::nullopt;
    }

    static const char *buttonName(Qt::MouseButton b)
    {
        return b == Qt::LeftButton ? "left" : b == Qt::RightButton ? "right" : "middle";
    }

    void pressAt(Qt::MouseButton button, QPoint p)
    {
        const bool first = m_held == Qt::NoButton;
        if (first)
            m_heldByLabel = overLabel(p);
        const auto penBefore = f.penDown;
        const auto xBefore = f.lastX, yBefore = f.lastY;
        const Kept before = kept();
        record(std::string("press ") + buttonName(button) + " on gamen at (" + std::to_string(p.x()) + ", " +
               std::to_string(p.y()) + ")" + (m_heldByLabel ? " over a label" : ""));
        m_held |= button;
        m_pointer = p;
        w.press(button, p);
        ++m_checks;
        if (m_heldByLabel) {
            expect(f.penDown == penBefore && f.lastX == xBefore && f.lastY == yBefore,
                   "a press that a label holds reaches no handler of gamen");
            return;
        }
        expect(f.lastX == float(p.x()) && f.lastY == float(p.y()), "a press sets the last point");
        if (button == Qt::LeftButton)
            expect(f.penDown == 1, "a left press puts the pen down");
        else if (button == Qt::MiddleButton)
            expect(f.penDown == penBefore, "a middle press leaves the pen as it was");
        else {
            expect(f.penDown == penBefore, "a right press leaves the pen as it was");
            expectDrawingClear("a right click");
            expectInitialScreen();
            expectKept(before, false);
        }
    }

    void press()
    {
        const auto p = gamenPoint(false);
        if (!p)
            return;
        const int b = m_dice.weighted({80, 12, 8});
        pressAt(b == 0 ? Qt::LeftButton : b == 1 ? Qt::MiddleButton : Qt::RightButton, *p);
    }

    void pressOnLabel()
    {
        if (const auto p = gamenPoint(true))
            pressAt(m_dice.chance(0.8) ? Qt::LeftButton : Qt::MiddleButton, *p);
    }

    void rightClick()
    {
        if (const auto p = gamenPoint(false)) {
            pressAt(Qt::RightButton, *p);
            releaseButton(Qt::RightButton);
        }
    }

    void chord()
    {
        std::vector<Qt::MouseButton> free;
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (!(m_held & b))
                free.push_back(b);
        if (free.empty())
            return moveHeld();
        pressAt(free[static_cast<std::size_t>(m_dice.below(int(free.size())))], m_pointer);
    }

    void releaseButton(Qt::MouseButton button)
    {
        record(std::string("release ") + buttonName(button) + " at (" + std::to_string(m_pointer.x()) + ", " +
               std::to_string(m_pointer.y()) + ")");
        const auto penBefore = f.penDown;
        m_held &= ~Qt::MouseButtons(button);
        w.release(button, m_pointer);
        ++m_checks;
        if (m_heldByLabel)
            expect(f.penDown == penBefore, "a release that a label holds reaches no handler of gamen");
        else
            expect(f.penDown == 0, "any release lifts the pen");
        if (m_held == Qt::NoButton)
            m_heldByLabel = false;
    }

    void releaseOne()
    {
        std::vector<Qt::MouseButton> held;
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
            if (m_held & b)
                held.push_back(b);
        releaseButton(held[static_cast<std::size_t>(m_dice.below(int(held.size())))]);
    }

    // A move of the mouse with buttons held: gamen keeps it wherever it goes, beyond its edges
    // and the window's, even to coordinates no screen has.
    void moveHeld()
    {
        QPoint to;
        switch (m_dice.weighted({5, 50, 20, 18, 7})) {
        case 0: // a hand at rest still reports moves, to the same pixel
            to = m_pointer;
            break;
        case 1:
            to = m_pointer + QPoint(m_dice.between(-40, 40), m_dice.between(-40, 40));
            break;
        case 2:
            to = QPoint(m_dice.between(0, 564), m_dice.between(0, 668));
            break;
        case 3:
            to = QPoint(m_dice.between(-3000, 4000), m_dice.between(-3000, 4000));
            break;
        default: {
            auto far = [this] {
                const int v = m_dice.between(10000, 3000000);
                return m_dice.chance(0.5) ? -v : v;
            };
            to = QPoint(far(), m_dice.chance(0.5) ? far() : m_dice.between(0, 668));
        }
        }
        moveTo(to, true);
    }

    void hover()
    {
        const bool onLabel = m_dice.chance(0.15);
        if (const auto p = gamenPoint(onLabel))
            moveTo(*p, false);
    }

    void moveTo(QPoint to, bool held)
    {
        record(std::string(held ? "drag" : "move") + " to (" + std::to_string(to.x()) + ", " +
               std::to_string(to.y()) + ")");
        const bool swallowed = held ? m_heldByLabel : overLabel(to);
        const float topBefore = f.Shape3.Top(), leftBefore = f.Shape3.Left();
        const auto xBefore = f.lastX;
        const bool drawing = !swallowed && f.penDown == 1;
        m_pointer = to;
        w.move(to);
        ++m_checks;
        if (swallowed) {
            expect(f.Shape3.Top() == topBefore && f.Shape3.Left() == leftBefore && f.lastX == xBefore,
                   "a move that a label takes reaches no handler of gamen");
            return;
        }
        const double h = f.Shape3.Height(), wd = f.Shape3.Width();
        expect(f.Shape3.Top() == float(to.y() - h / 2) && f.Shape3.Left() == float(to.x() - wd / 2),
               "the eraser cursor stays centred on the mouse");
        expect(f.lastX == float(to.x()) && f.lastY == float(to.y()), "a move sets the last point");
        const QImage &img = widgets::qt::drawingOf(f.gamen);
        if (drawing && img.rect().contains(to))
            expect((img.pixel(to) & 0xFFFFFF) == chosenPen().colour,
                   "a stroke reaches the mouse point in the pen's colour");
    }

    // ---- the keyboard ----

    // Types as the keyboard does; text beyond plain ASCII arrives as an input method's commit,
    // the way Japanese, full-width digits and emoji reach a text field.
    bool typeInto(widgets::WindowedControl &c, const QString &text, const std::string &name)
    {
        if (!reachable(c)) {
            resize(windowWidth, windowHeight, "to reach " + name);
            return false;
        }
        record("type \"" + text.toStdString() + "\" into " + name);
        bool ascii = true;
        for (QChar ch : text)
            ascii &= ch.unicode() < 0x80;
        if (ascii) {
            w.type(c, text);
            return true;
        }
        w.type(c, QString());
        QWidget *target = widgets::qt::widgetOf(c);
        if (auto *combo = qobject_cast<QComboBox *>(target))
            target = combo->lineEdit();
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(target, &commit);
        return true;
    }

    void typeSpeed()
    {
        const auto &group = speedGroups[static_cast<std::size_t>(
            m_dice.weighted(speedGroupWeights.begin(), speedGroupWeights.end()))];
        const QString text =
            QString::fromUtf8(group[static_cast<std::size_t>(m_dice.below(int(group.size())))]);
        if (typeInto(f.Combo1, text, "Combo1")) {
            ++m_checks;
            expect(QString::fromStdString(f.Combo1.Text()) == text, "Combo1 holds what was typed");
        }
    }

    void typeText()
    {
        TextBox *boxes[] = {&f.Text1, &f.Text2, &f.Text3};
        const int n = m_dice.below(3);
        QString text = QString::fromUtf8(texts[static_cast<std::size_t>(m_dice.below(int(texts.size())))]);
        if (m_dice.chance(0.3)) {
            text.clear();
            for (int len = m_dice.between(1, 20); len > 0; --len)
                text += QChar(m_dice.between(0x20, 0x7e));
        }
        if (typeInto(*boxes[n], text, "Text" + std::to_string(n + 1))) {
            ++m_checks;
            expect(QString::fromStdString(boxes[n]->Text()) == text, "a text box holds what was typed");
        }
    }

    // ---- the window ----

    void resize(int width, int height, const std::string &why)
    {
        record("resize the window to " + std::to_string(width) + "x" + std::to_string(height) + " (" + why +
               ")");
        m_width = width;
        m_height = height;
        widgets::qt::windowOf(f.form)->resize(width, height);
        ++m_checks;
        expect(widgets::qt::widgetOf(f.gamen)->pos() == QPoint(448, 8) &&
                   widgets::qt::widgetOf(f.Text1)->pos() == QPoint(104, 56),
               "the controls keep their places when the window is resized");
    }

    void resizeAtRandom()
    {
        if (m_dice.chance(0.25))
            resize(windowWidth, windowHeight, "back");
        else
            resize(m_dice.between(200, 1600), m_dice.between(150, 1200), "at random");
    }

    // A pupil hammering the run buttons, once a session at least (a quarter of the way in,
    // between runs or in a wait): every wait from here on starts another run, until the bound
    // turns the clicks away.
    void burst()
    {
        m_burstDone = true;
        while (m_held)
            releaseOne();
        if (m_width != windowWidth || m_height != windowHeight)
            resize(windowWidth, windowHeight, "to reach the run buttons");
        typeInto(f.Combo1, QStringLiteral("5"), "Combo1");
        m_burstLeft = lesson::maxRunDepth + 8;
        clickRun();
    }

    // ---- batches ----

    void endBatch()
    {
        ++m_batches;
        expectBetweenRuns();
        Digest d;
        d.add(m_actions);
        d.add(long(m_runsStarted));
        d.add(long(w.clock.now()));
        d.add(f.tenths);
        d.add(f.timeText);
        for (const std::string &s : {f.Text1.Text(), f.Text2.Text(), f.Text3.Text(), f.Combo1.Text()})
            d.add(s);
        for (CheckBox *b : {&f.Check1, &f.Check2, &f.Check3, &f.Check4, &f.Check5, &f.Check6, &f.Check7[0],
                            &f.Check7[1], &f.Check7[2]})
            d.add(long(b->Value()));
        for (const Home &h : m_homes)
            for (float v : {h.line->X1(), h.line->Y1(), h.line->X2(), h.line->Y2()})
                d.add(v);
        for (std::int16_t i = 0; i < 3; ++i)
            d.add(f.Shape1[i].Top());
        const QImage &img = widgets::qt::drawingOf(f.gamen);
        d.add(img.constBits(), static_cast<std::size_t>(img.sizeInBytes()));

        if (m_width != windowWidth || m_height != windowHeight)
            resize(windowWidth, windowHeight, "back, for the check");
        if (!click(f.Command3, "Command3 (初期画面, end of batch)"))
            fail("\"初期画面\" cannot be reached at the window's own size");
        expectInitialScreen();
        expectInitialScreenShown();

        const long rss = residentKiB();
        m_totals.peakRss = std::max(m_totals.peakRss, peakResidentKiB());
        if (m_batches == 3)
            m_rssAfterWarmUp = rss;
        if (!underAddressSanitizer && m_batches > 3 && rss - m_rssAfterWarmUp > rssGrowthLimitKiB)
            fail("the resident memory grew by " + std::to_string(rss - m_rssAfterWarmUp) +
                 " KiB since the warm-up");
        const long heap = long(heapInUseBytes() / 1024);
        std::printf("soak: seed %llu batch %d: %ld actions, %ld runs started, max depth %d, RSS %ld KiB, "
                    "heap %ld KiB, virtual time %u ms, state %016llx\n",
                    static_cast<unsigned long long>(m_seed), m_batches, m_actions, m_runsStarted, m_maxDepth,
                    rss, heap, static_cast<unsigned>(w.clock.now()), static_cast<unsigned long long>(d.value()));
        std::fflush(stdout);
        m_nextBatch = (m_actions / batchSize + 1) * batchSize;
        // Sampled here, between runs and on the reset screen, so that every sample finds the
        // window in the same state.
        if (m_actions > m_target / 4)
            m_heapSamples.push_back({double(m_actions), double(heapInUseBytes()) / 1024, minutesSince(m_started)});
    }

    // How fast the heap in use grew after the first quarter of the session: the least-squares
    // slope through the samples taken since, against the actions done.
    void expectLevelHeap()
    {
        const std::size_t n = m_heapSamples.size();
        if (n < 3) {
            std::printf("soak: seed %llu: too few batches after the warm-up to judge the heap\n",
                        static_cast<unsigned long long>(m_seed));
            return;
        }
        double ma = 0, mh = 0;
        for (const HeapSample &s : m_heapSamples) {
            ma += s.actions / double(n);
            mh += s.kib / double(n);
        }
        double saa = 0, sah = 0;
        for (const HeapSample &s : m_heapSamples) {
            saa += (s.actions - ma) * (s.actions - ma);
            sah += (s.actions - ma) * (s.kib - mh);
        }
        const double perAction = saa > 0 ? sah / saa : 0;
        const HeapSample &first = m_heapSamples.front(), &last = m_heapSamples.back();
        const double sessionMinutes = last.minutes - first.minutes;
        const double perLessonMinute = perAction * actionsPerLessonMinute;
        char line[320];
        std::snprintf(line, sizeof line,
                      "heap after the warm-up: %.0f -> %.0f KiB over %.0f actions: %.2f KiB per 1000 actions, "
                      "%.2f KiB per lesson minute (limit %.0f), %.0f KiB per minute of this session",
                      first.kib, last.kib, last.actions - first.actions, perAction * 1000, perLessonMinute,
                      heapGrowthLimitKiBPerLessonMinute,
                      sessionMinutes > 0 ? perAction * (last.actions - first.actions) / sessionMinutes : 0.0);
        std::printf("soak: seed %llu: %s\n", static_cast<unsigned long long>(m_seed), line);
        std::fflush(stdout);
        ++m_checks;
        if (perLessonMinute > heapGrowthLimitKiBPerLessonMinute)
            fail(std::string("the heap in use kept growing: ") + line);
    }

    static double minutesSince(std::chrono::steady_clock::time_point t)
    {
        return std::chrono::duration<double, std::ratio<60>>(std::chrono::steady_clock::now() - t).count();
    }

    void printSummary()
    {
        std::printf("%s\n", m_summary.c_str());
        std::fflush(stdout);
    }

    using CheckBox = widgets::CheckBox;
    using TextBox = widgets::TextBox;

    std::uint64_t m_seed;
    Dice m_dice;
    long m_target;
    Totals &m_totals;
    LessonWindow w;
    Form1 &f;
    std::vector<Home> m_homes;
    std::vector<const widgets::Label *> m_gamenLabels;

    long m_actions = 0, m_checks = 0, m_runsStarted = 0, m_waits = 0, m_nextBatch = batchSize;
    // Complete-graph boxes clicked and runs started so far, and runs that ended with neither
    // happening inside them.
    long m_graphChanges = 0, m_runsUndisturbed = 0;
    // The runs in progress, innermost last, and what the last step's wait showed.
    std::vector<const RunButton *> m_runs;
    struct StepSeen {
        const RunButton *run = nullptr;
        int depth = 0;
        float tenths = 0;
        long actions = -1;
        std::array<float, 3> tops{};
    };
    StepSeen m_lastStep;
    std::array<long, 3> m_actionsWhere{}; // between runs, in steps, at manual stops
    int m_maxDepth = 0, m_batches = 0;
    long m_rssAfterWarmUp = 0;
    std::chrono::steady_clock::time_point m_started = std::chrono::steady_clock::now();
    struct HeapSample {
        double actions, kib, minutes;
    };
    std::vector<HeapSample> m_heapSamples; // after the warm-up
    std::array<std::string, 20> m_log;

    Qt::MouseButtons m_held;
    bool m_heldByLabel = false;
    QPoint m_pointer{100, 100};
    int m_width = windowWidth, m_height = windowHeight;
    bool m_penClicked = false;

    bool m_atStop = false;
    std::optional<float> m_stopAt;
    int m_waitsAtStop = 0;
    std::optional<widgets::Tick> m_waitDeadline;
    int m_sameDeadline = 0;
    bool m_burstDone = false;
    int m_burstLeft = 0;
    bool m_quitAtWait = false;
    std::string m_summary;
};

// QTest warns about every click that a disabled button turns away; a class clicks "次"
// while it is dimmed often enough that those warnings would bury everything else.
void quietRefusedClicks(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("not accepted by receiving widget")))
        return;
    std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, message).toLocal8Bit().constData());
}

} // namespace

int main(int argc, char **argv)
{
    widgets::qt::Application app(argc, argv, lesson::WindowFont());
    qInstallMessageHandler(quietRefusedClicks);

    std::vector<std::uint64_t> seeds;
    long actions = defaultActions;
    bool leakCheck = false;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--seed") && i + 1 < args.size())
            seeds.push_back(args[++i].toULongLong());
        else if (args[i] == QLatin1String("--actions") && i + 1 < args.size())
            actions = args[++i].toLong();
        else if (args[i] == QLatin1String("--leak-check"))
            leakCheck = true;
        else {
            std::printf("usage: soak_test [--seed N]... [--actions N] [--leak-check]\n");
            return 2;
        }
    }
    if (seeds.empty()) {
        if (const char *env = std::getenv("SOAK_SEED"); env && *env)
            seeds.push_back(std::strtoull(env, nullptr, 10));
        else
            seeds.push_back(defaultSeed);
    }

    Totals totals;
    auto summary = [&totals] {
        return "soak: " + std::to_string(totals.actions) + " actions, " + std::to_string(totals.seeds) +
               " seeds, " + std::to_string(totals.checks) + " invariant checks, peak RSS " +
               std::to_string(totals.peakRss) + " KiB: passed";
    };
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        auto soak = std::make_unique<Soak>(seeds[i], actions, totals);
        soak->run();
        if (i + 1 < seeds.size() || leakCheck)
            continue;
        soak->quit(summary());
    }
    // "終了" ends the process on the spot, and with it the leak checker's last look. Here the
    // windows went the ordinary way instead, so whatever the session left allocated shows.
    std::printf("%s\n", summary().c_str());
    return 0;
}
