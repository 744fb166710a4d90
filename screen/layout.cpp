/*
 * Builds the window from tables of constants: functions such as labels() and lines() return rows
 * holding place, size, text and colour, and ApplyLayout walks one table after another to set the
 * controls up. A Ref in a row resolves to its control, and resolving it also creates a missing
 * element of a control array, so the rows decide which elements exist. Stacking and tab order come
 * last because they point at those elements. AutoSizeDesigns reads the label table alone and needs
 * no form. InitialScreen and DrawGraphFrame move many of these controls again, and InitialScreen
 * repeats coordinates kept here.
 */
#include "screen/layout.h"

#include "app/form1.h"
#include "widgets/font.h"

#include <optional>
#include <vector>

namespace lesson {
namespace {

using widgets::gothicFont;

// Where a control stands.
enum class In { Window, Gamen, Frame1, Frame2 };

// Gives the parent for a new array element. Window leaves the switch by its break and is served by
// the return at the end.
widgets::Container &container(Form1 &f, In in)
{
    switch (in) {
    case In::Gamen:
        return f.gamen;
    case In::Frame1:
        return f.Frame1;
    case In::Frame2:
        return f.Frame2;
    case In::Window:
        break;
    }
    return f.form;
}

// A control by its design name: a plain member, or an element of a control array (created
// here, in its container, the first time the table names it).
template <class T>
struct Ref {
    // Exactly one of single and array is set, and index counts only with array. one() and el()
    // keep this rule; with neither set, in() would go through a null member pointer.
    T Form1::*single = nullptr;
    ControlArray<T> Form1::*array = nullptr;
    std::int16_t index = 0;

    // A plain member already exists, so where has no effect on it: editing In in its row does not
    // move it. For an array, the first request for an index creates the element in the container
    // asked for, and later requests return that same element. Label4 relies on the container being
    // given per row: elements 0 and 3 go on the window, 1 and 2 in gamen.
    T &in(Form1 &f, In where) const
    {
        if (single)
            return f.*single;
        ControlArray<T> &a = f.*array;
        return a.contains(index) ? a[index] : a.create(index, container(f, where));
    }
};
template <class T>
Ref<T> one(T Form1::*member)
{
    return {member, nullptr, 0};
}
template <class T>
Ref<T> el(ControlArray<T> Form1::*array, std::int16_t index)
{
    return {nullptr, array, index};
}

constexpr std::uint32_t black = 0x000000, white = 0xFFFFFF, lawn = 0xC0FFC0;
// In points. The form, both frames and the command buttons share it, while their sizes are fixed
// numbers in pixels, so a larger value does not enlarge the boxes around the text.
constexpr double windowFont = 12;
using widgets::Align;
using widgets::Color;

// Rows are filled by position, so a field inserted in the middle shifts the values of every row. A
// row that stops at points gets a regular, left-aligned, auto-sized label without a border. To
// reach border, a row has to spell out bold, align and autoSize first, as the one for Label18
// does.
struct LabelRow {
    Ref<Label> label;
    In in;
    float left, top, width, height;
    const char *caption;
    std::uint32_t back, text;
    double points;
    bool bold = false;
    Align align = Align::Left;
    bool autoSize = true;
    bool border = false;
};

struct LineRow {
    Ref<Line> line;
    In in;
    float x1, y1, x2, y2;
    std::uint32_t colour;
    std::int16_t width = 1;
    bool dashed = false;
};

struct ButtonRow {
    CommandButton Form1::*button;
    In in;
    float left, top, width, height;
    const char *caption;
    std::optional<std::uint32_t> face; // graphical buttons show their colour; others the standard face
};

// There is no container column because ApplyLayout passes In::Window for every check box.
struct CheckRow {
    Ref<CheckBox> box;
    float left, top, width, height;
    const char *caption;
    double points;
    std::int16_t value = 0;
};

// The index is the element of Option1 and also the place in pens, so the caption has to fit the
// pen there: row 4, "赤" under "太字", is pens[4] with colour 12 and width 6.
struct OptionRow {
    std::int16_t index;
    float left, top, width, height;
    const char *caption;
};

struct ShapeRow {
    Ref<Shape> shape;
    In in;
    float left, top, width, height;
    widgets::Shape::Kind kind;
    std::optional<std::uint32_t> fill, border;
};

struct TextRow {
    TextBox Form1::*box;
    In in;
    float left, top, width, height;
    const char *text;
    double points;
    bool bold;
    Align align;
};

const Align centred = Align::Center;
const Align right = Align::Right;

// DrawGraphFrame indexes Label13[0] to [2] and Label16[0] to [6] without creating them, so their
// rows must stay. It replaces only left, top and caption; the fonts and colours given here remain
// on the finished scale.
std::vector<LabelRow> labels()
{
    return {
        // Left panel.
        {one(&Form1::Label6), In::Window, 8, 8, 237, 29, "学校から公園まで", 0x008000, white, 21.75, false,
         centred},
        {one(&Form1::Label1), In::Window, 40, 56, 58, 29, "時間", lawn, 0x004000, 21.75},
        {one(&Form1::Label2), In::Window, 200, 56, 29, 29, "分", lawn, 0x004000, 21.75},
        {one(&Form1::Label18), In::Window, 136, 144, 113, 25, "グラフ表示", 0x80FF80, black, 14.25, false,
         centred, false, true},
        {one(&Form1::Label11), In::Window, 24, 272, 74, 19, "グ　ラ　フ", lawn, black, 14.25},
        {one(&Form1::Label7), In::Window, 152, 272, 70, 19, "位　　 置", lawn, black, 14.25},
        {one(&Form1::Label8), In::Window, 24, 336, 70, 19, "２人の差", lawn, black, 14.25},
        {one(&Form1::Label9), In::Window, 152, 336, 70, 19, "時　 　間", lawn, black, 14.25},
        {one(&Form1::Label12), In::Window, 72, 368, 19, 19, "値", lawn, black, 14.25},
        {one(&Form1::Label10), In::Window, 200, 368, 19, 19, "値", lawn, black, 14.25},
        // The road.
        {one(&Form1::Label19), In::Window, 288, 48, 129, 17, "東　公　園", 0x0000FF, white, windowFont, false,
         centred, false},
        {one(&Form1::Label20), In::Window, 288, 624, 129, 17, "西　広　場", 0x004000, white, windowFont,
         false, centred, false},
        {el(&Form1::Label4, 0), In::Window, 268, 408, 51, 19, "Ａさん", 0xFFC0FF, black, 14.25, true,
         centred},
        {el(&Form1::Label4, 3), In::Window, 324, 408, 59, 19, "Ｂさん", 0xFFC080, black, 14.25, true,
         centred},
        {one(&Form1::Label5), In::Window, 384, 344, 57, 19, "Ｃさん", 0x80FF80, black, 14.25, true, centred},
        // Pen palette headings, speed caption.
        {el(&Form1::Label4, 2), In::Gamen, 472, 8, 26, 12, "太字", white, black, 9, true},
        {el(&Form1::Label4, 1), In::Gamen, 472, 112, 24, 12, "細字", white, black, 9},
        {one(&Form1::Label3), In::Gamen, 488, 568, 64, 16, "表示速度", lawn, black, windowFont},
        // The graph frame's labels as designed; the frame is built at load.
        {el(&Form1::Label13, 0), In::Gamen, 40, 504, 90, 28, "Label13", white, black, 21},
        {el(&Form1::Label13, 1), In::Gamen, 72, 528, 90, 28, "Label13", white, black, 21},
        {el(&Form1::Label13, 2), In::Gamen, 96, 560, 90, 28, "Label13", white, black, 21},
        {one(&Form1::Label14), In::Gamen, 312, 496, 77, 24, "Label14", white, black, 18},
        {one(&Form1::Label15), In::Gamen, 32, 448, 90, 28, "Label15", white, black, 21},
        {el(&Form1::Label16, 0), In::Gamen, 32, 304, 89, 27, "Label16", white, black, 20.25},
        {el(&Form1::Label16, 1), In::Gamen, 24, 272, 89, 27, "Label16", white, black, 20.25},
        {el(&Form1::Label16, 2), In::Gamen, 16, 248, 89, 27, "Label16", white, black, 20.25},
        {el(&Form1::Label16, 3), In::Gamen, 8, 224, 89, 27, "Label16", white, black, 20.25},
        {el(&Form1::Label16, 4), In::Gamen, 8, 352, 89, 27, "Label16", white, black, 20.25},
        {el(&Form1::Label16, 5), In::Gamen, 32, 384, 89, 27, "Label16", white, black, 20.25},
        {el(&Form1::Label16, 6), In::Gamen, 56, 408, 89, 27, "Label16", white, black, 20.25},
        {one(&Form1::Label17), In::Gamen, 16, 120, 77, 24, "Label17", white, black, 18},
    };
}

// The swatch positions are repeated in the Park functions of InitialScreen. Line13, for example,
// lies at y 360 here and at 328 + 16 * 2 = 360 in ParkTrace; change one without the other and the
// swatch jumps at the next reset. Line7[0] and Line8[0] must exist before DrawGraphFrame runs,
// which gives them new ends and a width of 4 but keeps the colour from here.
std::vector<LineRow> lines()
{
    return {
        // Road-side halves of the position guides, a legend under "位　　 置".
        {el(&Form1::Line3, 0), In::Window, 144, 304, 168, 304, 0xC000C0, 3},
        {el(&Form1::Line4, 0), In::Window, 184, 304, 208, 304, 0xC04000, 3},
        {el(&Form1::Line14, 0), In::Window, 224, 304, 248, 304, 0x008000, 3},
        // Lanes and the school's start line.
        {el(&Form1::Line2, 1), In::Window, 320, 8, 320, 680, black, 1, true},
        {el(&Form1::Line2, 0), In::Window, 384, 8, 384, 680, black, 1, true},
        {one(&Form1::Line1), In::Window, 440, 384, 264, 384, 0xFF0000, 5},
        // Legend swatches in gamen: traces on the left, guides on the right.
        {one(&Form1::Line9), In::Gamen, 488, 328, 512, 328, 0xFF00FF, 5},
        {el(&Form1::Line3, 1), In::Gamen, 528, 328, 552, 328, 0xC000C0, 3},
        {one(&Form1::Line10), In::Gamen, 488, 344, 512, 344, 0xFF8000, 5},
        {el(&Form1::Line4, 1), In::Gamen, 528, 344, 552, 344, 0xC04000, 3},
        {one(&Form1::Line13), In::Gamen, 488, 360, 512, 360, 0x00FF00, 5},
        {el(&Form1::Line14, 1), In::Gamen, 528, 360, 552, 360, 0x008000, 3},
        {one(&Form1::Line5), In::Gamen, 528, 376, 552, 376, 0x0000FF, 3},
        {one(&Form1::Line6), In::Gamen, 528, 392, 552, 392, 0x808080, 3},
        // The axes as designed; the frame is built at load.
        {el(&Form1::Line7, 0), In::Gamen, 264, 264, 376, 264, 0xC0C0C0, 2},
        {el(&Form1::Line8, 0), In::Gamen, 416, 264, 416, 368, 0xC0C0C0, 2},
    };
}

// Positions count from the container's corner: Command1 has left 16 although Frame1 itself starts
// at 136. The two frames carry the same four run captions in the same face colours, so a change to
// one button usually belongs on its partner too.
std::vector<ButtonRow> buttons()
{
    return {
        {&Form1::Command3, In::Window, 24, 136, 89, 33, "初期画面", 0x80FF80},
        {&Form1::Command4, In::Frame2, 24, 24, 81, 33, "Ａさん", 0xFFC0FF},
        {&Form1::Command5, In::Frame2, 8, 64, 105, 33, "Ａさん・Ｂさん", 0xC0C0FF},
        {&Form1::Command10, In::Frame2, 24, 104, 81, 33, "Ｂさん", 0xFFE0C0},
        {&Form1::Command11, In::Frame2, 8, 144, 105, 33, "Ｂさん・Ｃさん", 0xC0FFFF},
        {&Form1::Command6, In::Frame2, 56, 200, 49, 41, "次", 0xFFC080},
        {&Form1::Command1, In::Frame1, 16, 24, 81, 33, "Ａさん", 0xFFC0FF},
        {&Form1::Command2, In::Frame1, 8, 64, 105, 33, "Ａさん・Ｂさん", 0xC0C0FF},
        {&Form1::Command8, In::Frame1, 16, 104, 81, 33, "Ｂさん", 0xFFE0C0},
        {&Form1::Command9, In::Frame1, 8, 144, 105, 33, "Ｂさん・Ｃさん", 0xC0FFFF},
        {&Form1::Command7, In::Gamen, 480, 208, 81, 25, "CLS", std::nullopt},
        {&Form1::end, In::Gamen, 472, 624, 81, 33, "終了", 0xC0C0FF},
    };
}

std::vector<CheckRow> checks()
{
    // The six overlay switches are 17 px wide, so only the box shows; the labels beside
    // them name them.
    return {
        {el(&Form1::Check7, 0), 176, 176, 63, 17, "Ａさん", windowFont},
        {el(&Form1::Check7, 1), 176, 200, 63, 17, "Ｂさん", windowFont},
        {el(&Form1::Check7, 2), 176, 224, 63, 17, "Ｃさん", windowFont},
        {one(&Form1::Check5), 104, 272, 17, 17, "Check5", 9, 1},
        {one(&Form1::Check1), 232, 272, 17, 17, "Check1", 9},
        {one(&Form1::Check2), 104, 336, 17, 17, "Check2", 9},
        {one(&Form1::Check3), 232, 336, 17, 17, "Check3", 9},
        {one(&Form1::Check6), 104, 368, 17, 17, "Check6", 9},
        {one(&Form1::Check4), 232, 368, 17, 17, "Check4", 9},
    };
}

// Rows follow the screen, not the index. Each index from 0 to 11 must appear exactly once, since
// ApplyLayout creates an element per row and applyTabOrder then walks all twelve.
std::vector<OptionRow> options()
{
    // Bold pens under "太字", thin pens under "細字".
    return {
        {4, 528, 8, 41, 17, "赤"},   {5, 480, 32, 41, 17, "黄"},  {6, 528, 32, 41, 17, "青"},
        {10, 480, 56, 41, 17, "緑"}, {11, 528, 56, 41, 17, "紫"}, {7, 480, 80, 65, 17, "消しゴム"},
        {0, 528, 112, 41, 17, "赤"}, {1, 480, 136, 41, 17, "黄"}, {2, 528, 136, 41, 17, "青"},
        {8, 480, 160, 41, 17, "緑"}, {9, 528, 160, 41, 17, "紫"}, {3, 480, 184, 65, 17, "消しゴム"},
    };
}

std::vector<ShapeRow> shapes()
{
    using K = widgets::Shape::Kind;
    // The marker top equals markerHomeTop: 368 plus half of 33 is 384.5, which centres the circles
    // on the start line at y 384. Their spans, 270 to 320, 328 to 378 and 390 to 440, keep to the
    // lanes divided at 320 and 384. PenChoice changes only the width of Shape3, so its height of
    // 25 has to be at least the widest eraser, also 25.
    return {
        {one(&Form1::Shape2), In::Window, 264, 8, 177, 672, K::Rectangle, 0xE0E0E0, std::nullopt},
        {el(&Form1::Shape1, 0), In::Window, 270, 368, 50, 33, K::Circle, 0xFF80FF, 0x800080},
        {el(&Form1::Shape1, 1), In::Window, 328, 368, 50, 33, K::Circle, 0xFFC080, 0x804000},
        {el(&Form1::Shape1, 2), In::Window, 390, 368, 50, 33, K::Circle, 0x00FF00, 0x008000},
        {one(&Form1::Shape3), In::Gamen, 528, 408, 33, 25, K::Circle, std::nullopt, black},
    };
}

std::vector<TextRow> texts()
{
    // InitialScreen replaces the text of Text1 with "0.0" and moves Text2 and Text3 back to these
    // same left and top values, so a new position has to be entered there as well.
    return {
        {&Form1::Text1, In::Window, 104, 56, 81, 33, "Text1", 18, false, right},
        {&Form1::Text2, In::Gamen, 496, 240, 65, 36, "0.0", 20.25, false, right},
        {&Form1::Text3, In::Gamen, 496, 280, 65, 28, "0000", 14.25, true, centred},
    };
}

// The two lists together name each label, line and shape of the tables once, so a new row needs a
// place here too. The grid lines that DrawGraphFrame loads later are not among them.
void applyStacking(Form1 &f)
{
    // Front first. On the window the guide halves lie over the markers, the markers over
    // their names and the road, the road band at the very back.
    f.form.setStacking({
        &f.Line14[0], &f.Line4[0], &f.Line3[0],  &f.Shape1[2], &f.Shape1[1], &f.Shape1[0], &f.Label20,
        &f.Label19,   &f.Label18,  &f.Label4[3], &f.Line2[1],  &f.Label12,   &f.Label11,   &f.Label10,
        &f.Label9,    &f.Label8,   &f.Label7,    &f.Label6,    &f.Line2[0],  &f.Label5,    &f.Label4[0],
        &f.Label2,    &f.Label1,   &f.Line1,     &f.Shape2,
    });
    // In gamen the difference line and the time cursor come first, ahead of the traces and guides,
    // and the eraser circle lies in front of both axes.
    f.gamen.setStacking({
        &f.Line5,      &f.Line6,      &f.Line14[1],  &f.Line13,     &f.Label3,     &f.Label16[6],
        &f.Label16[5], &f.Label16[4], &f.Label13[2], &f.Label13[1], &f.Line9,      &f.Line10,
        &f.Line3[1],   &f.Line4[1],   &f.Label4[1],  &f.Label4[2],  &f.Shape3,     &f.Line7[0],
        &f.Line8[0],   &f.Label13[0], &f.Label14,    &f.Label15,    &f.Label16[0], &f.Label16[1],
        &f.Label16[2], &f.Label16[3], &f.Label17,
    });
}

// Index order puts the thin pens 0 to 3 before the bold ones 4 to 7, unlike the order on the
// screen. gamen is a stop of its own, while the two frames are not listed.
void applyTabOrder(Form1 &f)
{
    std::vector<widgets::WindowedControl *> order = {
        &f.Text1,  &f.Command3, &f.Check1,   &f.Check2,   &f.Check3,   &f.Check4,   &f.Check5,
        &f.Check6, &f.Command1, &f.Command2, &f.Command4, &f.Command5, &f.Command6, &f.gamen,
    };
    for (std::int16_t i = 0; i < 12; ++i)
        order.push_back(&f.Option1[i]);
    order.insert(order.end(),
                 std::initializer_list<widgets::WindowedControl *>{
                     &f.Text3, &f.Text2, &f.Check7[0], &f.Check7[1], &f.end, &f.Combo1, &f.Check7[2],
                     &f.Command8, &f.Command9, &f.Command7, &f.Command10, &f.Command11});
    widgets::setTabOrder(order);
}

} // namespace

// Uses the same constant as the form's own font in ApplyLayout, so the two cannot drift apart.
widgets::Font WindowFont()
{
    return gothicFont(windowFont);
}

// Pairs each auto-sized caption with the size the design gives it; "時間" at 21.75 points, for
// instance, goes with 58 by 29. Label18, Label19 and Label20 have a fixed size and are left out.
// Labels that get their real caption at load appear with the placeholder, such as "Label13".
std::vector<AutoSizeDesign> AutoSizeDesigns()
{
    std::vector<AutoSizeDesign> out;
    for (const LabelRow &r : labels())
        if (r.autoSize)
            out.push_back({r.caption, r.points, r.bold, r.width, r.height});
    return out;
}

// Meant to run once on a new form, since the Option1 elements are created without a check for
// existing ones. It has to come before DrawGraphFrame and InitialScreen, which use the array
// elements made here.
void ApplyLayout(Form1 &f)
{
    f.form.setCaption("４.比例と反比例 (by z.Quorin)");
    f.form.setClientSize(clientWidth, clientHeight);
    f.form.setBackColor(Color::rgb(lawn));
    f.form.setFont(gothicFont(windowFont));

    f.gamen.setGeometry(448, 8, 569, 673);
    f.gamen.setBackColor(Color::rgb(white));
    f.gamen.setFont(gothicFont(9));
    // Holds until PenChoice first runs and sets the chosen pen's own width. Selecting element 0
    // further down does not trigger that, as no handler is connected yet.
    f.gamen.setDrawWidth(2);

    f.Frame2.setGeometry(8, 416, 121, 257);
    f.Frame2.setCaption("手動");
    f.Frame2.setColors(Color::rgb(lawn), Color::rgb(black));
    f.Frame2.setFont(gothicFont(windowFont));
    f.Frame1.setGeometry(136, 416, 121, 193);
    f.Frame1.setCaption("自動");
    f.Frame1.setColors(Color::rgb(lawn), Color::rgb(black));
    f.Frame1.setFont(gothicFont(windowFont));

    for (const LabelRow &r : labels()) {
        Label &l = r.label.in(f, r.in);
        l.setFont(gothicFont(r.points, r.bold));
        l.setColors(Color::rgb(r.back), Color::rgb(r.text));
        l.setAlignment(r.align);
        l.setBorder(r.border);
        l.setAutoSize(r.autoSize);
        l.setGeometry(r.left, r.top, r.width, r.height);
        l.setCaption(r.caption);
    }
    for (const LineRow &r : lines()) {
        Line &l = r.line.in(f, r.in);
        l.setColor(Color::rgb(r.colour));
        l.setBorderWidth(r.width);
        l.setDashed(r.dashed);
        l.setEnds(r.x1, r.y1, r.x2, r.y2);
    }
    for (const ButtonRow &r : buttons()) {
        CommandButton &b = f.*r.button;
        b.setGeometry(r.left, r.top, r.width, r.height);
        b.setCaption(r.caption);
        b.setFont(gothicFont(windowFont));
        // Command7 is the one button without a face colour and takes this fallback.
        b.setColors(Color::rgb(r.face.value_or(0xF0F0F0)), Color::rgb(black));
    }
    for (const CheckRow &r : checks()) {
        CheckBox &c = r.box.in(f, In::Window);
        c.setGeometry(r.left, r.top, r.width, r.height);
        c.setCaption(r.caption);
        c.setFont(gothicFont(r.points));
        c.setColors(Color::rgb(lawn), Color::rgb(black));
        // Only Check5 starts at 1. A change of value can run a box's handler, as InitialScreen
        // notes for Check7, so this too belongs before the wiring.
        c.setValue(r.value);
    }
    for (const OptionRow &r : options()) {
        OptionButton &o = f.Option1.create(r.index, f.gamen);
        o.setGeometry(r.left, r.top, r.width, r.height);
        o.setCaption(r.caption);
        o.setFont(gothicFont(9));
        o.setColors(Color::rgb(white), Color::rgb(black));
    }
    f.Option1[0].setValue(true); // the thin red pen, chosen before any handler is wired
    for (const ShapeRow &r : shapes()) {
        Shape &s = r.shape.in(f, r.in);
        s.setKind(r.kind);
        // Both arms need the type optional<Color>, because a bare Color and nullopt have no common
        // type. Empty means no fill, as for Shape3; the next line does the same for the border,
        // which Shape2 lacks.
        s.setFill(r.fill ? std::optional<Color>(Color::rgb(*r.fill)) : std::nullopt);
        s.setBorder(r.border ? std::optional<Color>(Color::rgb(*r.border)) : std::nullopt);
        s.setGeometry(r.left, r.top, r.width, r.height);
    }
    for (const TextRow &r : texts()) {
        TextBox &t = f.*r.box;
        t.setGeometry(r.left, r.top, r.width, r.height);
        t.setFont(gothicFont(r.points, r.bold));
        t.setAlignment(r.align);
        t.setText(r.text);
    }
    f.Combo1.setGeometry(512, 592, 41, 21);
    f.Combo1.setFont(gothicFont(9.75));
    f.Combo1.setList({"0", "5", "10", "20", "50"});
    // The starting wait is 20 ms a step. The list only offers common values; other text can be
    // typed, and walk::DisplaySpeed turns whatever stands there into a delay.
    f.Combo1.setText("20");

    // Both calls index control arrays such as Label4, Shape1 and Option1, so they must stay below
    // the loops that create the elements.
    applyStacking(f);
    applyTabOrder(f);
}

} // namespace lesson
