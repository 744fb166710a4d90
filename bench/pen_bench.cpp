// From a move of the mouse to the pixel on the screen: the real program on a real X server,
// the mouse moved through XTEST with the left button held on gamen, the new segment's end
// watched off the server. Three ways of drawing, on fresh white paper right of the graph:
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

} // namespace

int main(int argc, char *argv[])
{
    const std::string program = argc > 1 ? argv[1] : LESSON_PROGRAM;
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "pen_bench: no X display (run it under tests/run-under-xvfb.sh)\n");
        return 2;
    }
    xprobe::ignoreXErrors();
    const pid_t pid = xprobe::spawn(program);
    const auto w = xprobe::waitForPicture(dpy, "４.比例と反比例 (by z.Quorin)",
                                          {{5, 100}, {450 + 80, 10 + 100}, {295, 384}, {450 + 476, 10 + 628}},
                                          {0xC0FFC0, 0xC0C0C0, 0xFF80FF, 0xC0C0FF},
                                          xprobe::Clock::now() + std::chrono::seconds(30));
    if (!w) {
        std::fprintf(stderr, "pen_bench: the lesson never showed its picture\n");
        xprobe::terminate(pid);
        return 2;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const std::vector<std::pair<int, int>> path = paperPath();
    Pen pen(dpy, *w);
    for (auto [x, y] : {path.front(), path.back(), std::pair{(paperLeft + paperRight) / 2, paperTop}})
        if (xprobe::grab(dpy, *w, x - 2, y - 2, 5, 5) != std::vector<std::uint32_t>(25, 0xFFFFFF)) {
            std::fprintf(stderr, "pen_bench: the paper at (%d, %d) is not white\n", x, y);
            xprobe::terminate(pid);
            return 2;
        }

    pen.moveTo(path.front().first, path.front().second);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pen.button(true);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    using namespace std::chrono_literals;
    constexpr int idleMoves = 40, pacedMoves = 200, backToBackMoves = 200;
    std::size_t at = 0;
    const auto idle = draw(pen, path, at, idleMoves, [](auto last, bool allShown) {
        return allShown ? last + 50ms : xprobe::Clock::time_point::max();
    });
    at += idleMoves;
    const auto paced = draw(pen, path, at, pacedMoves, [](auto last, bool) { return last + 8ms; });
    at += pacedMoves;
    const auto backToBack = draw(pen, path, at, backToBackMoves, [](auto last, bool allShown) {
        return allShown ? last : xprobe::Clock::time_point::max();
    });
    pen.button(false);
    xprobe::terminate(pid);
    XCloseDisplay(dpy);
    if (idle.empty() || paced.empty() || backToBack.empty()) {
        std::fprintf(stderr, "pen_bench: a segment never showed\n");
        return 2;
    }

    std::printf("pen: from a mouse move on gamen (XTEST) to its pixel on the X server, the real program\n");
    std::printf("  %-36s %8s %8s %8s\n", "moves", "median", "90 %", "worst");
    auto row = [](const char *name, std::vector<double> v) {
        std::sort(v.begin(), v.end());
        std::printf("  %-36s %6.2f ms %6.2f ms %6.2f ms\n", name, median(v), v[v.size() * 9 / 10], worst(v));
    };
    row("on an idle screen", idle);
    row("every 8 ms", paced);
    row("back to back", backToBack);
    const double worstCase = std::max(worst(paced), worst(backToBack));
    std::printf("  goals: worst case (every 8 ms, back to back) <= 4 ms: %s (%.2f ms); "
                "median on an idle screen <= 1 ms: %s (%.2f ms)\n",
                worstCase <= 4 ? "met" : "NOT met", worstCase, median(idle) <= 1 ? "met" : "NOT met",
                median(idle));
    std::printf("  (the code as it stood on 2026-12-22: worst case 21.5-24.8 ms, idle median 1.2-2.6 ms)\n");
    return 0;
}
