// The mouse over the controls inside the graph area, on the real program under an X server
// (run it under tests/run-under-xvfb.sh), with real X input through XTEST. One start of the
// program serves the whole table.
//   lesson-gamen-mouse-driver PROGRAM
// With LESSON_FAILURE_PICTURES=DIR set, the window's picture after each failing row is saved
// there as a PNG file.
//
// The board is first made as a lesson leaves it: walker A's run has ended (time box " 10.0",
// marker at the park, complete graph shown), a blue stroke crosses the graph and runs on
// beneath the pens, the bold eraser is chosen and its circle stands on the graph. Then every
// windowed control and every label inside gamen is pressed with each button, hovered with no
// button, and dragged from across the graph. After each, the drawing, the time box, the
// markers, the complete graph and the eraser circle are read off the server and must be as
// they were; only what the control itself does on a left click (a pen choice, "CLS") may
// change them, and that is checked and undone. Presses and moves on gamen's own surface, a
// grid line and the circle show that the test sees a reset and a moving circle when they
// happen. Between rows a click on the check box of the graph trace, which has no handler,
// tells when the program has handled everything before it.

#include "tests/app/pngfile.h"
#include "tests/app/xprobe.h"

#include <X11/keysym.h>
#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

namespace {

using namespace std::chrono_literals;

const std::string &caption = xprobe::lessonCaption;

struct Point {
    int x, y;
};

// gamen's client area starts at window (450, 10) and measures 565 x 669.
constexpr int gamenX = 450, gamenY = 10, graphWidth = 472, gamenHeight = 669;
Point window(Point g)
{
    return {g.x + gamenX, g.y + gamenY};
}

// Window pixels of what lies outside gamen.
constexpr Point command1{136 + 16 + 40, 416 + 24 + 16};   // "Ａさん", automatic
constexpr int checkX = 104, checkY = 272, checkSize = 17; // Check5, the graph trace: no handler
constexpr int text1X = 104, text1Y = 56, text1W = 81, text1H = 33;
constexpr int roadX = 264, roadY = 8, roadW = 177, roadH = 672; // the band with the markers

// gamen pixels. The eraser circle stands in an empty cell of the grid; the blue stroke goes
// from the graph to the right under the pens, up beneath them and back to the left, in
// straight runs whose corners are points of the path.
constexpr Point circleAt{305, 150};
constexpr int circleReach = 14; // the bold circle is 25 across
const std::vector<Point> strokePath = {{400, 140}, {465, 140}, {540, 140}, {540, 100}, {540, 60}, {465, 60}};
// Where the stroke shows: on the graph, and between the pens it runs beneath.
const std::vector<Point> strokeOnGraph = {{420, 140}, {468, 140}, {468, 60}};
const std::vector<Point> strokeBetweenPens = {{475, 140}, {524, 140}, {540, 132},
                                              {540, 105}, {524, 60},  {475, 60}};
// Walker A's complete graph, from the origin (80, 375) to the park at (180, 47).
const std::vector<Point> completeGraphA = {{90, 342}, {175, 63}};
constexpr std::uint32_t white = 0xFFFFFF, blue = 0x0000FF, magenta = 0xFF00FF;
// A drag that begins on a control comes across the graph and over the stroke.
const std::vector<Point> dragPath = {{420, 125}, {420, 135}, {420, 145}, {420, 160}};
// Bare graph surface and a vertical grid line, away from the stroke and the circle.
constexpr Point bareSurface{205, 600}, gridLine{230, 520};

enum class Kind { Pen, Clear, Quit, Box, Label };

struct Target {
    std::string name;
    Kind kind;
    Point at; // gamen pixels
    int pen = -1;
};

// Every windowed control inside gamen, and every label there.
std::vector<Target> targets()
{
    // Option1 elements: left, top, width (17 high); the whole button takes the mouse.
    const struct {
        int index, left, top, width;
        const char *caption;
    } pens[] = {
        {0, 528, 112, 41, "赤"},       {1, 480, 136, 41, "黄"},      {2, 528, 136, 41, "青"},
        {3, 480, 184, 65, "消しゴム"}, {4, 528, 8, 41, "赤"},        {5, 480, 32, 41, "黄"},
        {6, 528, 32, 41, "青"},        {7, 480, 80, 65, "消しゴム"}, {8, 480, 160, 41, "緑"},
        {9, 528, 160, 41, "紫"},       {10, 480, 56, 41, "緑"},      {11, 528, 56, 41, "紫"},
    };
    std::vector<Target> out;
    for (const auto &p : pens)
        out.push_back({"Option1(" + std::to_string(p.index) + ") \"" + p.caption + "\"",
                       Kind::Pen,
                       {p.left + p.width / 2, p.top + 8},
                       p.index});
    out.push_back({"Command7 \"CLS\"", Kind::Clear, {520, 220}});
    out.push_back({"Text2", Kind::Box, {528, 258}});
    out.push_back({"Text3", Kind::Box, {528, 294}});
    out.push_back({"Combo1 field", Kind::Box, {522, 602}});
    out.push_back({"Combo1 arrow", Kind::Box, {546, 602}});
    out.push_back({"end \"終了\"", Kind::Quit, {512, 640}});
    // Labels: a point just inside the corner of each caption, as placed at load.
    const struct {
        const char *name;
        int left, top;
    } labels[] = {
        {"Label4(2) \"太字\"", 472, 8},    {"Label4(1) \"細字\"", 472, 112},
        {"Label3 \"表示速度\"", 488, 568}, {"Label13(0) \"10\"", 165, 380},
        {"Label13(1) \"20\"", 265, 380},   {"Label13(2) \"30\"", 365, 380},
        {"Label14 \"(分)\"", 410, 380},    {"Label15 \"０\"", 50, 362},
        {"Label16(0) \" 600\"", 24, 280},  {"Label16(1) \" 1200\"", 10, 198},
        {"Label16(2) \" 1800\"", 10, 116}, {"Label16(3) \" 2400\"", 10, 34},
        {"Label16(4) \"-600\"", 18, 444},  {"Label16(5) \"-1200\"", 4, 526},
        {"Label16(6) \"-1800\"", 4, 608},  {"Label17 \"(m)\"", 30, 5},
    };
    for (const auto &l : labels)
        out.push_back({l.name, Kind::Label, {l.left + 6, l.top + 8}});
    return out;
}

int failures = 0;
std::function<void(const std::string &)> onFailure;
void check(bool ok, const std::string &what)
{
    std::cout << (ok ? "ok   " : "FAIL ") << what << std::endl;
    if (!ok) {
        ++failures;
        if (onFailure)
            onFailure(what);
    }
}

// What the rows must leave alone, as read off the server.
struct Board {
    std::vector<std::uint32_t> text1, road, graph, betweenPens;
};

// Where two boards differ, in pixels; the graph apart from the circle's box, and that box.
struct Difference {
    int text1 = 0, road = 0, graph = 0, circle = 0, betweenPens = 0;
    bool none() const { return text1 + road + graph + circle + betweenPens == 0; }
    std::string text() const
    {
        return "time box " + std::to_string(text1) + ", road " + std::to_string(road) + ", graph " +
               std::to_string(graph) + ", eraser circle " + std::to_string(circle) +
               ", stroke beneath the pens " + std::to_string(betweenPens) + " pixels differ";
    }
};

bool inCircleBox(int gx, int gy)
{
    return std::abs(gx - circleAt.x) <= circleReach && std::abs(gy - circleAt.y) <= circleReach;
}

int differing(const std::vector<std::uint32_t> &a, const std::vector<std::uint32_t> &b)
{
    if (a.size() != b.size())
        return int(std::max(a.size(), b.size()));
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

class Session {
public:
    Session(Display *dpy, Window w) : m_dpy(dpy), m_w(w), m_pixels(dpy) {}

    Display *dpy() const { return m_dpy; }

    // Each move is given the time to be read on its own, as a hand moving the mouse gives it.
    void pointTo(Point p)
    {
        xprobe::pointTo(m_dpy, m_w, p.x, p.y);
        XSync(m_dpy, False);
        std::this_thread::sleep_for(6ms);
    }
    void pointToGamen(Point g) { pointTo(window(g)); }
    void press(unsigned int button) { xprobe::mouseButton(m_dpy, button, true); }
    void release(unsigned int button) { xprobe::mouseButton(m_dpy, button, false); }
    void click(Point p)
    {
        pointTo(p);
        press(Button1);
        release(Button1);
    }
    void tap(KeySym sym)
    {
        const KeyCode code = XKeysymToKeycode(m_dpy, sym);
        XTestFakeKeyEvent(m_dpy, code, True, CurrentTime);
        XTestFakeKeyEvent(m_dpy, code, False, CurrentTime);
        XFlush(m_dpy);
    }

    std::uint32_t at(Point g)
    {
        const auto seen = m_pixels.read(m_w, {{window(g).x, window(g).y}});
        return seen ? seen->front() : 0x1000000;
    }
    std::vector<std::uint32_t> at(const std::vector<Point> &gs)
    {
        std::vector<std::uint32_t> out;
        for (Point g : gs)
            out.push_back(at(g));
        return out;
    }

    Board board()
    {
        return {xprobe::grab(m_dpy, m_w, text1X, text1Y, text1W, text1H),
                xprobe::grab(m_dpy, m_w, roadX, roadY, roadW, roadH),
                xprobe::grab(m_dpy, m_w, gamenX, gamenY, graphWidth, gamenHeight), at(strokeBetweenPens)};
    }

    static Difference compare(const Board &a, const Board &b)
    {
        Difference d;
        d.text1 = differing(a.text1, b.text1);
        d.road = differing(a.road, b.road);
        d.betweenPens = differing(a.betweenPens, b.betweenPens);
        if (a.graph.size() != b.graph.size() || a.graph.size() != std::size_t(graphWidth) * gamenHeight) {
            d.graph = graphWidth * gamenHeight;
            return d;
        }
        for (int y = 0; y < gamenHeight; ++y)
            for (int x = 0; x < graphWidth; ++x) {
                const std::size_t i = std::size_t(y) * graphWidth + x;
                if (a.graph[i] != b.graph[i])
                    ++(inCircleBox(x, y) ? d.circle : d.graph);
            }
        return d;
    }

    // The circle's box on the board: every pixel white when the circle is hidden (or gone).
    static bool circleHidden(const Board &b)
    {
        for (int y = circleAt.y - circleReach; y <= circleAt.y + circleReach; ++y)
            for (int x = circleAt.x - circleReach; x <= circleAt.x + circleReach; ++x)
                if (b.graph[std::size_t(y) * graphWidth + x] != white)
                    return false;
        return true;
    }

    // Whether the eraser circle shows in its box on the graph (read off the server now).
    bool circleShown()
    {
        const Point corner = window({circleAt.x - circleReach, circleAt.y - circleReach});
        const auto box =
            xprobe::grab(m_dpy, m_w, corner.x, corner.y, 2 * circleReach + 1, 2 * circleReach + 1);
        return std::any_of(box.begin(), box.end(), [](std::uint32_t p) { return p != white; });
    }

    // Whether the graph trace's box shows its mark: dark pixels inside the box.
    bool traceMarked()
    {
        const auto box = xprobe::grab(m_dpy, m_w, checkX + 3, checkY + 3, checkSize - 6, checkSize - 6);
        int dark = 0;
        for (std::uint32_t p : box)
            dark += ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255) < 3 * 100;
        return dark > 4;
    }

    // Closes what a control opened for itself (a text box's menu, the speed list) with Escape.
    bool closePopups()
    {
        bool closed = false;
        for (int attempt = 0; attempt < 3 && xprobe::popupShown(m_dpy); ++attempt) {
            tap(XK_Escape);
            closed = true;
            const auto until = xprobe::Clock::now() + 2s;
            while (xprobe::popupShown(m_dpy) && xprobe::Clock::now() < until)
                std::this_thread::sleep_for(2ms);
        }
        return closed;
    }

    // Clicks the graph trace's box, which has no handler, and waits until its mark has turned:
    // then the program has handled every event sent before, and its picture shows it.
    bool settle()
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const bool before = traceMarked();
            click({checkX + 5 + 6 * (m_clicks++ % 2), checkY + 8});
            const auto until = xprobe::Clock::now() + 3s;
            while (xprobe::Clock::now() < until) {
                XSync(m_dpy, False);
                if (traceMarked() != before)
                    return true;
                std::this_thread::sleep_for(1ms);
            }
            // A click that only closed an open menu turns nothing.
            closePopups();
        }
        return false;
    }

    // Waits up to `within` until `done` holds; then settles.
    bool waitFor(const std::function<bool()> &done, std::chrono::milliseconds within)
    {
        const auto until = xprobe::Clock::now() + within;
        while (!done() && xprobe::Clock::now() < until)
            std::this_thread::sleep_for(2ms);
        return done() && settle();
    }

private:
    Display *m_dpy;
    Window m_w;
    xprobe::Pixels m_pixels;
    int m_clicks = 0;
};

// Window pixels of an element of Option1.
Point pen(const std::vector<Target> &all, int index)
{
    for (const Target &t : all)
        if (t.pen == index)
            return window(t.at);
    return Point{0, 0};
}

// The blue stroke from the graph across beneath the pens, then the bold eraser with its circle
// on the graph.
bool drawStrokeAndTakeEraser(Session &s, const std::vector<Target> &all)
{
    s.click(pen(all, 6)); // bold blue
    s.pointToGamen(strokePath.front());
    s.press(Button1);
    for (std::size_t i = 1; i < strokePath.size(); ++i) {
        const Point a = strokePath[i - 1], b = strokePath[i];
        const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y)) / 5;
        for (int k = 1; k <= steps; ++k)
            s.pointToGamen({a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps});
    }
    s.release(Button1);
    if (!s.settle())
        return false;
    s.click(pen(all, 7)); // the bold eraser shows its circle where the mouse last was on gamen
    s.pointToGamen(circleAt);
    return s.waitFor([&] { return s.circleShown(); }, 5s);
}

bool completeGraphShown(Session &s)
{
    for (std::uint32_t c : s.at(completeGraphA))
        if (c != magenta)
            return false;
    return true;
}

// Clears and resets with a right press on gamen, runs walker A to its end, draws the stroke
// and takes the eraser.
bool prepare(Session &s, const std::vector<Target> &all)
{
    s.pointToGamen(bareSurface);
    s.press(Button3);
    s.release(Button3);
    if (!s.settle())
        return false;
    // The run shows the complete graph at its end only with the graph trace checked; the
    // rows' waits turn that box on and off.
    if (!s.traceMarked() && !s.settle())
        return false;
    s.click(command1);
    return s.waitFor([&] { return completeGraphShown(s); }, 10s) && drawStrokeAndTakeEraser(s, all);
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
    const auto started = xprobe::Clock::now();
    const pid_t pid = xprobe::spawn(argv[1]);
    const auto w = xprobe::waitForPicture(dpy, caption, {{5, 100}, {295, 384}}, {0xC0FFC0, 0xFF80FF},
                                          xprobe::Clock::now() + 30s);
    check(w.has_value(), "the window appears with its first picture");
    if (!w) {
        xprobe::terminate(pid);
        return 1;
    }
    Session s(dpy, *w);
    if (const char *dir = std::getenv("LESSON_FAILURE_PICTURES")) {
        onFailure = [dpy, w, dir = std::string(dir)](const std::string &what) {
            const std::string path = dir + "/failure-" + std::to_string(failures) + ".png";
            if (xprobe::savePng(path, 1024, 687, xprobe::grab(dpy, *w, 0, 0, 1024, 687)))
                std::cout << "     the window after it: " << path << " (" << what.substr(0, 40) << ")"
                          << std::endl;
        };
    }
    std::this_thread::sleep_for(200ms);
    const Board initial = s.board(); // time box "0.0", markers on the start line
    check(s.traceMarked(), "the graph trace's box starts checked");
    check(s.settle() && !s.traceMarked(), "a click turns its mark off: the rows can wait on it");

    // The display speed 0, typed as a teacher would, so that each run ends at once.
    s.click(window({522, 602}));
    for (KeySym k : {XK_End, XK_BackSpace, XK_BackSpace, XK_BackSpace, XK_0})
        s.tap(k);
    const std::vector<Target> all = targets();
    const bool prepared = prepare(s, all);
    // The run's end, the circle and the stroke as first made. The stroke's corners depend on
    // how the program took the pointer's moves, so after the board has been made again the
    // rows compare with it as it stands then.
    const Board made = s.board();
    check(prepared, "walker A's run ends, the stroke is drawn and the bold eraser chosen");
    check(Session::compare(made, initial).text1 > 0 && Session::compare(made, initial).road > 0 &&
              completeGraphShown(s),
          "the board shows the run's end: time box, marker at the park, complete graph");
    check(s.at(strokeOnGraph) == std::vector<std::uint32_t>(strokeOnGraph.size(), blue),
          "the stroke is on the graph");
    // The capture: the drag began on gamen, so gamen took every move until the release.
    check(s.at(strokeBetweenPens) == std::vector<std::uint32_t>(strokeBetweenPens.size(), blue),
          "a drag begun on gamen kept drawing while it passed over the pens (seen between them)");
    check(!Session::circleHidden(made), "the eraser circle stands on the graph");
    if (!prepared) {
        xprobe::terminate(pid);
        return 1;
    }
    Board before = made;

    // Whether the board shows again what was made: the run's end, the circle, the stroke.
    auto remade = [&] {
        const Board b = s.board();
        const Difference d = Session::compare(b, made);
        const bool ok = d.text1 == 0 && d.road == 0 && d.circle == 0 && completeGraphShown(s) &&
                        s.at(strokeOnGraph) == std::vector<std::uint32_t>(strokeOnGraph.size(), blue) &&
                        s.at(strokeBetweenPens) == std::vector<std::uint32_t>(strokeBetweenPens.size(), blue);
        if (ok)
            before = b;
        return ok;
    };
    // Makes the board again after a row that changed it.
    auto restore = [&](const std::string &row) {
        if (!(prepare(s, all) && remade()))
            check(false, row + ": the board could not be made again");
    };
    auto expectReset = [&](const std::string &row) {
        const Board b = s.board();
        const Difference d = Session::compare(b, initial);
        check(d.text1 == 0 && d.road == 0 && !completeGraphShown(s) && Session::circleHidden(b) &&
                  s.at(strokeOnGraph) == std::vector<std::uint32_t>(strokeOnGraph.size(), white),
              row + ": cleared and reset (time box \"0.0\", markers on the start line, complete graph "
                    "parked, circle hidden, stroke gone)");
        restore(row);
    };
    auto expectCircleGone = [&](const std::string &row) {
        const Board b = s.board();
        const Difference d = Session::compare(b, before);
        check(Session::circleHidden(b) && d.graph > 0 && d.text1 + d.road + d.betweenPens == 0,
              row + ": the circle follows the mouse there, nothing else changes");
        s.pointToGamen(circleAt);
        if (!s.waitFor([&] { return s.circleShown(); }, 5s) || !Session::compare(s.board(), before).none())
            restore(row);
    };

    // Gamen's own surface, a line and a shape in it take the mouse: the test sees what a press
    // or a move that reached gamen does.
    const struct {
        const char *name;
        Point at;
    } own[] = {{"gamen's surface", bareSurface}, {"a grid line", gridLine}, {"the eraser circle", circleAt}};
    for (const auto &o : own) {
        s.pointToGamen(o.at);
        s.press(Button3);
        s.release(Button3);
        if (s.settle())
            expectReset(std::string(o.name) + " x right press");
        else
            check(false, std::string(o.name) + " x right press: the program did not answer");
    }
    for (const auto &o : own) {
        if (o.at.x == circleAt.x && o.at.y == circleAt.y)
            continue;
        s.pointToGamen(circleAt);
        s.pointToGamen(o.at);
        // The move is judged once the circle has left its place, before the settling click
        // takes the pointer out of gamen: on a busy machine the program may not have read the
        // move yet when the click is sent.
        if (s.waitFor([&] { return !s.circleShown(); }, 5s) || s.settle())
            expectCircleGone(std::string(o.name) + " x move with no button");
        else
            check(false, std::string(o.name) + " x move: the program did not answer");
    }

    const char *actions[] = {"right press", "middle press", "left press", "move with no button",
                             "left drag from it across the graph"};
    const Target *quit = nullptr;
    for (const char *action : actions)
        for (const Target &t : all) {
            const std::string row = t.name + " x " + action;
            const std::string a = action;
            if (t.kind == Kind::Quit && a == "left press") {
                quit = &t; // the last row: it ends the program
                continue;
            }
            if (a == "right press" || a == "middle press" || a == "left press") {
                const unsigned int b = a == "right press" ? Button3 : a == "middle press" ? Button2 : Button1;
                s.pointToGamen(t.at);
                s.press(b);
                s.release(b);
            } else if (a == "move with no button") {
                s.pointToGamen(circleAt); // from gamen's surface onto the control
                s.pointToGamen(t.at);
                s.pointToGamen({t.at.x + 2, t.at.y + 1});
            } else {
                s.pointToGamen(t.at);
                s.press(Button1);
                s.pointToGamen({t.at.x + 3, t.at.y});
                for (Point g : dragPath)
                    s.pointToGamen(g);
                s.release(Button1);
            }
            // A text box opens its menu, the speed box its list: give them the time to show.
            if (t.kind == Kind::Box)
                std::this_thread::sleep_for(20ms);
            const bool popup = s.closePopups();
            if (!s.settle()) {
                check(false, row + ": the program did not answer");
                restore(row);
                continue;
            }
            const Board b = s.board();
            const Difference d = Session::compare(b, before);
            const std::string seen = popup ? " (its own menu or list opened and was closed)" : "";
            if (a == "left press" && t.kind == Kind::Pen && t.pen != 7) {
                // A pen choice: a colour pen hides the circle, the thin eraser narrows it.
                const bool colour = t.pen != 3;
                const bool circleOk =
                    colour ? Session::circleHidden(b) : d.circle > 0 && !Session::circleHidden(b);
                check(circleOk && d.text1 + d.road + d.graph + d.betweenPens == 0,
                      row + ": the pen is chosen (circle " + (colour ? "hidden" : "narrowed") +
                          "), nothing else changes; " + d.text());
                s.click(pen(all, 7)); // the bold eraser again
                if (!s.settle() || !Session::compare(s.board(), before).none())
                    restore(row);
            } else if (a == "left press" && t.kind == Kind::Clear) {
                check(d.text1 + d.road + d.circle == 0 && completeGraphShown(s) &&
                          s.at(strokeOnGraph) == std::vector<std::uint32_t>(strokeOnGraph.size(), white) &&
                          s.at(strokeBetweenPens) ==
                              std::vector<std::uint32_t>(strokeBetweenPens.size(), white),
                      row + ": the stroke is wiped, nothing else changes; " + d.text());
                const bool back = drawStrokeAndTakeEraser(s, all) && remade();
                check(back, row + ": drawn again, the stroke shows between the pens again (capture)");
                if (!back)
                    restore(row);
            } else {
                check(d.none(), row + ": nothing changes" + seen + "; " + d.text());
                if (!d.none())
                    restore(row);
            }
        }

    // "終了": held down it changes nothing; released over it, it ends the program.
    if (quit) {
        s.pointToGamen(quit->at);
        s.press(Button1);
        std::this_thread::sleep_for(300ms);
        XSync(dpy, False);
        const Difference d = Session::compare(s.board(), before);
        check(d.none(), quit->name + " x left press: nothing changes while it is held; " + d.text());
        s.release(Button1);
    }
    const auto ended = xprobe::waitExit(pid, 5s);
    check(ended && WIFEXITED(ended->status) && WEXITSTATUS(ended->status) == 0,
          "released over \"終了\", the click ends the program with status 0");
    if (!ended)
        xprobe::terminate(pid);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(xprobe::Clock::now() - started).count();
    std::cout << (failures == 0 ? "passed" : std::to_string(failures) + " failed") << " in " << ms << " ms\n";
    XCloseDisplay(dpy);
    return failures == 0 ? 0 : 1;
}
