#pragma once
// The lesson's one window: every control under its design name, and the window variables
// that the handlers share.

#include "widgets/checkbox.h"
#include "widgets/commandbutton.h"
#include "widgets/controlarray.h"
#include "widgets/form.h"
#include "widgets/frame.h"
#include "widgets/label.h"
#include "widgets/line.h"
#include "widgets/picturebox.h"
#include "widgets/runtime.h"
#include "widgets/shape.h"
#include "widgets/textbox.h"

#include <cstdint>
#include <optional>
#include <string>

namespace lesson {

using widgets::CheckBox;
using widgets::ComboBox;
using widgets::CommandButton;
using widgets::ControlArray;
using widgets::Label;
using widgets::Line;
using widgets::OptionButton;
using widgets::Shape;
using widgets::TextBox;

struct Form1 {
    explicit Form1(widgets::Runtime &runtime);
    Form1(const Form1 &) = delete;
    Form1 &operator=(const Form1 &) = delete;

    widgets::Runtime &runtime;

    // Containers: the window, the graph area `gamen` (graph, legend, pens, speed, quit) and
    // the two run frames. They come first so that they outlive what they hold.
    widgets::Form form;
    widgets::PictureBox gamen{form};
    widgets::Frame Frame1{form}; // "自動": the automatic runs
    widgets::Frame Frame2{form}; // "手動": the manual runs and "次"

    // Left panel: time display, reset, complete-graph boxes, overlay switches.
    TextBox Text1{form};
    CommandButton Command3{form}; // "初期画面"
    ControlArray<CheckBox> Check7; // complete graphs of walkers A, B, C
    CheckBox Check1{form}, Check2{form}, Check3{form}, Check4{form}, Check5{form}, Check6{form};
    Label Label1{form}, Label2{form}, Label6{form}, Label7{form}, Label8{form}, Label9{form}, Label10{form},
        Label11{form}, Label12{form}, Label18{form};

    // Run buttons: automatic in Frame1, manual and "次" in Frame2.
    CommandButton Command1{Frame1}, Command2{Frame1}, Command8{Frame1}, Command9{Frame1};
    CommandButton Command4{Frame2}, Command5{Frame2}, Command10{Frame2}, Command11{Frame2};
    CommandButton Command6{Frame2};

    // The road: band, lanes, start line, park and plaza, the walkers' markers and names.
    Shape Shape2{form};
    ControlArray<Line> Line2;
    Line Line1{form};
    Label Label19{form}, Label20{form}, Label5{form};
    ControlArray<Shape> Shape1;
    ControlArray<Label> Label4; // 0 and 3 name walkers on the road; 1 and 2 head the pens

    // Overlays: position guides (element 0 on the window, 1 in gamen), graph traces,
    // difference segment, time cursor, and the two tags.
    ControlArray<Line> Line3, Line4, Line14;
    Line Line9{gamen}, Line10{gamen}, Line13{gamen}, Line5{gamen}, Line6{gamen};
    TextBox Text2{gamen}, Text3{gamen};

    // Graph frame: axes with their grid lines, scale labels.
    ControlArray<Line> Line7, Line8;
    ControlArray<Label> Label13, Label16;
    Label Label14{gamen}, Label15{gamen}, Label17{gamen};

    // Drawing pad, display speed and quit.
    ControlArray<OptionButton> Option1;
    Shape Shape3{gamen}; // eraser cursor
    CommandButton Command7{gamen}; // "CLS"
    Label Label3{gamen};
    ComboBox Combo1{gamen};
    CommandButton end{gamen}; // "終了"

    // Window variables.
    std::int16_t nextFlag = 0;           // raised by "次" and by the reset, lowered by a stop
    std::optional<std::int16_t> gridIdx; // loop index of the graph frame
    std::optional<std::int16_t> penDown; // 1 while the left button draws; empty at start
    std::int16_t penColor = 0;           // palette index of the pen
    std::optional<float> lastX, lastY;   // last mouse point on gamen; empty reads as 0
    float tenths = 0;                    // elapsed time of a run in tenths of a minute
    std::string timeText;                // the elapsed time as shown

    int runDepth = 0; // runs now in progress, nested inside one another
};

} // namespace lesson
