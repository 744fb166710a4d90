#include "screen/initialscreen.h"
#include "app/form1.h"

namespace lesson {
namespace {

// Parks a line at its home position, in the order X1, X2, Y1, Y2.
void park(Line &l, float x1, float x2, float y)
{
    l.setX1(x1);
    l.setX2(x2);
    l.setY1(y);
    l.setY2(y);
}

} // namespace

void ParkGuides(Form1 &f)
{
    park(f.Line3[0], 144, 168, 304);
    park(f.Line4[0], 184, 208, 304);
    park(f.Line14[0], 224, 248, 304);
    park(f.Line3[1], 528, 552, 328);
    park(f.Line4[1], 528, 552, 344);
    park(f.Line14[1], 528, 552, 360);
}

void ParkDifference(Form1 &f)
{
    park(f.Line5, 528, 552, 376);
}

void ParkCursor(Form1 &f)
{
    park(f.Line6, 528, 552, 392);
}

void ParkTrace(Form1 &f, int walker)
{
    // The trace swatches stand one row per walker in the legend.
    Line *traces[] = {&f.Line9, &f.Line10, &f.Line13};
    park(*traces[walker], 488, 512, static_cast<float>(328 + 16 * walker));
}

void InitialScreen(Form1 &f)
{
    f.Text1.setText("0.0");
    f.nextFlag = 1;
    // Runs the pen handler only when another pen was chosen.
    f.Option1[0].setValue(true);
    f.penColor = 12;
    // Each box that was checked runs the complete-graph handler as it clears; what follows
    // brings everything that handler touches to the same end state.
    for (std::int16_t i = 0; i < 3; ++i)
        f.Check7[i].setValue(0);
    f.timeText = "0.0";
    f.tenths = 0;
    f.Command6.setEnabled(false);
    for (std::int16_t i = 0; i < 3; ++i)
        f.Shape1[i].setTop(markerHomeTop);
    f.Shape3.setVisible(false);
    f.Text2.setTop(240);
    f.Text2.setLeft(496);
    f.Text3.setTop(280);
    f.Text3.setLeft(496);
    ParkGuides(f);
    ParkDifference(f);
    ParkCursor(f);
    for (int walker = 0; walker < 3; ++walker)
        ParkTrace(f, walker);
}

void Quit(Form1 &f)
{
    f.runtime.endProgram();
}

} // namespace lesson
