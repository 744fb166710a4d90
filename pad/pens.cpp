#include "pad/pens.h"
#include "app/form1.h"

namespace lesson {

void PenChoice(Form1 &f, std::int16_t index)
{
    const Pen &pen = pens.at(static_cast<std::size_t>(index));
    f.Shape3.setVisible(false);
    f.penColor = pen.colour;
    f.gamen.setDrawWidth(pen.width);
    if (pen.cursorWidth) {
        // The circle's height stays 25, so its diameter is the width set here.
        f.Shape3.setWidth(*pen.cursorWidth);
        f.Shape3.setVisible(true);
    }
}

} // namespace lesson
