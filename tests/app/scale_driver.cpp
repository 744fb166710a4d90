// The real program on screens of a classroom's sizes (run it under tests/run-under-xvfb.sh
// --screen WxH, which has no window manager: the window stands where it was mapped). One
// program start a mode.
//   lesson-scale-driver PROGRAM small        on an 800 x 600 screen: the window at 0.75 x the
//                                            design, "終了" on the screen and clickable
//   lesson-scale-driver PROGRAM large        on a 1920 x 1080 screen: the window at 1.5 x, the
//                                            graph frame, a marker and its trace in a manual
//                                            run, a stroke, all at scaled coordinates, clicks
//                                            at scaled points on "Ａさん", "次" and "終了"; F11
//                                            centres the lesson on the whole screen, Escape
//                                            takes it back
//   lesson-scale-driver PROGRAM one REF      with --scale 1 the first picture is REF to the
//                                            pixel, whatever Qt's scaling variables say
// Every mode checks that the program ends by itself with status 0.

#include "tests/app/pngfile.h"
#include "tests/app/xprobe.h"
#include "walk/model.h"

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

namespace {

const std::string &caption = xprobe::lessonCaption;
constexpr int designWidth = 1024, designHeight = 687;

// Window pixels of the design: gamen's client area starts at window (450, 10).
constexpr int gamenX = 450, gamenY = 10;
// "終了" at gamen (472, 624), 81 x 33; in Frame2 (8, 416): "Ａさん" at (24, 24), 81 x 33, and
// "次" at (56, 200), 49 x 41.
constexpr int quitX = gamenX + 472 + 40, quitY = gamenY + 624 + 16;
constexpr int manualAX = 8 + 24 + 40, manualAY = 416 + 24 + 16;
constexpr int nextX = 8 + 56 + 24, nextY = 416 + 200 + 20;

constexpr std::uint32_t background = 0xC0FFC0, axis = 0xC0C0C0, markerA = 0xFF80FF, traceA = 0xFF00FF,
                        quitFace = 0xC0C0FF, red = 0xFF0000, white = 0xFFFFFF;

int failures = 0;

void check(bool ok, const std::string &what)
{
    std::cout << (ok ? "ok   " : "FAIL ") << what << std::endl;
    if (!ok)
        ++failures;
}

std::string hex(std::uint32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(c));
    return text;
}

// The screen pixel inside design pixel (x, y) of a lesson shown at `scale` from `origin`: the
// one under the design pixel's centre.
struct Placement {
    double scale;
    double originX = 0, originY = 0;
    std::pair<int, int> at(double x, double y) const
    {
        return {int(std::floor(originX + (x + 0.5) * scale)), int(std::floor(originY + (y + 0.5) * scale))};
    }
};

pid_t start(const char *program, std::vector<std::string> args)
{
    args.insert(args.begin(), program);
    return xprobe::spawn(program, args);
}

std::optional<Window> waitForLesson(Display *dpy, const Placement &p, std::chrono::seconds limit)
{
    const std::vector<std::pair<int, int>> points = {p.at(5, 100), p.at(gamenX + 80, gamenY + 100),
                                                     p.at(295, 384), p.at(gamenX + 476, gamenY + 628)};
    return xprobe::waitForPicture(dpy, caption, points, {background, axis, markerA, quitFace},
                                  xprobe::Clock::now() + limit);
}

// Waits until every point shows its colour; reports the colours last seen otherwise.
bool waitForColours(Display *dpy, Window w, const std::vector<std::pair<int, int>> &points,
                    const std::vector<std::uint32_t> &colours, const std::string &what)
{
    xprobe::Pixels pixels(dpy);
    const auto until = xprobe::Clock::now() + std::chrono::seconds(10);
    std::optional<std::vector<std::uint32_t>> seen;
    while (xprobe::Clock::now() < until) {
        seen = pixels.read(w, points);
        if (seen && *seen == colours) {
            check(true, what);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::string got;
    for (std::size_t i = 0; seen && i < seen->size(); ++i)
        got += " (" + std::to_string(points[i].first) + ", " + std::to_string(points[i].second) + ") " +
               hex((*seen)[i]) + " for " + hex(colours[i]);
    check(false, what + ":" + (seen ? got : " the window went"));
    return false;
}

std::string sizeText(std::pair<int, int> s)
{
    return std::to_string(s.first) + " x " + std::to_string(s.second);
}

void pressKey(Display *dpy, KeySym key)
{
    const KeyCode code = XKeysymToKeycode(dpy, key);
    XTestFakeKeyEvent(dpy, code, True, CurrentTime);
    XTestFakeKeyEvent(dpy, code, False, CurrentTime);
    XFlush(dpy);
}

// "終了" at its place on the screen ends the program with status 0.
void quitAt(Display *dpy, Window w, pid_t pid, const Placement &p)
{
    const auto [x, y] = p.at(quitX, quitY);
    xprobe::clickAt(dpy, w, x, y);
    const auto e = xprobe::waitExit(pid, std::chrono::seconds(10));
    check(e && WIFEXITED(e->status) && WEXITSTATUS(e->status) == 0,
          "a click at (" + std::to_string(x) + ", " + std::to_string(y) + ") on \"終了\" ends the program with status 0");
    if (!e)
        xprobe::terminate(pid);
}

void small(Display *dpy, const char *program)
{
    const Placement p{0.75};
    const pid_t pid = start(program, {});
    const auto w = waitForLesson(dpy, p, std::chrono::seconds(30));
    check(w.has_value(), "the window shows the lesson at 0.75 x on an 800 x 600 screen");
    if (!w) {
        xprobe::terminate(pid);
        return;
    }
    check(xprobe::windowSize(dpy, *w) == std::pair(768, 515),
          "the window is 768 x 515: " + sizeText(xprobe::windowSize(dpy, *w)));
    // The bottom right corner of the design, beside "終了", is on the screen.
    waitForColours(dpy, *w, {p.at(1020, 684), p.at(quitX, quitY - 10)}, {background, quitFace},
                   "the window's bottom right corner and \"終了\" stand on the screen");
    quitAt(dpy, *w, pid, p);
}

void large(Display *dpy, const char *program)
{
    const Placement p{1.5};
    const pid_t pid = start(program, {});
    const auto w = waitForLesson(dpy, p, std::chrono::seconds(30));
    check(w.has_value(), "the window shows the lesson at 1.5 x on a 1920 x 1080 screen");
    if (!w) {
        xprobe::terminate(pid);
        return;
    }
    // 687 x 1.5 = 1030.5 rows: the last one is half the design's last row.
    check(xprobe::windowSize(dpy, *w) == std::pair(1536, 1031),
          "the window is 1536 x 1031: " + sizeText(xprobe::windowSize(dpy, *w)));

    // The graph frame: the distance axis (4 px wide at gamen x 80) is 6 screen pixels wide,
    // between the graph's white, with no colour between the two.
    {
        const auto row = xprobe::grab(dpy, *w, int(std::floor((gamenX + 74) * 1.5)), int((gamenY + 100.5) * 1.5), 18, 1);
        int grey = 0, other = 0;
        for (std::uint32_t c : row)
            c == axis ? ++grey : c == white ? 0 : ++other;
        check(grey == 6 && other == 0, "the distance axis is 6 screen pixels wide, crisp (" + std::to_string(grey) +
                                           " grey, " + std::to_string(other) + " other)");
    }

    // A manual run of walker A from a click at the scaled "Ａさん": the marker stops at the
    // first minute with its trace on the graph; "次" at its scaled place goes on to the second.
    const auto [ax, ay] = p.at(manualAX, manualAY);
    xprobe::clickAt(dpy, *w, ax, ay);
    for (float t : {10.0f, 20.0f}) {
        const double top = std::nearbyint(walk::MarkerTop(walk::Walker::A, t));
        const double gx = walk::GraphX(t) / 2 + 40, gy = (walk::GraphY(walk::Walker::A, t) + 375) / 2;
        waitForColours(dpy, *w, {p.at(295, top + 16), p.at(gamenX + gx, gamenY + gy), p.at(295, 392)},
                       {markerA, traceA, 0xE0E0E0},
                       "walker A's marker stands at Top " + std::to_string(int(top)) + " and its trace halfway to minute " +
                           std::to_string(int(t / 10)));
        if (t == 10.0f) {
            const auto [nx, ny] = p.at(nextX, nextY);
            xprobe::clickAt(dpy, *w, nx, ny);
        }
    }

    // A stroke on the graph from gamen (140, 150) to (220, 150), where no grid line crosses at
    // the probes: the pointer at the scaled points draws the thin red pen there, 2 design
    // pixels wide, 3 screen pixels, from the very pixel the pointer stood on.
    const auto [sx, sy] = p.at(gamenX + 140, gamenY + 150);
    const auto [ex, ey] = p.at(gamenX + 220, gamenY + 150);
    xprobe::pointTo(dpy, *w, sx, sy);
    xprobe::mouseButton(dpy, Button1, true);
    for (int x = sx; x <= ex; x += 6)
        xprobe::pointTo(dpy, *w, x, sy);
    xprobe::pointTo(dpy, *w, ex, ey);
    xprobe::mouseButton(dpy, Button1, false);
    const auto [mx, my] = p.at(gamenX + 160, gamenY + 150);
    if (waitForColours(dpy, *w, {{sx, sy}, {mx, my}, {ex, ey}}, {red, red, red},
                       "the stroke is drawn where the pointer went")) {
        const auto column = xprobe::grab(dpy, *w, mx, my - 8, 1, 17);
        int reds = 0, other = 0;
        for (std::uint32_t c : column)
            c == red ? ++reds : c == white ? 0 : ++other;
        check(reds == 3 && other == 0, "the stroke is 3 screen pixels wide, crisp (" + std::to_string(reds) +
                                           " red, " + std::to_string(other) + " other)");
    }

    // F11: the whole screen, the lesson centred at the largest scale that fits (1.5 again),
    // on the window's colour; Escape: the window as it was.
    pressKey(dpy, XK_F11);
    const auto full = xprobe::waitForShownWindow(dpy, caption, {1920, 1080});
    check(full.has_value(), "F11: the window covers the screen");
    if (full) {
        const Placement centred{1.5, (1920 - 1536) / 2.0, (1080 - 1030.5) / 2.0};
        waitForColours(dpy, *full,
                       {{20, 540}, {1900, 540}, {960, 5}, {960, 1075}, centred.at(5, 100),
                        centred.at(gamenX + 80, gamenY + 100), centred.at(295, 318)},
                       {background, background, background, background, background, axis, markerA},
                       "F11: the lesson stands centred on the window's colour");
    }
    pressKey(dpy, XK_Escape);
    const auto back = xprobe::waitForShownWindow(dpy, caption, {1536, 1031});
    check(back.has_value(), "Escape: the window is 1536 x 1031 again");
    if (!back) {
        xprobe::terminate(pid);
        return;
    }
    waitForColours(dpy, *back, {p.at(295, 318), {mx, my}}, {markerA, red},
                   "Escape: the marker and the stroke stand where they stood");
    quitAt(dpy, *back, pid, p);
}

void one(Display *dpy, const char *program, const char *referencePath)
{
    int width = 0, height = 0;
    std::vector<std::uint32_t> reference;
    if (!xprobe::loadPng(referencePath, width, height, reference) || width != designWidth || height != designHeight) {
        check(false, std::string("the reference picture ") + referencePath + " is read");
        return;
    }
    const Placement p{1};
    const pid_t pid = start(program, {"--scale", "1"});
    const auto w = waitForLesson(dpy, p, std::chrono::seconds(30));
    check(w.has_value(), "with --scale 1 the window shows the lesson at its design size");
    if (!w) {
        xprobe::terminate(pid);
        return;
    }
    check(xprobe::windowSize(dpy, *w) == std::pair(designWidth, designHeight),
          "the window is 1024 x 687: " + sizeText(xprobe::windowSize(dpy, *w)));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto seen = xprobe::grab(dpy, *w, 0, 0, designWidth, designHeight);
    long differ = 0;
    for (std::size_t i = 0; i < seen.size() && i < reference.size(); ++i)
        differ += seen[i] != reference[i];
    check(seen.size() == reference.size() && differ == 0,
          "the picture is the reference's (" + std::to_string(differ) + " pixels differ)");
    if (differ != 0) {
        const std::string out = "/tmp/lesson-scale-one-" + std::to_string(getpid()) + ".png";
        if (xprobe::savePng(out, designWidth, designHeight, seen))
            std::cout << "     the picture seen is in " << out << std::endl;
    }
    quitAt(dpy, *w, pid, p);
}

} // namespace

int main(int argc, char *argv[])
{
    const std::string mode = argc >= 3 ? argv[2] : "";
    if (!(mode == "small" || mode == "large" || (mode == "one" && argc == 4))) {
        std::cerr << "usage: lesson-scale-driver PROGRAM small|large|one REF\n";
        return 2;
    }
    Display *dpy = xprobe::openTestDisplay();
    if (!dpy)
        return 1;
    if (mode == "small")
        small(dpy, argv[1]);
    else if (mode == "large")
        large(dpy, argv[1]);
    else
        one(dpy, argv[1], argv[3]);
    XCloseDisplay(dpy);
    std::cout << (failures ? "FAILED" : "passed") << std::endl;
    return failures ? 1 : 0;
}
