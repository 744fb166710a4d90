// The real program on an X server, met with what a classroom machine may throw at it: a huge
// paste through the real clipboard, and its window destroyed by another X client.
//   lesson-robustness-driver PROGRAM paste-ctrl-v|paste-shift-insert|paste-middle [MS]
//       10 MB pasted into every text box and the speed box; the window answers within MS
//       milliseconds of each paste (default 500) and "終了" then ends the program at once
//   lesson-robustness-driver PROGRAM destroy-rest|destroy-run|destroy-stop|destroy-nested
//       the window destroyed from outside (XDestroyWindow, as `xdotool windowclose` does) at
//       rest, during a run, at a manual stop and inside a nested run: the program ends with
//       status 0 within a second
// Run it under tests/run-under-xvfb.sh; the paste modes need xclip.

#include "tests/app/markerprobe.h"
#include "tests/app/xprobe.h"

#include <X11/keysym.h>
#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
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

struct Point {
    int x, y;
};
// Window client pixels; buttons stand in their frames ("自動" at (136, 416), "手動" at (8, 416)),
// the boxes inside gamen at gamen + (450, 10).
constexpr Point automaticA{136 + 16 + 40, 416 + 24 + 16};  // Command1
constexpr Point automaticB{136 + 16 + 40, 416 + 104 + 16}; // Command8
constexpr Point manualA{8 + 24 + 40, 416 + 24 + 16};       // Command4
constexpr Point quit{450 + 472 + 40, 10 + 624 + 16};       // "終了"
constexpr Point checkA{176 + 1, 176 + 2};                  // the box of Check7(0)

struct Box {
    const char *name;
    int x, y, width, height;
};
const Box boxes[] = {
    {"Text1", 104, 56, 81, 33},
    {"Text2", 450 + 496, 10 + 240, 65, 36},
    {"Text3", 450 + 496, 10 + 280, 65, 28},
    {"the speed box", 450 + 512, 10 + 592, 24, 21}, // its edit field, left of the arrow
};

int failures = 0;
void check(bool ok, const std::string &what)
{
    std::cout << (ok ? "ok   " : "FAIL ") << what << std::endl;
    if (!ok)
        ++failures;
}

long msSince(xprobe::Clock::time_point t)
{
    return long(std::chrono::duration_cast<std::chrono::milliseconds>(xprobe::Clock::now() - t).count());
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

bool checkAMarked(Display *dpy, Window w)
{
    int dark = 0;
    for (std::uint32_t p : xprobe::grab(dpy, w, checkA.x, checkA.y, 13, 13))
        dark += ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255) < 3 * 80;
    return dark > 5;
}

void key(Display *dpy, KeySym sym, KeySym modifier = NoSymbol)
{
    const KeyCode code = XKeysymToKeycode(dpy, sym);
    const KeyCode held = modifier == NoSymbol ? 0 : XKeysymToKeycode(dpy, modifier);
    if (held)
        XTestFakeKeyEvent(dpy, held, True, 0);
    XTestFakeKeyEvent(dpy, code, True, 10);
    XTestFakeKeyEvent(dpy, code, False, 10);
    if (held)
        XTestFakeKeyEvent(dpy, held, False, 0);
    XFlush(dpy);
}

void middleClickAt(Display *dpy, Window w, int x, int y)
{
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), rootX, rootY, CurrentTime);
    XTestFakeButtonEvent(dpy, Button2, True, 50);
    XTestFakeButtonEvent(dpy, Button2, False, 50);
    XFlush(dpy);
}

// xclip holding `file` as the given selection until it is ended.
pid_t offerSelection(const std::string &file, const char *selection)
{
    const pid_t pid = fork();
    if (pid == 0) {
        const int quiet = open("/dev/null", O_WRONLY);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execlp("xclip", "xclip", "-quiet", "-selection", selection, "-in", file.c_str(), nullptr);
        std::_Exit(127);
    }
    return pid;
}

void paste(Display *dpy, Window w, pid_t program, const std::string &mode, long answerMs)
{
    // Ten megabytes of digits: a document copied by mistake, far beyond anything typed.
    const std::string file = "/tmp/lesson-paste-" + std::to_string(getpid()) + ".txt";
    {
        std::ofstream out(file, std::ios::binary);
        const std::string digits = "1234567890";
        for (int i = 0; i < 1024 * 1024; ++i)
            out << digits;
    }
    const bool middle = mode == "paste-middle";
    const pid_t holder = offerSelection(file, middle ? "primary" : "clipboard");
    // xclip reads the file, then takes the selection.
    const Atom selection = XInternAtom(dpy, middle ? "PRIMARY" : "CLIPBOARD", False);
    const bool owned = xprobe::waitUntil([&] { return XGetSelectionOwner(dpy, selection) != None; }, 20s);
    check(owned && !xprobe::waitExit(holder, 0ms), "xclip holds the 10 MB text as the selection");

    bool marked = checkAMarked(dpy, w);
    for (const Box &box : boxes) {
        const int cx = box.x + box.width / 2, cy = box.y + box.height / 2;
        if (!middle) {
            xprobe::clickAt(dpy, w, cx, cy);
            std::this_thread::sleep_for(150ms);
        }
        const auto before = xprobe::grab(dpy, w, box.x, box.y, box.width, box.height);
        const auto sent = xprobe::Clock::now();
        if (mode == "paste-ctrl-v")
            key(dpy, XK_v, XK_Control_L);
        else if (mode == "paste-shift-insert")
            key(dpy, XK_Insert, XK_Shift_L);
        else
            middleClickAt(dpy, w, cx, cy);
        // The window answers when a click that follows the paste is seen through: the
        // complete-graph box of walker A changes its mark.
        xprobe::clickAt(dpy, w, checkA.x + 6, checkA.y + 6);
        bool answered = false;
        while (!answered && msSince(sent) < 20000) {
            answered = checkAMarked(dpy, w) != marked;
            if (!answered)
                std::this_thread::sleep_for(2ms);
        }
        const long ms = msSince(sent);
        marked = !marked;
        check(answered && ms < answerMs,
              std::string("after 10 MB pasted into ") + box.name + ", the window answers within " +
                  std::to_string(answerMs) + " ms (" +
                  (answered ? std::to_string(ms) + " ms" : "no answer in 20 s") + ")");
        const auto after = xprobe::grab(dpy, w, box.x, box.y, box.width, box.height);
        check(after != before, std::string(box.name) + " shows the pasted digits");
    }
    const auto sent = xprobe::Clock::now();
    xprobe::clickAt(dpy, w, quit.x, quit.y);
    if (waitExitZero(program, 5s, "\"終了\" ends the program"))
        check(msSince(sent) < 1000, "at once (" + std::to_string(msSince(sent)) + " ms)");
    xprobe::terminate(holder);
    std::remove(file.c_str());
}

void destroyDuring(Display *dpy, Window w, pid_t pid, const std::string &mode)
{
    if (mode == "destroy-run") {
        xprobe::clickAt(dpy, w, automaticA.x, automaticA.y);
        // Under way once the marker has left the start line; from there the run takes 2 s.
        xprobe::waitUntil([&] { return leftStart(dpy, w); }, 10s);
        const int top = markerTop(dpy, w);
        check(top > 40 && top < 368, "the run is under way (marker top row " + std::to_string(top) + ")");
    } else if (mode == "destroy-stop") {
        xprobe::clickAt(dpy, w, manualA.x, manualA.y);
        // Minute 1 comes after 10 steps of 20 ms, then the marker stands until "次".
        const int first = whereItStops(dpy, w);
        std::this_thread::sleep_for(300ms);
        check(first >= 0 && first < 368 && markerTop(dpy, w) == first,
              "the manual run waits for \"次\" at minute 1 (marker top row " + std::to_string(first) + ")");
    } else if (mode == "destroy-nested") {
        xprobe::clickAt(dpy, w, automaticA.x, automaticA.y);
        xprobe::waitUntil([&] { return leftStart(dpy, w); }, 10s);
        // Walker B's run resets the screen as it starts, which puts walker A's marker back.
        xprobe::clickAt(dpy, w, automaticB.x, automaticB.y);
        check(xprobe::waitUntil([&] { return markerTop(dpy, w) == 369; }, 10s),
              "walker B's run started inside walker A's: walker A back at the start");
    }
    check(!xprobe::waitExit(pid, 0ms), "the program is still running");
    // Another client destroys the window, as `xdotool windowclose` does.
    const auto sent = xprobe::Clock::now();
    XDestroyWindow(dpy, w);
    XFlush(dpy);
    if (waitExitZero(pid, 3s, "the window destroyed from outside ends the program"))
        check(msSince(sent) < 1000, "within a second (" + std::to_string(msSince(sent)) + " ms)");
}

} // namespace

int main(int argc, char *argv[])
{
    const std::string mode = argc == 3 || argc == 4 ? argv[2] : "";
    const long answerMs = argc == 4 ? std::atol(argv[3]) : 500;
    const std::vector<std::string> modes = {"paste-ctrl-v",  "paste-shift-insert", "paste-middle",
                                            "destroy-rest",  "destroy-run",        "destroy-stop",
                                            "destroy-nested"};
    if (std::find(modes.begin(), modes.end(), mode) == modes.end()) {
        std::cerr << "usage: " << argv[0] << " PROGRAM MODE (one of:";
        for (const auto &m : modes)
            std::cerr << ' ' << m;
        std::cerr << ")\n";
        return 2;
    }
    Display *dpy = xprobe::openTestDisplay();
    if (!dpy)
        return 1;
    const pid_t pid = xprobe::spawn(argv[1]);
    const auto w = xprobe::waitForPicture(dpy, caption, {{5, 100}, {markerAx, 384}}, {0xC0FFC0, markerAFill},
                                          xprobe::Clock::now() + 30s);
    check(w.has_value(), "the window appears with its first picture");
    if (!w) {
        xprobe::terminate(pid);
        XCloseDisplay(dpy);
        return 1;
    }
    std::this_thread::sleep_for(200ms);
    if (mode.rfind("paste-", 0) == 0)
        paste(dpy, *w, pid, mode, answerMs);
    else
        destroyDuring(dpy, *w, pid, mode);
    XCloseDisplay(dpy);
    return failures == 0 ? 0 : 1;
}
