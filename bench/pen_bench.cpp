// From a move of the mouse to the pixel on the screen: the real program on a real X server,
// beside a plain Qt window that draws with the mouse (bench/pen_window.cpp, the floor), each
// started afresh in turn. The mouse is moved through XTEST with the left button held, and the
// new segment's end is watched off the server: a move's time runs from just before its XTEST
// request is sent to the reply of the first read of the server's pixels (XGetImage, every
// 50 us) that shows ink there. That is the time until the server holds the pixel, plus at most
// one read's round trip and pause. Three ways of drawing, on fresh white paper right of the
// graph:
//  - on an idle screen: one move, then nothing until it shows and 50 ms more;
//  - moves every 8 ms, whether or not the last has shown;
//  - back to back: each move as soon as the last one shows.
// Run under tests/run-under-xvfb.sh.
//   pen_bench [PROGRAM]

#include "tests/app/xprobe.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <string>
#include <sys/prctl.h>
#include <vector>

namespace {

using Ms = std::chrono::duration<double, std::milli>;

// Window pixels of the white paper between the graph's last grid line and the right border
// of gamen, above "表示速度".
constexpr int paperLeft = 892, paperRight = 1000, paperTop = 432, paperBottom = 557;
constexpr int stepX = 4, stepY = 5;

// The pen's path over the paper: rows 5 px apart, 4 px a move, turning at each end.
std::vector<std::pair<int, int>> paperPath()
{
    std::vector<std::pair<int, int>> path;
    bool right = true;
    for (int y = paperTop; y <= paperBottom; y += stepY) {
        for (int i = 0; i <= (paperRight - paperLeft) / stepX; ++i)
            path.emplace_back(right ? paperLeft + i * stepX : paperRight - i * stepX, y);
        right = !right;
    }
    return path;
}

class Pen {
public:
    Pen(Display *dpy, Window w) : m_dpy(dpy), m_w(w)
    {
        Window child = 0;
        XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), 0, 0, &m_rootX, &m_rootY, &child);
    }
    void moveTo(int x, int y)
    {
        XTestFakeMotionEvent(m_dpy, DefaultScreen(m_dpy), m_rootX + x, m_rootY + y, CurrentTime);
        XFlush(m_dpy);
    }
    void button(bool down)
    {
        XTestFakeButtonEvent(m_dpy, Button1, down ? True : False, CurrentTime);
        XFlush(m_dpy);
    }
    // The two pixels just behind the end of the segment from `from` to `to`: none of them
    // belongs to the segment before it. True once either is no longer white.
    bool inked(std::pair<int, int> from, std::pair<int, int> to) const
    {
        const int dx = (to.first > from.first) - (to.first < from.first);
        const int dy = (to.second > from.second) - (to.second < from.second);
        const int x = to.first - dx, y = to.second - dy;
        const std::vector<std::uint32_t> seen =
            xprobe::grab(m_dpy, m_w, std::min(x, x - dy), std::min(y, y - dx), dy ? 2 : 1, dx ? 2 : 1);
        for (std::uint32_t c : seen)
            if (c != 0xFFFFFF)
                return true;
        return false;
    }

private:
    Display *m_dpy;
    Window m_w;
    int m_rootX = 0, m_rootY = 0;
};

struct Move {
    std::pair<int, int> from, to;
    xprobe::Clock::time_point sent;
};

// Moves along `path` from index `first` for `count` moves, sending each at the time `when`
// gives (from the previous send and whether all sent so far have shown); returns each move's
// milliseconds from the send to its pixel, or an empty list when a pixel never showed.
template <class When>
std::vector<double> draw(Pen &pen, const std::vector<std::pair<int, int>> &path, std::size_t first, int count,
                         When when)
{
    std::vector<double> latency;
    std::deque<Move> pending;
    std::size_t next = first;
    auto lastSend = xprobe::Clock::now() - std::chrono::seconds(1);
    while (int(latency.size()) < count) {
        const auto now = xprobe::Clock::now();
        if (int(latency.size() + pending.size()) < count && next + 1 < path.size() &&
            now >= when(lastSend, pending.empty())) {
            pen.moveTo(path[next + 1].first, path[next + 1].second);
            lastSend = xprobe::Clock::now();
            pending.push_back({path[next], path[next + 1], lastSend});
            ++next;
        }
        // Pixels show in the order of the moves: look at the oldest still pending.
        while (!pending.empty() && pen.inked(pending.front().from, pending.front().to)) {
            latency.push_back(Ms(xprobe::Clock::now() - pending.front().sent).count());
            pending.pop_front();
        }
        if (!pending.empty() && xprobe::Clock::now() - pending.front().sent > std::chrono::seconds(2))
            return {};
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    return latency;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double worst(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

struct Drawn {
    std::vector<double> idle, paced, backToBack;
};

struct Subject {
    const char *name;
    std::string program, caption;
};

// Starts the program, waits for its picture and draws the three ways; nullopt when something
// never showed (said on stderr).
std::optional<Drawn> drawOn(Display *dpy, const Subject &s)
{
    const pid_t pid = xprobe::spawn(s.program);
    const auto w = xprobe::waitForPicture(
        dpy, s.caption, {{5, 100}, {450 + 80, 10 + 100}, {295, 384}, {450 + 476, 10 + 628}},
        {0xC0FFC0, 0xC0C0C0, 0xFF80FF, 0xC0C0FF}, xprobe::Clock::now() + std::chrono::seconds(30));
    if (!w) {
        std::fprintf(stderr, "pen_bench: the %s never showed its picture\n", s.name);
        xprobe::terminate(pid);
        return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::vector<std::pair<int, int>> path = paperPath();
    Pen pen(dpy, *w);
    for (auto [x, y] : {path.front(), path.back(), std::pair{(paperLeft + paperRight) / 2, paperTop}})
        if (xprobe::grab(dpy, *w, x - 2, y - 2, 5, 5) != std::vector<std::uint32_t>(25, 0xFFFFFF)) {
            std::fprintf(stderr, "pen_bench: the paper of the %s at (%d, %d) is not white\n", s.name, x, y);
            xprobe::terminate(pid);
            return std::nullopt;
        }

    pen.moveTo(path.front().first, path.front().second);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pen.button(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    using namespace std::chrono_literals;
    constexpr int idleMoves = 40, pacedMoves = 200, backToBackMoves = 200;
    std::size_t at = 0;
    Drawn d;
    d.idle = draw(pen, path, at, idleMoves, [](auto last, bool allShown) {
        return allShown ? last + 50ms : xprobe::Clock::time_point::max();
    });
    at += idleMoves;
    d.paced = draw(pen, path, at, pacedMoves, [](auto last, bool) { return last + 8ms; });
    at += pacedMoves;
    d.backToBack = draw(pen, path, at, backToBackMoves, [](auto last, bool allShown) {
        return allShown ? last : xprobe::Clock::time_point::max();
    });
    pen.button(false);
    xprobe::terminate(pid);
    if (d.idle.empty() || d.paced.empty() || d.backToBack.empty()) {
        std::fprintf(stderr, "pen_bench: a segment on the %s never showed\n", s.name);
        return std::nullopt;
    }
    return d;
}

void append(std::vector<double> &to, const std::vector<double> &from)
{
    to.insert(to.end(), from.begin(), from.end());
}

} // namespace

int main(int argc, char *argv[])
{
    // The pauses between reads of the server's pixels are what the figures are read off: they
    // should last the 50 us asked for, not the kernel's usual slack on top.
    prctl(PR_SET_TIMERSLACK, 1UL);
    const std::string program = argc > 1 ? argv[1] : LESSON_PROGRAM;
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "pen_bench: no X display (run it under tests/run-under-xvfb.sh)\n");
        return 2;
    }
    xprobe::ignoreXErrors();
    const Subject subjects[] = {{"lesson", program, xprobe::lessonCaption},
                                {"plain window", PEN_WINDOW, "pen bench: plain window"}};
    // Two rounds, each program once a round, in turns, so that neither always goes first.
    constexpr int rounds = 2;
    Drawn all[2];
    for (int r = 0; r < rounds; ++r)
        for (int k = 0; k < 2; ++k) {
            const int which = (r + k) % 2;
            const std::optional<Drawn> d = drawOn(dpy, subjects[which]);
            if (!d)
                return 2;
            append(all[which].idle, d->idle);
            append(all[which].paced, d->paced);
            append(all[which].backToBack, d->backToBack);
        }
    XCloseDisplay(dpy);

    std::printf(
        "pen: from a mouse move (XTEST) to its pixel on the X server, the real program beside a plain Qt\n"
        "window drawing with the mouse, %d rounds each in turns\n",
        rounds);
    std::printf("  %-20s %28s   %28s   %s\n", "moves", "lesson: median  90 %  worst",
                "plain window: median 90 % worst", "medians lesson/plain");
    auto row = [](const char *name, std::vector<double> lesson, std::vector<double> plain) {
        std::sort(lesson.begin(), lesson.end());
        std::sort(plain.begin(), plain.end());
        std::printf("  %-20s %7.2f %7.2f %7.2f ms   %7.2f %7.2f %7.2f ms   %.2f\n", name, median(lesson),
                    lesson[lesson.size() * 9 / 10], worst(lesson), median(plain),
                    plain[plain.size() * 9 / 10], worst(plain), median(lesson) / median(plain));
    };
    row("on an idle screen", all[0].idle, all[1].idle);
    row("every 8 ms", all[0].paced, all[1].paced);
    row("back to back", all[0].backToBack, all[1].backToBack);
    const double worstCase = std::max(worst(all[0].paced), worst(all[0].backToBack));
    const double plainWorst = std::max(worst(all[1].paced), worst(all[1].backToBack));
    std::printf(
        "  goals: worst case (every 8 ms, back to back) <= 4 ms: %s (%.2f ms; the plain window %.2f ms); "
        "median on an idle screen <= 1 ms: %s (%.2f ms; the plain window %.2f ms)\n",
        worstCase <= 4 ? "met" : "NOT met", worstCase, plainWorst,
        median(all[0].idle) <= 1 ? "met" : "NOT met", median(all[0].idle), median(all[1].idle));
    std::printf("  (the code as it stood on 2026-12-22: worst case 21.5-24.8 ms, idle median 1.2-2.6 ms)\n");
    return 0;
}
