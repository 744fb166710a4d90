#include "pad/strokes.h"
#include "app/form1.h"
#include "screen/initialscreen.h"
#include "widgets/palette.h"

namespace lesson {

void GamenMouseDown(Form1 &f, std::int16_t button, std::int16_t, float x, float y)
{
    if (button == 1)
        f.penDown = 1;
    if (button == 2) {
        f.gamen.Cls();
        InitialScreen(f);
    }
    // Every button sets the point the next segment starts from, the middle one included.
    f.lastX = x;
    f.lastY = y;
}

void GamenMouseMove(Form1 &f, std::int16_t, std::int16_t, float x, float y)
{
    // The eraser circle follows the mouse whether it shows or not, so it appears in the
    // right place the moment an eraser is chosen.
    const double h = f.Shape3.Height();
    f.Shape3.setTop(static_cast<float>(y - h / 2));
    const double w = f.Shape3.Width();
    f.Shape3.setLeft(static_cast<float>(x - w / 2));
    if (f.penDown == 1) {
        // The colour is looked up for every segment, so a pen chosen mid-stroke (during a
        // run's wait, say) takes effect at once.
        f.gamen.drawSegment(f.lastX.value_or(0.0f), f.lastY.value_or(0.0f), x, y,
                            widgets::paletteColor(f.penColor));
    }
    f.lastX = x;
    f.lastY = y;
}

void GamenMouseUp(Form1 &f, std::int16_t, std::int16_t, float, float)
{
    // Any button going up lifts the pen, also one pressed while the left was held.
    f.penDown = 0;
}

void ClearDrawing(Form1 &f)
{
    f.gamen.Cls();
}

} // namespace lesson
