// The real program on an X server, stepped through a manual run with the keys a presenter
// remote and a keyboard send, through XTEST (run it under tests/run-under-xvfb.sh):
//   lesson-keys-driver PROGRAM
// Walker A's marker tells where the run stands: it rises step by step and stands still at
// each whole minute until "次" is pressed.

#include "tests/app/xprobe.h"

#include <X11/keysym.h>
#include <clocale>
#include <iostream>
#include <thread>

namespace {

using namespace std::chrono_literals;

const std::string &caption = xprobe::lessonCaption;

struct Point {
    int x, y;
};
constexpr Point manualA{8 + 24 + 40, 416 + 24 + 16}; // Command4 in "手動"
constexpr Point timeBox{104 + 60, 56 + 16};          // Text1
constexpr Point quit{450 + 472 + 40, 10 + 624 + 16}; // "終了"
constexpr int markerAx = 295, startRow = 369;        // walker A's lane; the fill's top at the start
constexpr std::uint32_t markerAFill = 0xFF80FF;

int failures = 0;
void check(bool ok, const std::string &what)
{
    std::cout << (ok ? "ok   " : "FAIL ") << what << std::endl;
    if (!ok)
        ++failures;
}

// The topmost row of walker A's lane showing the marker's fill, or -1.
int markerTop(Display *dpy, Window w)
{
    const auto lane = xprobe::grab(dpy, w, markerAx, 0, 1, 687);
    for (int y = 0; y < int(lane.size()); ++y)
        if (lane[std::size_t(y)] == markerAFill)
            return y;
    return -1;
}

void key(Display *dpy, KeySym sym)
{
    const KeyCode code = XKeysymToKeycode(dpy, sym);
    XTestFakeKeyEvent(dpy, code, True, 0);
    XTestFakeKeyEvent(dpy, code, False, 20);
    XFlush(dpy);
}

// Waits until the marker has stood still for 300 ms (a step at the speed "20" moves it every
// 20 ms), at most 5 s; returns its row, or -1.
int whereItStops(Display *dpy, Window w)
{
    const auto until = xprobe::Clock::now() + 5s;
    int last = markerTop(dpy, w);
    auto since = xprobe::Clock::now();
    while (xprobe::Clock::now() < until) {
        std::this_thread::sleep_for(10ms);
        const int now = markerTop(dpy, w);
        if (now != last) {
            last = now;
            since = xprobe::Clock::now();
        } else if (xprobe::Clock::now() - since >= 300ms)
            return now;
    }
    return -1;
}

// Waits for the marker to leave `row` (at most 2 s), then for it to stop; -1 if it never moves.
int whereItStopsNext(Display *dpy, Window w, int row)
{
    const auto until = xprobe::Clock::now() + 2s;
    while (markerTop(dpy, w) == row)
        if (xprobe::Clock::now() >= until)
            return -1;
        else
            std::this_thread::sleep_for(5ms);
    return whereItStops(dpy, w);
}

// Whether the marker still stands at `row` after a while.
bool staysAt(Display *dpy, Window w, int row)
{
    std::this_thread::sleep_for(400ms);
    return markerTop(dpy, w) == row;
}

std::vector<std::uint32_t> timeBoxPixels(Display *dpy, Window w)
{
    return xprobe::grab(dpy, w, 104 + 3, 56 + 3, 81 - 6, 33 - 6);
}

std::string row(int r)
{
    return " (marker row " + std::to_string(r) + ")";
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " PROGRAM\n";
        return 2;
    }
    Display *dpy = xprobe::openTestDisplay();
    if (!dpy)
        return 1;
    const pid_t pid = xprobe::spawn(argv[1]);
    const auto found = xprobe::waitForPicture(dpy, caption, {{5, 100}, {markerAx, 384}},
                                              {0xC0FFC0, markerAFill}, xprobe::Clock::now() + 30s);
    check(found.has_value(), "the window appears with its first picture");
    if (!found) {
        xprobe::terminate(pid);
        return 1;
    }
    const Window w = *found;
    std::this_thread::sleep_for(200ms);

    // No run yet, "次" disabled: the time box has the focus (a click puts the keyboard on the
    // window, there being no window manager), and the remote's keys start nothing.
    xprobe::clickAt(dpy, w, timeBox.x, timeBox.y);
    std::this_thread::sleep_for(100ms);
    for (KeySym k : {XK_Next, XK_Right, XK_space})
        key(dpy, k);
    check(staysAt(dpy, w, startRow), "with no run, PageDown, Right and Space in the time box start nothing");

    // A manual run of walker A, clicked with the mouse: the focus is on its button.
    xprobe::clickAt(dpy, w, manualA.x, manualA.y);
    const int minute1 = whereItStops(dpy, w);
    check(minute1 > 0 && minute1 < startRow, "the manual run stops at minute 1" + row(minute1));

    const auto shown = timeBoxPixels(dpy, w);
    key(dpy, XK_b);
    key(dpy, XK_period);
    check(staysAt(dpy, w, minute1), "b and . do not step the run");
    check(timeBoxPixels(dpy, w) == shown, "and are not typed into the time box");

    int at = minute1;
    const std::pair<KeySym, const char *> steppers[] = {
        {XK_space, "Space"}, {XK_Right, "Right"}, {XK_Next, "PageDown"}};
    for (auto [sym, name] : steppers) {
        key(dpy, sym);
        const int next = whereItStopsNext(dpy, w, at);
        // Space on the focused run button must not start that run again (it would stop at
        // minute 1 once more).
        check(next > 0 && next < at,
              std::string(name) + " with the focus on the run button steps to the next minute" + row(next));
        at = next;
    }

    // In the time box Right moves the cursor and Space types a blank; PageDown still steps.
    xprobe::clickAt(dpy, w, timeBox.x, timeBox.y);
    std::this_thread::sleep_for(100ms);
    key(dpy, XK_Right);
    key(dpy, XK_space);
    check(staysAt(dpy, w, at), "Right and Space typed in the time box do not step the run");
    key(dpy, XK_Next);
    const int afterPageDown = whereItStopsNext(dpy, w, at);
    check(afterPageDown > 0 && afterPageDown < at, "PageDown in the time box steps" + row(afterPageDown));

    // Tab moves on to "初期画面"; Return clicks it: the screen resets and the run starts over,
    // stopping at minute 1 again.
    key(dpy, XK_Tab);
    std::this_thread::sleep_for(100ms);
    key(dpy, XK_Return);
    const int again = whereItStopsNext(dpy, w, afterPageDown);
    check(afterPageDown > 0 && afterPageDown != minute1 && again == minute1,
          "Return on the focused \"初期画面\" resets; the run stops at minute 1 again" + row(again));

    xprobe::clickAt(dpy, w, quit.x, quit.y);
    const auto ended = xprobe::waitExit(pid, 5s);
    check(ended && WIFEXITED(ended->status) && WEXITSTATUS(ended->status) == 0, "\"終了\" ends the program");
    if (!ended)
        xprobe::terminate(pid);
    XCloseDisplay(dpy);
    return failures == 0 ? 0 : 1;
}
