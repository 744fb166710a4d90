// Start-up of the lesson against Qt windows of the same client size and style, side by
// side on one X server: (a) from starting the process to the end of its first complete
// picture, (b) the peak memory of the process. The floor is a window with one Japanese
// caption in the lesson's face, set up as the lesson sets up its fonts: loading that face is a
// price any such program pays. Run under tests/run-under-xvfb.sh.
// The same caption window with the font system's usual configuration, and an empty window,
// are kept for reference; so is another build of the lesson, when one is named (the code as it
// stood before a change, say), measured in the same rounds.
//   startup_bench [ROUNDS [OTHER_LESSON]]

#include "tests/app/xprobe.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

struct Subject {
    const char *name;
    std::string path;
    std::string caption;
    std::vector<std::pair<int, int>> probes;
    std::vector<std::uint32_t> colours;
    // A rectangle that must also hold ink: some pixel unlike `inkBackground` (width 0: none).
    int inkX = 0, inkY = 0, inkWidth = 0, inkHeight = 0;
    std::uint32_t inkBackground = 0;
};

// The subject's window once its probes show their colours and its ink rectangle holds ink.
std::optional<Window> waitForSubject(Display *dpy, const Subject &s, xprobe::Clock::time_point until)
{
    while (xprobe::Clock::now() < until) {
        const auto w = xprobe::waitForPicture(dpy, s.caption, s.probes, s.colours, until);
        if (!w || s.inkWidth == 0)
            return w;
        const auto ink = xprobe::grab(dpy, *w, s.inkX, s.inkY, s.inkWidth, s.inkHeight);
        for (std::uint32_t c : ink)
            if (c != s.inkBackground)
                return w;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

struct Sample {
    double firstFrameMs;
    double peakKb;
};

// Peak resident memory so far, from the kernel's own account of the process.
long vmHwmKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

std::optional<Sample> measure(Display *dpy, const Subject &s)
{
    const auto start = xprobe::Clock::now();
    const pid_t pid = xprobe::spawn(s.path);
    const auto w = waitForSubject(dpy, s, start + std::chrono::seconds(30));
    const auto shown = xprobe::Clock::now();
    if (!w) {
        xprobe::terminate(pid);
        return std::nullopt;
    }
    // Whatever the program does right after its first picture still counts for its memory.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const long hwm = vmHwmKb(pid);
    const auto ended = xprobe::terminate(pid);
    const double peak = std::max<double>(double(hwm), ended ? double(ended->maxRssKb) : 0.0);
    return Sample{std::chrono::duration<double, std::milli>(shown - start).count(), peak};
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char *argv[])
{
    // --lesson-only ROUNDS: the lesson's own first-picture times, one per start, for the browser
    // benchmark to set its page's load beside (bench/web/run-web-bench.js).
    const bool lessonOnly = argc > 1 && std::string(argv[1]) == "--lesson-only";
    if (lessonOnly) {
        --argc;
        ++argv;
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 12;
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "startup_bench: no X display (run it under tests/run-under-xvfb.sh)\n");
        return 2;
    }
    xprobe::ignoreXErrors();

    // The lesson is complete when its background, the distance axis in gamen, walker A's
    // marker and the face of "終了" show; a caption window when its background shows in its
    // corners and middle and its caption has ink; the empty window when its background shows.
    const std::vector<std::pair<int, int>> corners = {{0, 0}, {512, 343}, {1023, 686}};
    const std::vector<std::uint32_t> green(3, 0xC0FFC0);
    const std::vector<std::pair<int, int>> lessonProbes = {
        {5, 100}, {450 + 80, 10 + 100}, {295, 384}, {450 + 476, 10 + 628}};
    const std::vector<std::uint32_t> lessonColours = {0xC0FFC0, 0xC0C0C0, 0xFF80FF, 0xC0C0FF};
    std::vector<Subject> subjects = {
        {"lesson", LESSON_PROGRAM, xprobe::lessonCaption, lessonProbes, lessonColours},
        {"one-caption window", CAPTION_WINDOW, "startup bench: one caption", corners, green, 16, 16, 200, 24,
         0xC0FFC0},
        {"one-caption window, usual fonts", CAPTION_USUAL_FONTS_WINDOW, "startup bench: one caption", corners,
         green, 16, 16, 200, 24, 0xC0FFC0},
        {"empty window", EMPTY_WINDOW, "startup bench: empty window", corners, green},
    };
    if (argc > 2)
        subjects.push_back({"the other lesson build", argv[2], xprobe::lessonCaption, lessonProbes, lessonColours});
    const int n = int(subjects.size());

    if (lessonOnly) {
        if (!measure(dpy, subjects[0])) {
            std::fprintf(stderr, "startup_bench: the lesson never showed its picture\n");
            return 2;
        }
        std::printf("lesson first picture ms:");
        for (int i = 0; i < rounds; ++i) {
            const std::optional<Sample> m = measure(dpy, subjects[0]);
            if (!m) {
                std::fprintf(stderr, "startup_bench: the lesson never showed its picture\n");
                return 2;
            }
            std::printf(" %.1f", m->firstFrameMs);
        }
        std::printf("\n");
        XCloseDisplay(dpy);
        return 0;
    }

    // One unmeasured start of each, so that all find the fonts and libraries in the cache.
    for (const Subject &s : subjects)
        if (!measure(dpy, s)) {
            std::fprintf(stderr, "startup_bench: the %s never showed its picture\n", s.name);
            return 2;
        }
    // Per round each once, in an order that turns every round, so that none always follows
    // another; the lesson's figures are taken against each of the others in the same round.
    std::vector<std::vector<double>> frameRatio(n), memoryRatio(n), ms(n), kb(n);
    for (int i = 0; i < rounds; ++i) {
        std::vector<Sample> got(n);
        for (int k = 0; k < n; ++k) {
            const int which = (i + k) % n;
            const std::optional<Sample> m = measure(dpy, subjects[which]);
            if (!m) {
                std::fprintf(stderr, "startup_bench: the %s never showed its picture\n",
                             subjects[which].name);
                return 2;
            }
            got[which] = *m;
            ms[which].push_back(m->firstFrameMs);
            kb[which].push_back(m->peakKb);
        }
        for (int k = 1; k < n; ++k) {
            frameRatio[k].push_back(got[0].firstFrameMs / got[k].firstFrameMs);
            memoryRatio[k].push_back(got[0].peakKb / got[k].peakKb);
        }
    }
    XCloseDisplay(dpy);

    std::printf(
        "start-up: the lesson against Qt windows of the same size and style, %d rounds (medians of the "
        "ratios in each round)\n",
        rounds);
    std::printf("  %-34s %16s %14s %18s\n", "lesson against", "first picture", "peak memory",
                "its own medians");
    for (int k = 1; k < n; ++k)
        std::printf("  %-34s %15.2fx %13.2fx %9.0f ms %4.1f MiB\n", subjects[k].name, median(frameRatio[k]),
                    median(memoryRatio[k]), median(ms[k]), median(kb[k]) / 1024);
    std::printf("  %-34s %16s %14s %9.0f ms %4.1f MiB\n", "(the lesson itself)", "", "", median(ms[0]),
                median(kb[0]) / 1024);
    const double frame = median(frameRatio[1]), memory = median(memoryRatio[1]);
    std::printf(
        "  goal, against the one-caption window: first picture <= 1.05x %s, peak memory <= 1.05x %s\n",
        frame <= 1.05 ? "met" : "NOT met", memory <= 1.05 ? "met" : "NOT met");
    std::printf("  (the code as it stood on 2026-12-22: 1.16-1.41x and 1.11x)\n");
    return 0;
}
