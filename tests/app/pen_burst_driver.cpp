// The pen on the real program when its moves come in a burst (run it under
// tests/run-under-xvfb.sh), with real X input through XTEST.
//   lesson-pen-burst-driver PROGRAM
//
// A teacher draws while the program is busy for a moment, in a step of a run or while the
// machine is loaded: the moves pile up unread and reach the program together. Each of them is
// a point the hand passed through, so the stroke must still turn at every corner. Here the
// program is held still (SIGSTOP) while a bold blue square wave is drawn, released and the
// pointer taken away off gamen; when it goes on, every corner and every side of the wave must
// be inked, not a single straight line from where the burst began to where it ended.

#include "tests/app/xprobe.h"

#include <algorithm>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct Point {
    int x, y;
};

// gamen's client area starts at window (450, 10).
constexpr int gamenX = 450, gamenY = 10;
Point window(Point g)
{
    return {g.x + gamenX, g.y + gamenY};
}

constexpr Point boldBlue{528 + 20, 32 + 8}; // Option1(6), in gamen
constexpr Point quit{472 + 40, 624 + 16};   // "終了", in gamen
constexpr Point road{300, 600};             // window pixels: the road band, which takes no mouse
constexpr std::uint32_t white = 0xFFFFFF, blue = 0x0000FF;

// The wave, in gamen pixels, on bare graph surface below the time axis: its sides keep off the
// grid lines (every 50 px from x = 80, and y = 457), which lie above any stroke.
const std::vector<Point> wave = {{95, 410},  {145, 410}, {145, 510}, {195, 510}, {195, 410},
                                 {245, 410}, {245, 510}, {295, 510}, {295, 410}, {345, 410}};
// Every corner and a point inside each side.
const std::vector<Point> inked = {{95, 410},  {120, 410}, {145, 410}, {145, 480}, {145, 510},
                                  {170, 510}, {195, 510}, {195, 480}, {195, 410}, {220, 410},
                                  {245, 410}, {245, 480}, {245, 510}, {270, 510}, {295, 510},
                                  {295, 480}, {295, 410}, {320, 410}, {345, 410}};

int failures = 0;
void check(bool ok, const std::string &what)
{
    std::cout << (ok ? "ok   " : "FAIL ") << what << std::endl;
    if (!ok)
        ++failures;
}

class Pen {
public:
    Pen(Display *dpy, Window w) : m_dpy(dpy), m_w(w), m_pixels(dpy) {}

    void moveTo(Point windowPixel)
    {
        xprobe::pointTo(m_dpy, m_w, windowPixel.x, windowPixel.y);
        XSync(m_dpy, False);
    }
    void button(bool down)
    {
        xprobe::mouseButton(m_dpy, Button1, down);
        XSync(m_dpy, False);
    }
    // The colours at these gamen pixels; empty if the window could not be read.
    std::vector<std::uint32_t> at(const std::vector<Point> &gs)
    {
        std::vector<std::pair<int, int>> points;
        for (Point g : gs)
            points.push_back({window(g).x, window(g).y});
        return m_pixels.read(m_w, points).value_or(std::vector<std::uint32_t>{});
    }
    // Waits, at most `within`, until every one of the points shows `colour`.
    bool waitFor(const std::vector<Point> &gs, std::uint32_t colour, std::chrono::milliseconds within)
    {
        const auto until = xprobe::Clock::now() + within;
        for (;;) {
            const auto seen = at(gs);
            if (!seen.empty() &&
                std::all_of(seen.begin(), seen.end(), [&](std::uint32_t c) { return c == colour; }))
                return true;
            if (xprobe::Clock::now() >= until)
                return false;
            std::this_thread::sleep_for(5ms);
        }
    }

private:
    Display *m_dpy;
    Window m_w;
    xprobe::Pixels m_pixels;
};

// Holds the process still until it is let go, as a busy program that reads nothing.
bool hold(pid_t pid)
{
    int status = 0;
    return kill(pid, SIGSTOP) == 0 && waitpid(pid, &status, WUNTRACED) == pid && WIFSTOPPED(status);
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
    const auto w = xprobe::waitForPicture(dpy, xprobe::lessonCaption, {{5, 100}, {295, 384}},
                                          {0xC0FFC0, 0xFF80FF}, xprobe::Clock::now() + 30s);
    check(w.has_value(), "the window appears with its first picture");
    if (!w) {
        xprobe::terminate(pid);
        return 1;
    }
    Pen pen(dpy, *w);
    check(pen.at(inked) == std::vector<std::uint32_t>(inked.size(), white), "the wave's pixels start white");

    // The bold blue pen, and the wave's first pixel drawn with the program reading each move.
    pen.moveTo(window(boldBlue));
    pen.button(true);
    pen.button(false);
    pen.moveTo(window(wave.front()));
    pen.button(true);
    pen.moveTo(window({wave.front().x + 1, wave.front().y}));
    check(pen.waitFor({wave.front()}, blue, 10s), "the stroke begins in bold blue");

    // The rest of the wave, the release and a move away from gamen, all while the program
    // reads nothing.
    const bool held = hold(pid);
    check(held, "the program is held still");
    for (std::size_t i = 1; i < wave.size(); ++i)
        pen.moveTo(window(wave[i]));
    pen.button(false);
    pen.moveTo(road);
    // The server has sent every event once its last request is answered; a moment more lets
    // them all arrive before the program reads again.
    std::this_thread::sleep_for(50ms);
    kill(pid, SIGCONT);

    // The burst has been handled when the wave's end shows; its corners come with it or never.
    const bool ended = pen.waitFor({wave.back()}, blue, 10s);
    check(ended, "the stroke reaches the point of the release");
    const bool whole = pen.waitFor(inked, blue, ended ? 2s : 0s);
    std::string missing;
    const auto seen = pen.at(inked);
    for (std::size_t i = 0; i < inked.size() && i < seen.size(); ++i)
        if (seen[i] != blue)
            missing += " (" + std::to_string(inked[i].x) + ", " + std::to_string(inked[i].y) + ")";
    check(whole, "every corner and side of the wave is inked, as the moves went" +
                     (missing.empty() ? std::string() : ";" + missing + " not blue"));

    xprobe::clickAt(dpy, *w, window(quit).x, window(quit).y);
    const auto exited = xprobe::waitExit(pid, 5s);
    check(exited && WIFEXITED(exited->status) && WEXITSTATUS(exited->status) == 0,
          "\"終了\" ends the program with status 0");
    if (!exited)
        xprobe::terminate(pid);
    XCloseDisplay(dpy);
    return failures == 0 ? 0 : 1;
}
