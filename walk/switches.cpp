#include "walk/switches.h"
#include "screen/initialscreen.h"
#include "walk/overlays.h"

namespace lesson {

// Switching an overlay off parks it at once as a legend swatch. Only the cursor and the time
// tag are placed at once when switched on; the others wait for the next run step.

void GuidesSwitch(Form1 &f)
{
    if (f.Check1.Value() == 0)
        ParkGuides(f);
}

void DifferenceSwitch(Form1 &f)
{
    if (f.Check2.Value() == 0)
        ParkDifference(f);
}

void CursorSwitch(Form1 &f)
{
    if (f.Check3.Value() == 0)
        ParkCursor(f);
    else
        PlaceCursor(f, f.tenths);
}

void TimeTagSwitch(Form1 &f)
{
    if (f.Check4.Value() == 0) {
        f.Text2.setTop(240);
        f.Text2.setLeft(496);
        f.Text2.setText("0.0");
    } else {
        PlaceTimeTag(f, f.tenths);
    }
}

void DifferenceTagSwitch(Form1 &f)
{
    if (f.Check6.Value() == 0) {
        f.Text3.setTop(280);
        f.Text3.setLeft(496);
        f.Text3.setText("0000");
    }
}

void CompleteGraphs(Form1 &f)
{
    // Each walker's graph from the origin to its point of arrival, with the marker at its
    // destination: the park (Top 40) for walkers A and B, the plaza (Top 614) for walker C.
    struct Complete {
        float x, y, markerTop;
    };
    static constexpr Complete complete[] = {{180, 47, 40}, {380, 47, 40}, {180, 621, 614}};
    for (std::int16_t i = 0; i < 3; ++i) {
        WalkerControls c = ControlsOf(f, static_cast<walk::Walker>(i));
        if (f.Check7[i].Value() == 1) {
            c.trace.setX1(80);
            c.trace.setY1(375);
            c.trace.setX2(complete[i].x);
            c.trace.setY2(complete[i].y);
            c.marker.setTop(complete[i].markerTop);
        } else {
            ParkTrace(f, i);
            c.marker.setTop(markerHomeTop);
            f.timeText = "0.0";
            f.tenths = 0;
        }
    }
}

} // namespace lesson
