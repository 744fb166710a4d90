// The widget layer's rules on a platform that only remembers what it was asked: the rules are
// the layer's own, the same on every toolkit, so they are checked here once with no toolkit.

#include "tests/widgets/faketoolkit.h"
#include "widgets/checkbox.h"
#include "widgets/clock.h"
#include "widgets/commandbutton.h"
#include "widgets/controlarray.h"
#include "widgets/ellipse.h"
#include "widgets/form.h"
#include "widgets/frame.h"
#include "widgets/label.h"
#include "widgets/line.h"
#include "widgets/picturebox.h"
#include "widgets/runtime.h"
#include "widgets/shape.h"
#include "widgets/textbox.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using widgets::MouseEvent;

struct Window {
    fake::Toolkit toolkit;
    widgets::ManualClock clock;
    widgets::Runtime runtime{clock, toolkit};
    widgets::Form form{runtime};
};

template <class N, class C>
N &nativeOf(C &control)
{
    return static_cast<N &>(control.native());
}

// Click after a change of value: a handler's change of a check box runs its Click handler at
// once, nested, reading the new value; the same value again runs nothing.
struct CheckCase {
    std::int16_t from, to;
    std::vector<int> seen; // the values the handler read, one per run
};

class CheckBoxSetValue : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckBoxSetValue, RunsClickOnceWhenTheValueChanges)
{
    const CheckCase &c = GetParam();
    Window w;
    widgets::CheckBox box(w.form);
    box.setValue(c.from);
    std::vector<int> seen;
    box.onClick = [&] { seen.push_back(box.Value()); };
    box.setValue(c.to);
    EXPECT_EQ(seen, c.seen);
    EXPECT_EQ(box.Value(), c.to);
    EXPECT_EQ(nativeOf<fake::Toggle>(box).checked, c.to != 0);
}

INSTANTIATE_TEST_SUITE_P(Values, CheckBoxSetValue,
                         ::testing::Values(CheckCase{0, 1, {1}}, CheckCase{1, 0, {0}}, CheckCase{0, 0, {}},
                                           CheckCase{1, 1, {}}));

TEST(CheckBox, UsersClickTogglesAndRunsClick)
{
    Window w;
    widgets::CheckBox box(w.form);
    std::vector<int> seen;
    box.onClick = [&] { seen.push_back(box.Value()); };
    nativeOf<fake::Toggle>(box).userClick(true);
    nativeOf<fake::Toggle>(box).userClick(true);
    EXPECT_EQ(seen, (std::vector<int>{1, 0}));
    EXPECT_EQ(box.Value(), 0);
}

// Option buttons: one group per container. Selecting one by a handler clears the one selected
// before without running its handler, and runs its own; selecting the selected one runs
// nothing; the user's click always runs the handler. The group is one Tab stop: the selected
// button, or every button while none is.
struct Pens {
    Window w;
    widgets::Frame frame{w.form};
    widgets::ControlArray<widgets::OptionButton> onForm, inFrame;
    std::vector<std::string> log;

    Pens()
    {
        for (std::int16_t i = 0; i < 3; ++i) {
            onForm.create(i, w.form).onClick = [this, i] { log.push_back("form " + std::to_string(i)); };
            if (i < 2)
                inFrame.create(i, frame).onClick = [this, i] { log.push_back("frame " + std::to_string(i)); };
        }
    }
    std::vector<bool> values(widgets::ControlArray<widgets::OptionButton> &group)
    {
        std::vector<bool> out;
        group.forEach([&](std::int16_t, widgets::OptionButton &o) { out.push_back(o.Value()); });
        return out;
    }
    std::vector<bool> shown(widgets::ControlArray<widgets::OptionButton> &group)
    {
        std::vector<bool> out;
        group.forEach([&](std::int16_t, widgets::OptionButton &o) {
            out.push_back(nativeOf<fake::Toggle>(o).checked);
        });
        return out;
    }
    std::vector<bool> tabStops(widgets::ControlArray<widgets::OptionButton> &group)
    {
        std::vector<bool> out;
        group.forEach([&](std::int16_t, widgets::OptionButton &o) {
            out.push_back(nativeOf<fake::Toggle>(o).tabStop);
        });
        return out;
    }
};

TEST(OptionGroup, EachContainerIsAGroupOfItsOwn)
{
    Pens p;
    EXPECT_EQ(p.tabStops(p.onForm), (std::vector<bool>{true, true, true}));
    p.inFrame[0].setValue(true);
    p.onForm[2].setValue(true);
    p.onForm[1].setValue(true);
    EXPECT_EQ(p.log, (std::vector<std::string>{"frame 0", "form 2", "form 1"}));
    EXPECT_EQ(p.values(p.onForm), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(p.shown(p.onForm), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(p.values(p.inFrame), (std::vector<bool>{true, false}));
    EXPECT_EQ(p.tabStops(p.onForm), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(p.tabStops(p.inFrame), (std::vector<bool>{true, false}));
}

TEST(OptionGroup, SelectingTheSelectedOneRunsNothing)
{
    Pens p;
    p.onForm[0].setValue(true);
    p.log.clear();
    p.onForm[0].setValue(true);
    EXPECT_TRUE(p.log.empty());
    EXPECT_EQ(p.values(p.onForm), (std::vector<bool>{true, false, false}));
}

TEST(OptionGroup, UsersClickSelectsAndAlwaysRunsClick)
{
    Pens p;
    p.onForm[0].setValue(true);
    p.log.clear();
    nativeOf<fake::Toggle>(p.onForm[2]).userClick(false);
    nativeOf<fake::Toggle>(p.onForm[2]).userClick(false);
    EXPECT_EQ(p.log, (std::vector<std::string>{"form 2", "form 2"}));
    EXPECT_EQ(p.values(p.onForm), (std::vector<bool>{false, false, true}));
}

TEST(OptionGroup, ButtonsMadeAfterASelectionAreNoTabStop)
{
    Window w;
    widgets::OptionButton first(w.form);
    first.setValue(true);
    widgets::OptionButton later(w.form);
    EXPECT_TRUE(nativeOf<fake::Toggle>(first).tabStop);
    EXPECT_FALSE(nativeOf<fake::Toggle>(later).tabStop);
}

TEST(TabOrder, GoesToThePlatformInTheGivenOrder)
{
    Window w;
    widgets::CommandButton a(w.form), b(w.form);
    widgets::CheckBox c(w.form);
    widgets::setTabOrder({&c, &a, &b});
    EXPECT_EQ(w.toolkit.tabOrder,
              (std::vector<widgets::NativeControl *>{&c.native(), &a.native(), &b.native()}));
}

// Which control takes a mouse event that reaches the picture box's surface.
struct Pad {
    Window w;
    widgets::PictureBox box{w.form};
    widgets::Label label{box};
    widgets::Line line{box};
    widgets::CommandButton button{box};
    std::vector<std::string> heard;

    Pad()
    {
        box.setGeometry(100, 50, 204, 154);
        label.setGeometry(20, 20, 40, 20);
        line.setEnds(100, 6, 100, 140);
        line.setBorderWidth(4);
        button.setGeometry(150, 10, 40, 25);
        auto record = [this](char kind) {
            return [this, kind](std::int16_t b, std::int16_t, float x, float y) {
                heard.push_back(std::string(1, kind) + std::to_string(b) + "@" + std::to_string(int(x)) +
                                "," + std::to_string(int(y)));
            };
        };
        box.onMouseDown = record('D');
        box.onMouseMove = record('M');
        box.onMouseUp = record('U');
    }
    void send(MouseEvent::Kind kind, int button, int held, double x, double y)
    {
        MouseEvent e;
        e.kind = kind;
        e.button = std::int16_t(button);
        e.buttons = std::int16_t(held);
        e.position = {x, y};
        box.nativeSurface().mouse(e);
    }
    void press(int button, int held, double x, double y)
    {
        send(MouseEvent::Kind::Press, button, held, x, y);
    }
    void move(int held, double x, double y) { send(MouseEvent::Kind::Move, 0, held, x, y); }
    void release(int button, int held, double x, double y)
    {
        send(MouseEvent::Kind::Release, button, held, x, y);
    }
};

struct PressCase {
    const char *name;
    int button;
    double x, y;
    std::vector<std::string> heard; // after press, move by (5, 3) and release there
};

class PressRouting : public ::testing::TestWithParam<PressCase> {};

TEST_P(PressRouting, PressAndWhatFollowsGoToWhatLiesUnderThePress)
{
    const PressCase &c = GetParam();
    Pad pad;
    pad.press(c.button, c.button, c.x, c.y);
    pad.move(c.button, c.x + 5, c.y + 3);
    pad.release(c.button, 0, c.x + 5, c.y + 3);
    EXPECT_EQ(pad.heard, c.heard);
}

INSTANTIATE_TEST_SUITE_P(
    Places, PressRouting,
    ::testing::Values(PressCase{"surface", 1, 60, 120, {"D1@60,120", "M1@65,123", "U1@65,123"}},
                      PressCase{"line", 2, 100, 70, {"D2@100,70", "M2@105,73", "U2@105,73"}},
                      PressCase{"label", 1, 30, 25, {}}, PressCase{"button, left", 1, 160, 22, {}},
                      PressCase{"button, right", 2, 160, 22, {}},
                      PressCase{"button, middle", 4, 189, 34, {}}),
    [](const auto &info) {
        std::string name = info.param.name;
        std::replace_if(
            name.begin(), name.end(), [](char ch) { return !std::isalnum(static_cast<unsigned char>(ch)); },
            '_');
        return name;
    });

TEST(MouseRouting, MovesWithNoButtonGoToWhatLiesUnderThePointer)
{
    Pad pad;
    pad.move(0, 160, 22); // the button
    pad.move(0, 30, 25);  // the label
    pad.move(0, 100, 70); // the line: the box's
    pad.move(0, 190, 22); // just right of the button
    EXPECT_EQ(pad.heard, (std::vector<std::string>{"M0@100,70", "M0@190,22"}));
}

TEST(MouseRouting, APressOnTheBoxHoldsTheMouseUntilTheLastRelease)
{
    Pad pad;
    pad.press(1, 1, 60, 120);
    pad.move(1, 160, 22); // across the button
    pad.move(1, 30, 25);  // across the label
    pad.press(2, 3, -40, 300);
    pad.release(1, 2, -40, 300);
    pad.move(2, 160, 22);
    pad.release(2, 0, 160, 22);
    pad.move(0, 160, 22); // the button's again
    EXPECT_EQ(pad.heard, (std::vector<std::string>{"D1@60,120", "M1@160,22", "M1@30,25", "D2@-40,300",
                                                   "U1@-40,300", "M2@160,22", "U2@160,22"}));
}

TEST(MouseRouting, AHiddenButtonTakesNothing)
{
    Pad pad;
    pad.button.setVisible(false);
    pad.press(2, 2, 160, 22);
    EXPECT_EQ(pad.heard, (std::vector<std::string>{"D2@160,22"}));
}

// Loading an array element: a copy of element 0 as it is now, invisible, just behind it;
// later changes of element 0 do not reach it.
TEST(ControlArray, LoadCopiesElementZeroAsItIsNow)
{
    Window w;
    widgets::ControlArray<widgets::Line> grid;
    widgets::Line &first = grid.create(0, w.form);
    widgets::Line other(w.form);
    first.setEnds(20, 30, 300, 30);
    first.setColor(widgets::Color::rgb(0xC0C0C0));
    first.setBorderWidth(2);
    widgets::Line &copy = grid.load(7);
    first.setBorderWidth(4);
    EXPECT_EQ(&copy.container(), &first.container());
    EXPECT_EQ(copy.X1(), 20.0f);
    EXPECT_EQ(copy.Y2(), 30.0f);
    EXPECT_EQ(copy.color(), widgets::Color::rgb(0xC0C0C0));
    EXPECT_EQ(copy.BorderWidth(), 2);
    EXPECT_FALSE(copy.isVisible());
    const auto &order = w.form.lightsBackFirst();
    EXPECT_EQ(order, (std::vector<widgets::LightControl *>{&copy, &first, &other}));
    EXPECT_THROW(grid.load(7), std::logic_error);
}

// Stacking: light controls are painted back first, in the order the layout gives front first;
// hidden ones are not painted.
TEST(Stacking, PaintsBackFirstInTheGivenOrder)
{
    Window w;
    widgets::Label label(w.form);
    widgets::Line line(w.form);
    widgets::Shape shape(w.form), hidden(w.form);
    label.setGeometry(50, 50, 100, 40);
    label.setCaption("x");
    line.setEnds(20, 70, 200, 70);
    shape.setGeometry(140, 40, 40, 20);
    shape.setBorder(std::nullopt);
    shape.setFill(widgets::Color::rgb(0x00FF00));
    hidden.setGeometry(0, 0, 10, 10);
    hidden.setVisible(false);
    w.form.setStacking({&shape, &line, &label, &hidden});
    fake::Painter painter;
    w.form.nativeSurface().paint(painter);
    const std::vector<std::string> expected = {"fill 50,50 100x40 #16777215", "text x 50,50 100x40 #0",
                                               "fill 20,70 181x1 #0", "rect 140,40 40x20 #65280"};
    EXPECT_EQ(painter.log, expected);
}

// Dirty areas. The window shown and painted once, as the platform does at first.
fake::Window &showAndPaint(Window &w)
{
    auto &surface = static_cast<fake::Window &>(w.form.native());
    w.form.show();
    fake::Painter first;
    w.form.nativeSurface().paint(first);
    return surface;
}

// The repaint the platform gathers before its next paint.
std::vector<widgets::Rect> gathered(fake::Window &surface)
{
    surface.repaints.clear();
    surface.gather();
    return surface.repaints;
}

bool inAny(const std::vector<widgets::Rect> &rects, double x, double y)
{
    return std::any_of(rects.begin(), rects.end(), [&](const widgets::Rect &r) {
        return r.contains({x, y});
    });
}

long long areaOf(const std::vector<widgets::Rect> &rects)
{
    long long a = 0;
    for (const widgets::Rect &r : rects)
        a += static_cast<long long>(r.width) * r.height;
    return a;
}

TEST(Repainting, NothingBeforeTheWindowIsShownAndOneGatheringPerPaint)
{
    Window w;
    widgets::Line line(w.form);
    line.setEnds(10, 10, 30, 10);
    auto &surface = static_cast<fake::Window &>(w.form.native());
    EXPECT_EQ(surface.flushRequests, 0);
    surface.gather();
    EXPECT_TRUE(surface.repaints.empty());
    showAndPaint(w);
    // The first paint showed the line where it is: nothing is owed.
    EXPECT_TRUE(gathered(surface).empty());
    // The four settings of one step ask the platform once.
    line.setX1(12);
    line.setY1(20);
    line.setX2(40);
    line.setY2(20);
    EXPECT_EQ(surface.flushRequests, 1);
    const std::vector<widgets::Rect> dirty = gathered(surface);
    EXPECT_EQ(dirty, (std::vector<widgets::Rect>{{10, 10, 21, 1}, {12, 20, 29, 1}}));
    EXPECT_TRUE(gathered(surface).empty());
    // A setting that ends where it began owes nothing.
    line.setX2(50);
    line.setX2(40);
    EXPECT_TRUE(gathered(surface).empty());
}

// A straight solid line that grows or shrinks along itself repaints only the pixels at its
// changed end; any other move repaints all of the old and all of the new pixels.
struct StraightCase {
    const char *what;
    int width;
    float from[4], to[4];
    std::vector<widgets::Rect> dirty;
};

class StraightLineChange : public ::testing::TestWithParam<StraightCase> {};

TEST_P(StraightLineChange, RepaintsWhatChanged)
{
    const StraightCase &c = GetParam();
    Window w;
    widgets::Line line(w.form);
    line.setBorderWidth(std::int16_t(c.width));
    line.setEnds(c.from[0], c.from[1], c.from[2], c.from[3]);
    auto &surface = showAndPaint(w);
    line.setEnds(c.to[0], c.to[1], c.to[2], c.to[3]);
    EXPECT_EQ(gathered(surface), c.dirty) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, StraightLineChange,
    ::testing::Values(
        StraightCase{"guide growing to the right", 1, {0, 50, 100, 50}, {0, 50, 101, 50}, {{101, 50, 1, 1}}},
        StraightCase{"guide shrinking", 1, {0, 50, 100, 50}, {0, 50, 90, 50}, {{91, 50, 10, 1}}},
        // Width 3: rows 49 to 51, the ends one pixel beyond the end pixels.
        StraightCase{"wide line, both ends",
                     3,
                     {10, 50, 100, 50},
                     {20, 50, 110, 50},
                     {{9, 49, 10, 3}, {102, 49, 10, 3}}},
        StraightCase{"vertical, reversed ends", 1, {80, 6, 80, 662}, {80, 662, 80, 6}, {}},
        StraightCase{
            "moved across", 1, {0, 50, 100, 50}, {0, 51, 100, 51}, {{0, 50, 101, 1}, {0, 51, 101, 1}}},
        StraightCase{"far apart", 1, {0, 50, 10, 50}, {20, 50, 30, 50}, {{0, 50, 11, 1}, {20, 50, 11, 1}}},
        // Width 2 covers columns 99 and 100: one column goes, one comes, the one between stays.
        StraightCase{"cursor moving right",
                     2,
                     {100, 6, 100, 662},
                     {101, 6, 101, 662},
                     {{99, 5, 1, 658}, {101, 5, 1, 658}}}));

// A slanted line repaints its own band: every pixel it can paint, old and new, and little else;
// a trace from the graph's origin to a far corner no longer costs its bounding box.
struct SlantCase {
    const char *what;
    int width;
    float from[4], to[4];
};

class SlantedLineChange : public ::testing::TestWithParam<SlantCase> {};

TEST_P(SlantedLineChange, RepaintsItsBandNotItsBox)
{
    const SlantCase &c = GetParam();
    Window w;
    widgets::Line line(w.form);
    line.setBorderWidth(std::int16_t(c.width));
    line.setEnds(c.from[0], c.from[1], c.from[2], c.from[3]);
    auto &surface = showAndPaint(w);
    const widgets::Rect oldBox = line.bounds();
    line.setX2(c.to[2]);
    line.setY2(c.to[3]);
    line.setX1(c.to[0]);
    line.setY1(c.to[1]);
    const std::vector<widgets::Rect> dirty = gathered(surface);
    // Every point within half the width of either centre line, and of its round ends.
    const double reach = c.width / 2.0 + 0.5;
    for (const float *e : {c.from, c.to}) {
        const double len = std::hypot(e[2] - e[0], e[3] - e[1]);
        const double ux = (e[2] - e[0]) / len, uy = (e[3] - e[1]) / len;
        for (double s = -reach; s <= len + reach; s += 0.5)
            for (double q = -reach; q <= reach; q += 0.5) {
                const double x = e[0] + ux * s - uy * q, y = e[1] + uy * s + ux * q;
                ASSERT_TRUE(inAny(dirty, std::floor(x + 0.5), std::floor(y + 0.5)))
                    << c.what << ": (" << x << ", " << y << ") not repainted";
            }
    }
    const long long box = static_cast<long long>(oldBox.width) * oldBox.height;
    EXPECT_LT(areaOf(dirty), box / 4) << c.what;
    // Painting asks only for the pieces of a repaint the line crosses.
    EXPECT_TRUE(line.touches({int(c.to[2]) - 1, int(c.to[3]) - 1, 3, 3})) << c.what;
    EXPECT_FALSE(line.touches({int(c.to[2]) - 1, int(c.to[1]) - 1, 3, 3})) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SlantedLineChange,
    ::testing::Values(SlantCase{"trace one step on", 5, {80, 375, 330, 131}, {80, 375, 331, 130}},
                      SlantCase{"steep trace", 5, {80, 375, 180, 47}, {80, 375, 181, 45}},
                      SlantCase{"thin, moved away", 1, {10, 10, 300, 200}, {30, 10, 320, 200}}));

// A trace that grows a step at a time, its far end rounded to whole pixels, is not the old
// line extended: the repaint must hold every pixel that one of its old and new looks covers
// and the other does not, wherever along the line. The stand-in rasteriser takes each pixel
// whose centre lies within half the width of the segment, as an unsmoothed stroke with round
// ends does.
void roundStroke(widgets::Point a, widgets::Point b, int width, std::vector<widgets::Span> &out)
{
    const double r = width / 2.0, dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    const int pad = width / 2 + 1;
    for (int y = std::min(a.y, b.y) - pad; y <= std::max(a.y, b.y) + pad; ++y) {
        bool open = false;
        for (int x = std::min(a.x, b.x) - pad; x <= std::max(a.x, b.x) + pad + 1; ++x) {
            const double cx = x + 0.5, cy = y + 0.5;
            const double t = std::clamp(((cx - a.x) * dx + (cy - a.y) * dy) / len2, 0.0, 1.0);
            const double ex = cx - (a.x + t * dx), ey = cy - (a.y + t * dy);
            const bool in = ex * ex + ey * ey <= r * r;
            if (in && !open)
                out.push_back({y, x, x});
            else if (in)
                out.back().x1 = x;
            open = in;
        }
    }
}

using PixelSet = std::vector<std::pair<int, int>>; // (y, x), sorted

PixelSet pixelsOf(const std::vector<widgets::Span> &spans)
{
    PixelSet p;
    for (const widgets::Span &s : spans)
        for (int x = s.x0; x <= s.x1; ++x)
            p.emplace_back(s.y, x);
    std::sort(p.begin(), p.end());
    return p;
}

PixelSet strokeDifference(const float *from, const float *to, int width)
{
    auto stroke = [width](const float *e) {
        std::vector<widgets::Span> spans;
        roundStroke({int(std::lround(e[0])), int(std::lround(e[1]))},
                    {int(std::lround(e[2])), int(std::lround(e[3]))}, width, spans);
        return pixelsOf(spans);
    };
    const PixelSet o = stroke(from), n = stroke(to);
    PixelSet d;
    std::set_symmetric_difference(o.begin(), o.end(), n.begin(), n.end(), std::back_inserter(d));
    return d;
}

struct GrowingCase {
    const char *what;
    int width;
    float origin[2];
    float step[2]; // the far end moves this much a step, from the origin on
    int steps;
};

class GrowingSlantedLine : public ::testing::TestWithParam<GrowingCase> {};

TEST_P(GrowingSlantedLine, RepaintsEveryPixelThatDiffers)
{
    const GrowingCase &c = GetParam();
    Window w;
    widgets::Line line(w.form);
    line.setBorderWidth(std::int16_t(c.width));
    auto endAt = [&](int k, float *e) {
        e[0] = c.origin[0];
        e[1] = c.origin[1];
        e[2] = c.origin[0] + c.step[0] * float(k);
        e[3] = c.origin[1] + c.step[1] * float(k);
    };
    // From the fourth step on, where every case's rounded ends make a slanted line.
    constexpr int first = 4;
    float was[4], now[4];
    endAt(first, was);
    line.setEnds(was[0], was[1], was[2], was[3]);
    auto &surface = showAndPaint(w);
    for (int k = first + 1; k <= c.steps; ++k) {
        endAt(k, now);
        line.setEnds(now[0], now[1], now[2], now[3]);
        const std::vector<widgets::Rect> dirty = gathered(surface);
        for (const auto &[y, x] : strokeDifference(was, now, c.width))
            ASSERT_TRUE(inAny(dirty, x, y))
                << c.what << ", step " << k << ": (" << x << ", " << y << ") not repainted";
        std::copy(now, now + 4, was);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, GrowingSlantedLine,
    ::testing::Values(GrowingCase{"shallow trace", 5, {80, 375}, {1, -0.42f}, 120},
                      GrowingCase{"steep trace", 5, {80, 375}, {1, -2.37f}, 120},
                      GrowingCase{"diagonal trace", 5, {80, 375}, {1, -1}, 100},
                      GrowingCase{"two wide, falling to the left", 2, {300, 20}, {-0.73f, 0.61f}, 150},
                      GrowingCase{"wide, rising to the left", 8, {300, 300}, {-1.3f, -0.2f}, 100}));

TEST(Repainting, HidingAndShowingRepaintsTheLineOnce)
{
    Window w;
    widgets::Line line(w.form);
    line.setEnds(0, 50, 100, 50);
    auto &surface = showAndPaint(w);
    line.setVisible(false);
    EXPECT_EQ(gathered(surface), (std::vector<widgets::Rect>{{0, 50, 101, 1}}));
    line.setX2(200);
    EXPECT_TRUE(gathered(surface).empty());
    line.setVisible(true);
    EXPECT_EQ(gathered(surface), (std::vector<widgets::Rect>{{0, 50, 201, 1}}));
    line.setColor(widgets::Color::rgb(0xFF0000));
    EXPECT_EQ(gathered(surface), (std::vector<widgets::Rect>{{0, 50, 201, 1}, {0, 50, 201, 1}}));
}

// A shape hidden on the screen, as the eraser's cursor is while a colour pen draws, follows
// every move of the mouse: that asks nothing of the platform until it is shown again, and
// showing it paints it where it now stands.
TEST(Repainting, AHiddenShapeMovesWithoutAskingForAPaint)
{
    Window w;
    widgets::Shape cursor(w.form);
    cursor.setGeometry(100, 100, 25, 25);
    cursor.setVisible(false);
    auto &surface = showAndPaint(w);
    const int asked = surface.flushRequests;
    for (int x = 0; x < 5; ++x) {
        cursor.setTop(float(200 + x));
        cursor.setLeft(float(300 + x));
    }
    EXPECT_EQ(surface.flushRequests, asked);
    EXPECT_TRUE(gathered(surface).empty());
    cursor.setVisible(true);
    EXPECT_EQ(surface.flushRequests, asked + 1);
    EXPECT_EQ(gathered(surface), (std::vector<widgets::Rect>{cursor.bounds()}));
    // Hidden again: its pixels are mended once, and its moves from then on cost nothing.
    cursor.setVisible(false);
    EXPECT_EQ(gathered(surface), (std::vector<widgets::Rect>{cursor.bounds()}));
    const int hiddenAgain = surface.flushRequests;
    cursor.setLeft(10);
    EXPECT_EQ(surface.flushRequests, hiddenAgain);
    EXPECT_TRUE(gathered(surface).empty());
}

// A label repaints its old and new box with the glyphs that reach beyond it (two pixels
// above the line on this platform); a shape its old and new box.
TEST(Repainting, ALabelOrShapeRepaintsItsOldAndNewBox)
{
    Window w;
    widgets::Label label(w.form);
    label.setAutoSize(true);
    label.setGeometry(32, 40, 10, 10);
    label.setCaption("abc");
    widgets::Shape shape(w.form);
    shape.setGeometry(0, 0, 10, 10);
    auto &surface = showAndPaint(w);
    label.setCaption("abcd");
    label.setLeft(50);
    shape.setLeft(5);
    EXPECT_EQ(
        gathered(surface),
        (std::vector<widgets::Rect>{
            {32, 38, 30, 22}, {50, 38, 40, 22}, shape.bounds().adjusted(-5, 0, -5, 0), shape.bounds()}));
    // A centred caption wider than its fixed box reaches out on both sides.
    widgets::Label fixed(w.form);
    fixed.setGeometry(100, 100, 20, 20);
    fixed.setAlignment(widgets::Align::Center);
    fixed.setCaption("abcd");
    EXPECT_EQ(fixed.bounds(), (widgets::Rect{90, 98, 40, 22}));
}

TEST(Label, AutoSizeFitsTheCaptionAndKeepsLeftAndTop)
{
    Window w;
    widgets::Label label(w.form);
    label.setAutoSize(true);
    label.setGeometry(32, 40, 89, 27);
    label.setCaption("abc");
    EXPECT_EQ(label.Width(), 30.0f);
    EXPECT_EQ(label.Height(), 20.0f);
    EXPECT_EQ(label.Left(), 32.0f);
    EXPECT_EQ(label.Top(), 40.0f);
}

TEST(PictureBox, ASegmentRepaintsOnlyItsRectangleWithinTheClientArea)
{
    Window w;
    widgets::PictureBox box(w.form);
    box.setGeometry(0, 0, 104, 54);
    box.setDrawWidth(6);
    w.form.show();
    auto &picture = static_cast<fake::Picture &>(box.native());
    picture.isShown = true;
    box.drawSegment(10, 20, 40.4f, 25.6f, widgets::Color{});
    box.drawSegment(90, 40, 120, 60, widgets::Color{});
    EXPECT_EQ(picture.segments, 2);
    // Half the width and two more pixels around the segment's end pixels, inside 100 x 50.
    EXPECT_EQ(picture.repaints, (std::vector<widgets::Rect>{{5, 15, 41, 17}, {85, 35, 15, 15}}));
}

// A key the window hears goes to the form's handler before any control, and the handler's
// answer (keep it from the control or not) goes back; with no handler every key goes on.
TEST(Form, KeysReachTheHandlerAndItsAnswerGoesBack)
{
    Window w;
    auto &native = w.form.native();
    ASSERT_TRUE(native.keyPressed);
    widgets::KeyPress page;
    page.key = widgets::Key::PageDown;
    EXPECT_FALSE(native.keyPressed(page));
    std::vector<widgets::Key> seen;
    w.form.onKeyPress = [&](const widgets::KeyPress &press) {
        seen.push_back(press.key);
        return press.key == widgets::Key::PageDown;
    };
    widgets::KeyPress other;
    other.key = widgets::Key::Other;
    other.character = U'a';
    EXPECT_TRUE(native.keyPressed(page));
    EXPECT_FALSE(native.keyPressed(other));
    EXPECT_EQ(seen, (std::vector<widgets::Key>{widgets::Key::PageDown, widgets::Key::Other}));
}

// The question whether a key would be taken, for a platform that must know before the key
// comes, reaches the form's own answer; with none, no key is taken.
TEST(Form, TheQuestionWhetherAKeyIsTakenReachesTheForm)
{
    Window w;
    auto &native = w.form.native();
    ASSERT_TRUE(native.takesKey);
    widgets::KeyPress space;
    space.key = widgets::Key::Space;
    space.character = U' ';
    EXPECT_FALSE(native.takesKey(space));
    bool taking = true;
    int acted = 0;
    w.form.onKeyPress = [&](const widgets::KeyPress &) { return ++acted, taking; };
    w.form.takesKey = [&](const widgets::KeyPress &press) {
        return taking && press.key == widgets::Key::Space;
    };
    EXPECT_TRUE(native.takesKey(space));
    taking = false;
    EXPECT_FALSE(native.takesKey(space));
    EXPECT_EQ(acted, 0); // asking acts on nothing
}

// click() is the user's click: it runs Click on an enabled button and nothing on a disabled one.
TEST(CommandButton, ClickRunsClickOnlyWhenEnabled)
{
    Window w;
    widgets::CommandButton button(w.form);
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    button.click();
    button.setEnabled(false);
    button.click();
    EXPECT_EQ(clicks, 1);
}

// What a screen reader says reaches the platform: a control's name and description, and the
// name of the combo box's edit field apart from the box's own.
TEST(AccessibleNames, ReachThePlatform)
{
    Window w;
    widgets::CommandButton button(w.form);
    widgets::ComboBox combo(w.form);
    button.setAccessibleName("次");
    button.setAccessibleDescription("手動の実行を次の分まで進める");
    combo.setAccessibleName("速さ");
    combo.setFieldAccessibleName("速さの値");
    EXPECT_EQ(nativeOf<fake::Button>(button).accessibleName, "次");
    EXPECT_EQ(nativeOf<fake::Button>(button).accessibleDescription, "手動の実行を次の分まで進める");
    EXPECT_EQ(nativeOf<fake::TextField>(combo).accessibleName, "速さ");
    EXPECT_EQ(nativeOf<fake::TextField>(combo).fieldName, "速さの値");
}

} // namespace
