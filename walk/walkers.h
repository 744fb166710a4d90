#pragma once
// Who walks in a run, and which controls belong to each walker.

#include "app/form1.h"
#include "walk/model.h"

#include <array>
#include <cstddef>

namespace lesson {

// The walkers of a run: walker A or B alone, or a pair.
enum class WalkerSet { A, B, AB, BC };

// The walkers a step moves, in order. In a pair, walker A (with B) and walker C (with B) have
// arrived after t = 100 and are left where that step put them.
struct StepWalkers {
    std::array<walk::Walker, 2> walkers{};
    std::size_t count = 0;
    const walk::Walker *begin() const { return walkers.data(); }
    const walk::Walker *end() const { return walkers.data() + count; }
};
StepWalkers WalkersAt(WalkerSet set, float t);

inline bool IsPair(WalkerSet set)
{
    return set == WalkerSet::AB || set == WalkerSet::BC;
}

// A walker's controls: marker, graph trace, and position guide (element 0 on the window,
// element 1 in gamen).
struct WalkerControls {
    Shape &marker;
    Line &trace;
    ControlArray<Line> &guide;
};
WalkerControls ControlsOf(Form1 &f, walk::Walker walker);

} // namespace lesson
