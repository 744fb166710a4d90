#pragma once
// The window as designed: every control with its container, geometry, caption, colours,
// font and first value, the stacking of the drawn controls and the Tab order.

#include "widgets/font.h"

#include <vector>

namespace lesson {

struct Form1;

// The window's font: every control that has no font of its own uses it.
widgets::Font WindowFont();

// Gives every control of a newly created window its design settings.
void ApplyLayout(Form1 &f);

// An auto-size label as the layout was drawn: its caption, font and the size it then took.
// A face standing in for the designed one is judged by how near it comes to these sizes.
struct AutoSizeDesign {
    const char *caption; // UTF-8
    double points;
    bool bold;
    float width, height;
};
std::vector<AutoSizeDesign> AutoSizeDesigns();

// Client size of the window, in pixels.
inline constexpr int clientWidth = 1024;
inline constexpr int clientHeight = 687;

} // namespace lesson
