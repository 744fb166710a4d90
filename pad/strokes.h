#pragma once
// Freehand strokes on gamen: the teacher holds the left button and moves; every move adds
// one straight segment from the last mouse point. The right button wipes the strokes and
// resets the screen; "CLS" only wipes them.

#include <cstdint>

namespace lesson {
struct Form1;

// Mouse handlers of gamen. button: 1 left, 2 right, 4 middle; x, y in gamen client pixels,
// outside the client area while a drag that began on gamen goes beyond it.
void GamenMouseDown(Form1 &f, std::int16_t button, std::int16_t shift, float x, float y);
void GamenMouseMove(Form1 &f, std::int16_t button, std::int16_t shift, float x, float y);
void GamenMouseUp(Form1 &f, std::int16_t button, std::int16_t shift, float x, float y);
// The Click handler of Command7, "CLS".
void ClearDrawing(Form1 &f);

} // namespace lesson
