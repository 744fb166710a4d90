#pragma once
// The window as designed: every control with its container, geometry, caption, colours,
// font and first value, the stacking of the drawn controls and the Tab order.

namespace lesson {

struct Form1;

// Gives every control of a newly created window its design settings.
void ApplyLayout(Form1 &f);

// Client size of the window, in pixels.
inline constexpr int clientWidth = 1024;
inline constexpr int clientHeight = 687;

} // namespace lesson
