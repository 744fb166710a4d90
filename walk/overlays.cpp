#include "walk/overlays.h"

namespace lesson {
namespace {

using walk::Walker;

bool on(const CheckBox &box)
{
    return box.Value() == 1;
}

float f32(double v)
{
    return static_cast<float>(v);
}

// Each walker's graph trace grows from the origin to its point at time t.
void traces(Form1 &f, const StepWalkers &walkers, float t)
{
    for (Walker w : walkers) {
        Line &trace = ControlsOf(f, w).trace;
        trace.setX1(80);
        trace.setY1(375);
        trace.setX2(f32(double(t) + 80));
        trace.setY2(walk::GraphY(w, t));
    }
}

// A guide runs from the marker across the border of gamen to the walker's graph point. It is
// read back from the marker itself: window row Top + 17 and gamen row Top + 7 are the same
// screen row, and window x 448 meets gamen x 0 across the border.
void guides(Form1 &f, const StepWalkers &walkers, float t)
{
    for (Walker w : walkers) {
        WalkerControls c = ControlsOf(f, w);
        Line &road = c.guide[0];
        road.setX1(f32(double(c.marker.Left()) + 23));
        road.setX2(448);
        road.setY1(f32(double(c.marker.Top()) + 17));
        road.setY2(f32(double(c.marker.Top()) + 17));
        Line &graph = c.guide[1];
        graph.setX1(0);
        graph.setX2(f32(double(t) + 80));
        graph.setY1(f32(double(c.marker.Top()) + 7));
        graph.setY2(f32(double(c.marker.Top()) + 7));
    }
}

// The vertical gap between the pair's graph points; the arrived walker's end stays put.
void difference(Form1 &f, WalkerSet set, float t)
{
    const bool arrived = t > 100.0f;
    f.Line5.setX1(f32(double(t) + 80));
    f.Line5.setX2(f32(double(t) + 80));
    if (set == WalkerSet::AB)
        f.Line5.setY1(arrived ? 47.0f : walk::GraphY(Walker::A, t));
    else
        f.Line5.setY1(arrived ? 621.0f : walk::GraphY(Walker::C, t));
    f.Line5.setY2(walk::GraphY(Walker::B, t));
}

// The gap in metres beside the segment. For walkers A and B its top sits at the middle of the
// segment; for B and C half way between the time axis and walker B, 10 px lower.
void differenceTag(Form1 &f, WalkerSet set, float t)
{
    f.Text3.setLeft(f32(double(t) + 85));
    if (set == WalkerSet::AB) {
        f.Text3.setText(walk::NumberText(walk::GapValue(walk::Pair::AB, t)));
        const double yB = walk::GraphYExact(Walker::B, t);
        const double upper = t <= 100.0f ? walk::GraphYExact(Walker::A, t) : 47.0;
        f.Text3.setTop(f32((yB + upper) / 2));
    } else {
        f.Text3.setTop(f32((375 - (328.0 / 600.0) * double(t)) + 10));
        f.Text3.setText(walk::NumberText(walk::GapValue(walk::Pair::BC, t)));
    }
}

} // namespace

void PlaceCursor(Form1 &f, float t)
{
    f.Line6.setX1(f32(double(t) + 80));
    f.Line6.setX2(f32(double(t) + 80));
    f.Line6.setY1(6);
    f.Line6.setY2(662);
}

void PlaceTimeTag(Form1 &f, float t)
{
    // Just under the time axis; the 65-px box is centred on the cursor within 2.5 px.
    f.Text2.setText(f.timeText);
    f.Text2.setTop(378);
    f.Text2.setLeft(f32(double(t) + 50));
}

void UpdateOverlays(Form1 &f, WalkerSet set, float t)
{
    const StepWalkers walkers = WalkersAt(set, t);
    if (on(f.Check5))
        traces(f, walkers, t);
    if (on(f.Check1))
        guides(f, walkers, t);
    if (on(f.Check3))
        PlaceCursor(f, t);
    if (on(f.Check4))
        PlaceTimeTag(f, t);
    if (!IsPair(set))
        return;
    if (on(f.Check2))
        difference(f, set, t);
    if (on(f.Check6))
        differenceTag(f, set, t);
}

} // namespace lesson
