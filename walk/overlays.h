#pragma once
// The visual aids brought up to date at every step of a run, each only while its box is
// checked at that moment: graph traces, position guides, time cursor, time tag, and for the
// pairs the difference segment and its tag.

#include "walk/walkers.h"

namespace lesson {

void UpdateOverlays(Form1 &f, WalkerSet walkers, float t);

// Where a step at t puts the time cursor and the time tag (their switches place them too).
void PlaceCursor(Form1 &f, float t);
void PlaceTimeTag(Form1 &f, float t);

} // namespace lesson
