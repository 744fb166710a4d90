/*
 * Picks which walkers a step moves at time t, and maps each to references to the form's own
 * controls, so writes through them reach the form.
 */
#include "walk/walkers.h"

namespace lesson {

StepWalkers WalkersAt(WalkerSet set, float t)
{
    using walk::Walker;
    const bool onTheWay = t <= 100.0f; // walkers A and C arrive at t = 100
    StepWalkers s;
    // No bounds check here: the array holds two, and no case adds more.
    auto add = [&s](Walker w) { s.walkers[s.count++] = w; };
    switch (set) {
    case WalkerSet::A: add(Walker::A); break;
    case WalkerSet::B: add(Walker::B); break;
    case WalkerSet::AB:
        if (onTheWay)
            add(Walker::A);
        add(Walker::B);
        break;
    case WalkerSet::BC:
        add(Walker::B);
        // At t = 101, BC yields B alone with count 1.
        if (onTheWay)
            add(Walker::C);
        break;
    }
    return s;
}

WalkerControls ControlsOf(Form1 &f, walk::Walker walker)
{
    switch (walker) {
    case walk::Walker::A: return {f.Shape1[0], f.Line9, f.Line3};
    case walk::Walker::B: return {f.Shape1[1], f.Line10, f.Line4};
    case walk::Walker::C: break;
    }
    return {f.Shape1[2], f.Line13, f.Line14};
}

} // namespace lesson
