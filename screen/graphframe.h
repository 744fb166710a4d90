#pragma once

namespace lesson {
struct Form1;

// Builds the graph's axes, grid and scale labels in gamen, once, while the window loads.
void DrawGraphFrame(Form1 &f);

} // namespace lesson
