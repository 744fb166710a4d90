// Runs the real program on an X server and uses it as a teacher would, through XTEST clicks,
// reading what the window shows off the server (run it under tests/run-under-xvfb.sh).
//   lesson-run-driver PROGRAM REFERENCE walker-a   an automatic run of walker A, watched to its end
//   lesson-run-driver PROGRAM REFERENCE speed-zero  types the display speed 0, then runs walker A
//   lesson-run-driver PROGRAM REFERENCE dpi-144     on a desktop set to 144 dpi, the window keeps its pixels
//   lesson-run-driver PROGRAM REFERENCE close-run|close-stop|close-nested
//       closes the window from its frame during an automatic run, at a manual stop, and
//       inside a run started during another run's wait
// REFERENCE is lesson-text-reference, which draws the time box offscreen for a given text.

#include "tests/app/pngfile.h"
#include "tests/app/markerprobe.h"
#include "tests/app/xprobe.h"

#include <X11/keysym.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <iostream>
#include <thread>

namespace {

using markerprobe::leftStart;
using markerprobe::markerAFill;
using markerprobe::markerAx;
using markerprobe::markerTop;
using markerprobe::whereItStops;

using namespace std::chrono_literals;

const std::string &caption = xprobe::lessonCaption;

// Window client pixels. Buttons stand in their frames: "自動" at (136, 416), "手動" at (8, 416).
struct Point {
    int x, y;
};
constexpr Point automaticA{136 + 16 + 40, 416 + 24 + 16}; // Command1
constexpr Point automaticB{136 + 16 + 40, 416 + 104 + 16}; // Command8
constexpr Point manualA{8 + 24 + 40, 416 + 24 + 16};       // Command4
constexpr Point quit{450 + 472 + 40, 10 + 624 + 16};       // "終了"
constexpr Point speedBox{450 + 512 + 12, 10 + 592 + 10};   // the edit field of Combo1
constexpr std::uint32_t completeGraphA = 0xFF00FF;
constexpr Point checkA{176 + 1, 176 + 2}; // the box of Check7(0), "Ａさん" under "グラフ表示"
constexpr int timeBoxX = 104, timeBoxY = 56, timeBoxW = 81, timeBoxH = 33;

int failures = 0;
void check(bool ok, const std::string &what)
{
    std::cout << (ok ? "ok   " : "FAIL ") << what << std::endl;
    if (!ok)
        ++failures;
}

// The pixels of the time box that carry the text (dark), inside its border.
std::vector<bool> ink(const std::vector<std::uint32_t> &rgb, int width, int height)
{
    std::vector<bool> out;
    for (int y = 4; y < height - 4; ++y)
        for (int x = 4; x < width - 4; ++x) {
            const std::uint32_t p = rgb[std::size_t(y) * width + x];
            const int luminance = (int((p >> 16) & 255) * 3 + int((p >> 8) & 255) * 6 + int(p & 255)) / 10;
            out.push_back(luminance < 110);
        }
    return out;
}

// How many of the text pixels of two pictures of the time box disagree.
std::optional<int> inkDifference(const std::string &reference, const std::string &text,
                                 const std::vector<std::uint32_t> &seen)
{
    const std::string out = "/tmp/lesson-time-" + std::to_string(getpid()) + ".png";
    const std::string command = "'" + reference + "' '" + out + "' '" + text + "'";
    if (std::system(command.c_str()) != 0)
        return std::nullopt;
    int w = 0, h = 0;
    std::vector<std::uint32_t> rgb;
    const bool loaded = xprobe::loadPng(out, w, h, rgb);
    std::remove(out.c_str());
    if (!loaded || w != timeBoxW || h != timeBoxH)
        return std::nullopt;
    const auto a = ink(rgb, w, h), b = ink(seen, timeBoxW, timeBoxH);
    int differ = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        differ += a[i] != b[i];
    return differ;
}

int darkPixels(const std::vector<std::uint32_t> &rgb)
{
    int n = 0;
    for (std::uint32_t p : rgb)
        n += ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255) < 3 * 80;
    return n;
}

bool waitExitZero(pid_t pid, std::chrono::milliseconds within, const std::string &what)
{
    const auto ended = xprobe::waitExit(pid, within);
    check(ended.has_value(), what);
    if (!ended) {
        xprobe::terminate(pid);
        return false;
    }
    check(WIFEXITED(ended->status) && WEXITSTATUS(ended->status) == 0,
          "it exits normally with status 0 (wait status " + std::to_string(ended->status) + ")");
    return true;
}

void walkerA(Display *dpy, Window w, pid_t pid, const std::string &reference)
{
    const int atStart = markerTop(dpy, w);
    // The fill begins one row below the marker's outline at Top 368.
    check(atStart == 369, "walker A's marker stands on the start line (top row " + std::to_string(atStart) + ")");
    xprobe::clickAt(dpy, w, automaticA.x, automaticA.y);
    // At the display speed "20" the 101 steps take about 2 s: sample the marker meanwhile. The
    // last step stands it at Top 40, its fill from row 41: on the same picture the time box
    // shows the last time.
    std::vector<int> tops;
    const auto until = xprobe::Clock::now() + 8s;
    bool arrived = false;
    while (xprobe::Clock::now() < until && !arrived) {
        tops.push_back(markerTop(dpy, w));
        arrived = tops.back() == 41;
        if (!arrived)
            std::this_thread::sleep_for(20ms);
    }
    int distinct = 0, rising = 1;
    for (std::size_t i = 1; i < tops.size(); ++i) {
        if (tops[i] != tops[i - 1])
            ++distinct;
        if (tops[i] > tops[i - 1] + 1)
            rising = 0;
    }
    check(distinct >= 10, "the marker moves step by step toward the park (" + std::to_string(distinct) +
                              " positions seen in " + std::to_string(tops.size()) + " looks)");
    check(rising == 1, "it only ever moves up");
    check(arrived, "walker A's marker arrives at the park (Top 40)");
    const auto box = xprobe::grab(dpy, w, timeBoxX, timeBoxY, timeBoxW, timeBoxH);
    const auto tenMinutes = inkDifference(reference, " 10.0", box);
    const auto before = inkDifference(reference, " 9.9", box);
    check(tenMinutes && *tenMinutes <= 6,
          "the time box shows \" 10.0\" (" + std::to_string(tenMinutes.value_or(-1)) + " pixels differ)");
    check(before && *before > 60, "and not the step before, \" 9.9\" (" + std::to_string(before.value_or(-1)) +
                                      " pixels differ)");
    // Then the run's end checks walker A's complete-graph box: the magenta line from the origin
    // to (180, 47) stays, and the box shows its mark.
    bool marked = false;
    const auto markBy = xprobe::Clock::now() + 2s;
    while (!marked && xprobe::Clock::now() < markBy) {
        marked = darkPixels(xprobe::grab(dpy, w, checkA.x, checkA.y, 13, 13)) > 5;
        std::this_thread::sleep_for(20ms);
    }
    check(marked, "the complete-graph box of walker A is checked at the end");
    xprobe::Pixels pixels(dpy);
    const auto line = pixels.read(w, {{450 + 80 + 10, 10 + 375 - 33}, {450 + 175, 10 + 63}, {markerAx, 42}});
    check(line && (*line)[0] == completeGraphA && (*line)[1] == completeGraphA,
          "walker A's complete graph is on the graph in magenta");
    check(line && (*line)[2] == markerAFill, "and the marker stands at the park");
    xprobe::clickAt(dpy, w, quit.x, quit.y);
    waitExitZero(pid, 5s, "\"終了\" ends the program");
}

// Presses and releases a key, with Control held when asked.
void key(Display *dpy, KeySym sym, bool control = false)
{
    const KeyCode ctrl = XKeysymToKeycode(dpy, XK_Control_L), code = XKeysymToKeycode(dpy, sym);
    if (control)
        XTestFakeKeyEvent(dpy, ctrl, True, 0);
    XTestFakeKeyEvent(dpy, code, True, 10);
    XTestFakeKeyEvent(dpy, code, False, 10);
    if (control)
        XTestFakeKeyEvent(dpy, ctrl, False, 0);
    XFlush(dpy);
}

void speedZero(Display *dpy, Window w, pid_t pid)
{
    // The teacher picks the speed box, replaces "20" by "0" and starts walker A: the run then
    // takes no pauses and ends at once.
    xprobe::clickAt(dpy, w, speedBox.x, speedBox.y);
    std::this_thread::sleep_for(100ms);
    key(dpy, XK_a, true);
    key(dpy, XK_BackSpace);
    key(dpy, XK_0);
    std::this_thread::sleep_for(100ms);
    const auto clicked = xprobe::Clock::now();
    xprobe::clickAt(dpy, w, automaticA.x, automaticA.y);
    bool arrived = false;
    while (!arrived && xprobe::Clock::now() < clicked + 3s) {
        arrived = markerTop(dpy, w) == 41;
        if (!arrived)
            std::this_thread::sleep_for(5ms);
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(xprobe::Clock::now() - clicked).count();
    check(arrived, "walker A arrives at the park");
    check(ms < 400, "at once, with no pause at any step (" + std::to_string(ms) + " ms, against 2 s at 20)");
    xprobe::clickAt(dpy, w, quit.x, quit.y);
    waitExitZero(pid, 5s, "\"終了\" ends the program");
}

void closeDuring(Display *dpy, Window w, pid_t pid, const std::string &mode)
{
    if (mode == "close-run") {
        xprobe::clickAt(dpy, w, automaticA.x, automaticA.y);
        // Under way once the marker has left the start line; from there the run takes 2 s.
        xprobe::waitUntil([&] { return leftStart(dpy, w); }, 10s);
        const int top = markerTop(dpy, w);
        check(top > 40 && top < 368, "the run is under way (marker top row " + std::to_string(top) + ")");
    } else if (mode == "close-stop") {
        xprobe::clickAt(dpy, w, manualA.x, manualA.y);
        // Minute 1 comes after 10 steps of 20 ms, then the marker stands until "次".
        const int first = whereItStops(dpy, w);
        std::this_thread::sleep_for(300ms);
        check(first >= 0 && first < 368 && markerTop(dpy, w) == first,
              "the manual run waits for \"次\" at minute 1 (marker top row " + std::to_string(first) + ")");
    } else {
        xprobe::clickAt(dpy, w, automaticA.x, automaticA.y);
        xprobe::waitUntil([&] { return leftStart(dpy, w); }, 10s);
        // Walker B's run resets the screen as it starts, which puts walker A's marker back.
        xprobe::clickAt(dpy, w, automaticB.x, automaticB.y);
        check(xprobe::waitUntil([&] { return markerTop(dpy, w) == 369; }, 10s),
              "walker B's run started inside walker A's: walker A back at the start");
    }
    check(!xprobe::waitExit(pid, 0ms), "the program is still running");
    const auto sent = xprobe::Clock::now();
    xprobe::closeFromFrame(dpy, w);
    if (waitExitZero(pid, 3s, "closing the window ends the program")) {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(xprobe::Clock::now() - sent).count();
        check(ms < 1000, "at once (" + std::to_string(ms) + " ms)");
    }
}

} // namespace

int main(int argc, char *argv[])
{
    const std::string mode = argc == 4 ? argv[3] : "";
    const std::vector<std::string> modes = {"walker-a", "speed-zero", "dpi-144", "close-run", "close-stop",
                                            "close-nested"};
    if (std::find(modes.begin(), modes.end(), mode) == modes.end()) {
        std::cerr << "usage: " << argv[0] << " PROGRAM REFERENCE walker-a|speed-zero|close-run|close-stop|close-nested\n";
        return 2;
    }
    Display *dpy = xprobe::openTestDisplay();
    if (!dpy)
        return 1;
    std::vector<std::uint32_t> at96;
    if (mode == "dpi-144") {
        // First the picture as the program shows it at the usual 96 dpi.
        const pid_t first = xprobe::spawn(argv[1]);
        if (const auto w = xprobe::waitForPicture(dpy, caption, {{5, 100}, {markerAx, 384}},
                                                  {0xC0FFC0, markerAFill}, xprobe::Clock::now() + 30s)) {
            std::this_thread::sleep_for(200ms);
            at96 = xprobe::grab(dpy, *w, 0, 0, 1024, 687);
            xprobe::clickAt(dpy, *w, quit.x, quit.y);
        }
        waitExitZero(first, 5s, "the program at 96 dpi shows its window and ends");
        // What a desktop's display settings leave for its programs: a font resolution of 144 dpi,
        // which Qt would take as a request to draw everything half as large again.
        const std::string resources = "Xft.dpi:\t144\n";
        XChangeProperty(dpy, DefaultRootWindow(dpy), XInternAtom(dpy, "RESOURCE_MANAGER", False), XA_STRING, 8,
                        PropModeReplace, reinterpret_cast<const unsigned char *>(resources.data()),
                        int(resources.size()));
        XSync(dpy, False);
    }
    const pid_t pid = xprobe::spawn(argv[1]);
    const auto w = xprobe::waitForPicture(dpy, caption, {{5, 100}, {markerAx, 384}}, {0xC0FFC0, markerAFill},
                                          xprobe::Clock::now() + 30s);
    check(w.has_value(), "the window appears with its first picture");
    if (!w) {
        xprobe::terminate(pid);
        return 1;
    }
    std::this_thread::sleep_for(200ms);
    if (mode == "dpi-144") {
        XWindowAttributes attrs{};
        XGetWindowAttributes(dpy, *w, &attrs);
        check(attrs.width == 1024 && attrs.height == 687, "the client area is still 1024 x 687 (" +
                                                              std::to_string(attrs.width) + " x " +
                                                              std::to_string(attrs.height) + ")");
        xprobe::Pixels pixels(dpy);
        const auto seen = pixels.read(*w, {{450 + 80, 10 + 100}, {450 + 300, 10 + 293}, {5, 680}});
        check(seen && (*seen)[0] == 0xC0C0C0 && (*seen)[1] == 0xC0C0C0 && (*seen)[2] == 0xC0FFC0,
              "the axis and a grid line stand at their pixels");
        // The controls' own parts keep their design size too: the boxes' marks, the speed
        // box's arrow, every caption; the whole picture is the one at 96 dpi.
        const auto now = xprobe::grab(dpy, *w, 0, 0, 1024, 687);
        int differ = 0;
        for (std::size_t i = 0; i < now.size() && i < at96.size(); ++i)
            differ += now[i] != at96[i];
        check(!at96.empty() && now.size() == at96.size() && differ == 0,
              "the whole picture is the one at 96 dpi (" + std::to_string(differ) + " pixels differ)");
        xprobe::clickAt(dpy, *w, quit.x, quit.y);
        waitExitZero(pid, 5s, "\"終了\" is where it belongs and ends the program");
    } else if (mode == "walker-a")
        walkerA(dpy, *w, pid, argv[2]);
    else if (mode == "speed-zero")
        speedZero(dpy, *w, pid);
    else
        closeDuring(dpy, *w, pid, mode);
    return failures == 0 ? 0 : 1;
}
