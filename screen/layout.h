#pragma once
// The window as designed: every control with its container, geometry, caption, colours,
// font and first value, the stacking of the drawn controls and the Tab order.

#include "widgets/font.h"

namespace lesson {

struct Form1;

// The window's font: every control that has no font of its own uses it.
widgets::Font WindowFont();

// Gives every control of a newly created window its design settings.
void ApplyLayout(Form1 &f);

// Client size of the window, in pixels.
inline constexpr int clientWidth = 1024;
inline constexpr int clientHeight = 687;

} // namespace lesson
