// Start-up of the lesson against an empty Qt window of the same client size and style, side
// by side on one X server: (a) from starting the process to the end of its first complete
// picture, (b) the peak memory of the process. Run under tests/run-under-xvfb.sh.
//   startup_bench [PAIRS [PROGRAM EMPTY_WINDOW]]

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
};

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
    const auto w =
        xprobe::waitForPicture(dpy, s.caption, s.probes, s.colours, start + std::chrono::seconds(30));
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
    const int pairs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 25;
    const std::string program = argc > 3 ? argv[2] : LESSON_PROGRAM;
    const std::string empty = argc > 3 ? argv[3] : EMPTY_WINDOW;
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "startup_bench: no X display (run it under tests/run-under-xvfb.sh)\n");
        return 1;
    }
    xprobe::ignoreXErrors();

    // The lesson is complete when its background, the distance axis in gamen, walker A's
    // marker and the face of "終了" show; the empty window when its background shows in its
    // corners and middle.
    const Subject lesson{"lesson",
                         program,
                         "４.比例と反比例 (by z.Quorin)",
                         {{5, 100}, {450 + 80, 10 + 100}, {295, 384}, {450 + 476, 10 + 628}},
                         {0xC0FFC0, 0xC0C0C0, 0xFF80FF, 0xC0C0FF}};
    const Subject yardstick{"empty window",
                            empty,
                            "startup bench: empty window",
                            {{0, 0}, {512, 343}, {1023, 686}},
                            {0xC0FFC0, 0xC0FFC0, 0xC0FFC0}};

    // One unmeasured start of each, so that both find the fonts and libraries in the cache.
    if (!measure(dpy, lesson) || !measure(dpy, yardstick)) {
        std::fprintf(stderr, "startup_bench: a window never showed its picture\n");
        return 1;
    }
    std::vector<double> frameRatios, memoryRatios, lessonMs, emptyMs, lessonKb, emptyKb;
    for (int i = 0; i < pairs; ++i) {
        // Alternate which one goes first, so that neither always follows the other.
        const bool lessonFirst = i % 2 == 0;
        std::optional<Sample> a = measure(dpy, lessonFirst ? lesson : yardstick);
        std::optional<Sample> b = measure(dpy, lessonFirst ? yardstick : lesson);
        if (!a || !b) {
            std::fprintf(stderr, "startup_bench: a window never showed its picture\n");
            return 1;
        }
        const Sample &l = lessonFirst ? *a : *b, &e = lessonFirst ? *b : *a;
        frameRatios.push_back(l.firstFrameMs / e.firstFrameMs);
        memoryRatios.push_back(l.peakKb / e.peakKb);
        lessonMs.push_back(l.firstFrameMs);
        emptyMs.push_back(e.firstFrameMs);
        lessonKb.push_back(l.peakKb);
        emptyKb.push_back(e.peakKb);
    }
    XCloseDisplay(dpy);

    const double frame = median(frameRatios), memory = median(memoryRatios);
    std::printf("start-up: the lesson against an empty Qt window of the same size and style, %d pairs\n",
                pairs);
    std::printf(
        "  first complete picture  lesson / empty  %5.2fx  (goal <= 1.50x)  %s   [medians %.0f / %.0f ms]\n",
        frame, frame <= 1.5 ? "met" : "NOT met", median(lessonMs), median(emptyMs));
    std::printf(
        "  peak memory             lesson / empty  %5.2fx  (goal <= 1.30x)  %s   [medians %.1f / %.1f MiB]\n",
        memory, memory <= 1.3 ? "met" : "NOT met", median(lessonKb) / 1024, median(emptyKb) / 1024);
    return 0;
}
