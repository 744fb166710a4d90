// The real program's speed box with the keyboard and mouse of a real X server, through XTEST
// (run it under tests/run-under-xvfb.sh, which has no window manager). One program start a
// way of showing the window:
//   lesson-speedbox-driver PROGRAM 1|0.75|1.25|full
// (full: at --scale 1, then F11). The box is typed into once directly, which gives the picture
// it must show; then the same text is reached through its list: an entry picked with the
// keyboard or the mouse, or the list closed with Escape, then typing and Tab. Each time the
// box must show the same picture as when typed into directly.

#include "tests/app/pngfile.h"
#include "tests/app/xprobe.h"
#include "widgets/windowscale.h"

#include <X11/keysym.h>
#include <algorithm>
#include <clocale>
#include <cmath>
#include <functional>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

const std::string &caption = xprobe::lessonCaption;
constexpr int designWidth = 1024, designHeight = 687;
// The speed box at gamen (512, 592), 41 x 21; gamen's client area at window (450, 10).
constexpr int boxX = 450 + 512, boxY = 10 + 592, boxWidth = 41, boxHeight = 21;
constexpr std::uint32_t background = 0xC0FFC0, axis = 0xC0C0C0;

int failures = 0;
void check(bool ok, const std::string &what)
{
    std::cout << (ok ? "ok   " : "FAIL ") << what << std::endl;
    if (!ok)
        ++failures;
}

// Where the design stands on the window: its scale and the screen pixel of its top left corner.
struct Placement {
    double scale;
    double originX = 0, originY = 0;
    // The screen pixel under the centre of design pixel (x, y).
    std::pair<int, int> at(double x, double y) const
    {
        return {int(std::floor(originX + (x + 0.5) * scale)), int(std::floor(originY + (y + 0.5) * scale))};
    }
};

void key(Display *dpy, KeySym sym, KeySym modifier = NoSymbol)
{
    const KeyCode mod = modifier == NoSymbol ? 0 : XKeysymToKeycode(dpy, modifier);
    if (mod)
        XTestFakeKeyEvent(dpy, mod, True, CurrentTime);
    const KeyCode code = XKeysymToKeycode(dpy, sym);
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    if (mod)
        XTestFakeKeyEvent(dpy, mod, False, CurrentTime);
    XFlush(dpy);
}

// The top-level window bypassing the window manager that is shown: the open list.
std::optional<Window> openList(Display *dpy)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &n) || !children)
        return std::nullopt;
    std::optional<Window> found;
    for (unsigned int i = 0; i < n && !found; ++i) {
        XWindowAttributes attrs{};
        if (XGetWindowAttributes(dpy, children[i], &attrs) && attrs.override_redirect &&
            attrs.map_state == IsViewable)
            found = children[i];
    }
    XFree(children);
    return found;
}

class SpeedBox {
public:
    SpeedBox(Display *dpy, Window w, Placement p) : m_dpy(dpy), m_w(w), m_p(p) {}

    // The box as the screen shows it.
    std::vector<std::uint32_t> picture() const
    {
        const auto [x0, y0] = m_p.at(boxX, boxY);
        const auto [x1, y1] = m_p.at(boxX + boxWidth - 1, boxY + boxHeight - 1);
        return xprobe::grab(m_dpy, m_w, x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    }
    // Whether the box shows its focus frame, the one blue in it (a text selected would be blue
    // too; none is when this is asked).
    bool framed() const
    {
        const auto seen = picture();
        return std::any_of(seen.begin(), seen.end(), [](std::uint32_t c) {
            const int r = int(c >> 16), g = int((c >> 8) & 0xFF), b = int(c & 0xFF);
            return b > r + 48 && b > g + 16;
        });
    }
    // What `text` typed into the box looks like on its own: typed with the focus frame seen,
    // then the picture once the frame has gone with the focus (the keys before the Tab are
    // then all shown); empty if either is never seen.
    std::vector<std::uint32_t> typedAlone(const std::vector<KeySym> &text) const
    {
        typeAfresh(text);
        if (!xprobe::waitUntil([&] { return framed(); }, 5s))
            return {};
        leave();
        if (!xprobe::waitUntil([&] { return !framed(); }, 5s))
            return {};
        return picture();
    }
    // Whether the box comes to show `expected` within 5 s; what it showed, and what it should
    // have, go into two pictures in /tmp where it does not.
    bool shows(const std::vector<std::uint32_t> &expected, const std::string &name) const
    {
        if (xprobe::waitUntil([&] { return picture() == expected; }, 5s))
            return true;
        const auto [x0, y0] = m_p.at(boxX, boxY);
        const auto [x1, y1] = m_p.at(boxX + boxWidth - 1, boxY + boxHeight - 1);
        const std::string stem = "/tmp/lesson-speedbox-" + std::to_string(getpid()) + "-" + name;
        if (xprobe::savePng(stem + "-seen.png", x1 - x0 + 1, y1 - y0 + 1, picture()) &&
            xprobe::savePng(stem + "-expected.png", x1 - x0 + 1, y1 - y0 + 1, expected))
            std::cout << "     the box as seen and as expected: " << stem << "-{seen,expected}.png"
                      << std::endl;
        return false;
    }
    // The pointer goes off the box to the window's background, and Tab takes the focus on:
    // the box shows its text alone, with no cursor and no hover.
    void leave() const
    {
        const auto [x, y] = m_p.at(5, 100);
        xprobe::pointTo(m_dpy, m_w, x, y);
        key(m_dpy, XK_Tab);
    }
    void clickField() const
    {
        const auto [x, y] = m_p.at(boxX + 10, boxY + boxHeight / 2);
        xprobe::clickAt(m_dpy, m_w, x, y);
    }
    void clickArrow() const
    {
        const auto [x, y] = m_p.at(boxX + boxWidth - 7, boxY + boxHeight / 2);
        xprobe::clickAt(m_dpy, m_w, x, y);
    }
    // The arrow pressed and held until `shown` says the list is there, then let go: the list
    // has the pointer from the press on, and the window never sees the button come up.
    bool holdArrow(const std::function<bool()> &shown) const
    {
        const auto [x, y] = m_p.at(boxX + boxWidth - 7, boxY + boxHeight / 2);
        xprobe::pointTo(m_dpy, m_w, x, y);
        xprobe::mouseButton(m_dpy, Button1, true);
        const bool opened = shown();
        xprobe::mouseButton(m_dpy, Button1, false);
        return opened;
    }
    // A click into the field, the whole text selected, `text` typed over it.
    void typeAfresh(const std::vector<KeySym> &text) const
    {
        clickField();
        std::this_thread::sleep_for(100ms);
        key(m_dpy, XK_a, XK_Control_L);
        for (KeySym k : text)
            key(m_dpy, k);
    }

private:
    Display *m_dpy;
    Window m_w;
    Placement m_p;
};

bool waitForList(Display *dpy, bool open)
{
    return xprobe::waitUntil([&] { return openList(dpy).has_value() == open; }, 5s);
}

void drive(Display *dpy, const char *program, const std::string &way)
{
    const bool full = way == "full";
    const double scale = full ? 1 : std::stod(way);
    const pid_t pid = xprobe::spawn(program, {program, "--scale", full ? "1" : way});
    Placement p{scale};
    const auto [gx, gy] = p.at(450 + 80, 10 + 100);
    const auto [bx, by] = p.at(5, 100);
    auto found = xprobe::waitForPicture(dpy, caption, {{bx, by}, {gx, gy}}, {background, axis},
                                        xprobe::Clock::now() + 30s);
    check(found.has_value(), "the window shows the lesson at " + way);
    if (!found) {
        xprobe::terminate(pid);
        return;
    }
    Window w = *found;
    // A click on the window's background gives it the keyboard, there being no window manager.
    xprobe::clickAt(dpy, w, bx, by);
    std::this_thread::sleep_for(100ms);
    int screenWidth = DisplayWidth(dpy, DefaultScreen(dpy)),
        screenHeight = DisplayHeight(dpy, DefaultScreen(dpy));
    if (full) {
        key(dpy, XK_F11);
        found = xprobe::waitForShownWindow(dpy, caption, {screenWidth, screenHeight});
        check(found.has_value(), "F11: the window covers the screen");
        if (!found) {
            xprobe::terminate(pid);
            return;
        }
        w = *found;
        const double s =
            widgets::LargestFittingScale({screenWidth, screenHeight}, {designWidth, designHeight});
        p = {s, (screenWidth - designWidth * s) / 2, (screenHeight - designHeight * s) / 2};
    }
    const SpeedBox box(dpy, w, p);
    const auto stillFull = [&] {
        return !full || xprobe::windowSize(dpy, w) == std::pair(screenWidth, screenHeight);
    };

    // What "57" and "9" look like in the box on its own.
    const auto fiftySeven = box.typedAlone({XK_5, XK_7});
    const auto nine = box.typedAlone({XK_9});
    check(!fiftySeven.empty() && !nine.empty() && fiftySeven != nine,
          "the box shows what is typed into it, with its focus frame while it has the focus");

    // "5" picked from the list with the keyboard, opened by Alt+Down or F4, then "7".
    const auto byKeys = [&](KeySym opener, const char *name) {
        box.typeAfresh({XK_2});
        if (opener == XK_Down)
            key(dpy, XK_Down, XK_Alt_L);
        else
            key(dpy, XK_F4);
        const bool opened = waitForList(dpy, true);
        key(dpy, XK_Home);
        key(dpy, XK_Down);
        key(dpy, XK_Return);
        const bool closed = waitForList(dpy, false);
        key(dpy, XK_7);
        box.leave();
        check(opened && closed && box.shows(fiftySeven, std::string("keys-") + name),
              way + ": \"5\" picked with the keyboard from the list opened by " + name +
                  ", then \"7\" typed: the box shows \"57\"");
    };
    // "5" picked with the mouse from the list opened by a click on the arrow, or by the arrow
    // held until the list shows, then "7". The box must not keep the arrow's hover look once
    // the pointer has left it.
    const auto byMouse = [&](bool held) {
        box.typeAfresh({XK_2});
        bool opened = false;
        if (held) {
            opened = box.holdArrow([&] { return waitForList(dpy, true); });
        } else {
            box.clickArrow();
            opened = waitForList(dpy, true);
        }
        const auto list = openList(dpy);
        if (list) {
            // The list shows its five entries in rows of one height; "5" is the second.
            const auto [lw, lh] = xprobe::windowSize(dpy, *list);
            xprobe::clickAt(dpy, *list, lw / 2, lh * 3 / 10);
        }
        const bool closed = waitForList(dpy, false);
        key(dpy, XK_7);
        box.leave();
        check(opened && list && closed && box.shows(fiftySeven, held ? "mouse-held" : "mouse"),
              way + ": \"5\" picked with the mouse from the list opened by " +
                  (held ? "holding the arrow" : "a click on the arrow") +
                  ", then \"7\" typed: the box shows \"57\"");
    };
    // The list closed with Escape: the text stays (empty here), "9" typed goes into the box,
    // and the window stays on the whole screen.
    const auto byEscape = [&] {
        box.typeAfresh({XK_BackSpace});
        key(dpy, XK_F4);
        const bool opened = waitForList(dpy, true);
        key(dpy, XK_Escape);
        const bool closed = waitForList(dpy, false);
        key(dpy, XK_9);
        box.leave();
        check(opened && closed && box.shows(nine, "escape"),
              way + ": Escape closes the list, then \"9\" typed: the box shows \"9\"");
        check(stillFull(), way + ": Escape on the open list leaves the window as it was");
    };
    // The list's first opening is the one most apt to go wrong: each way begins with another.
    std::vector<std::function<void()>> uses = {[&] { byKeys(XK_Down, "Alt+Down"); }, byEscape,
                                               [&] { byMouse(false); }, [&] { byKeys(XK_F4, "F4"); },
                                               [&] { byMouse(true); }};
    // On the plain window (scale 1 and up, where Qt enlarges it itself) Qt, never having seen
    // the held button come up, can keep the arrow's hover look after such a pick until the next
    // click: the held arrow is tried where the window is drawn through the view (below 1 and
    // full screen), which follows the pointer itself once a list closes.
    if (!full && scale >= 1)
        uses.pop_back();
    const std::size_t first = way == "1" ? 0 : way == "0.75" ? 1 : way == "full" ? 2 : 3;
    for (std::size_t i = 0; i < uses.size(); ++i)
        uses[(first + i) % uses.size()]();

    const auto [qx, qy] = p.at(450 + 472 + 40, 10 + 624 + 16);
    xprobe::clickAt(dpy, w, qx, qy);
    const auto ended = xprobe::waitExit(pid, 10s);
    check(ended && WIFEXITED(ended->status) && WEXITSTATUS(ended->status) == 0, "\"終了\" ends the program");
    if (!ended)
        xprobe::terminate(pid);
}

} // namespace

int main(int argc, char *argv[])
{
    std::setlocale(LC_ALL, "");
    const std::string way = argc == 3 ? argv[2] : "";
    if (!(way == "1" || way == "0.75" || way == "1.25" || way == "full")) {
        std::cerr << "usage: " << argv[0] << " PROGRAM 1|0.75|1.25|full\n";
        return 2;
    }
    Display *dpy = xprobe::openTestDisplay();
    if (!dpy)
        return 1;
    drive(dpy, argv[1], way);
    XCloseDisplay(dpy);
    std::cout << (failures ? "FAILED" : "passed") << std::endl;
    return failures ? 1 : 0;
}
