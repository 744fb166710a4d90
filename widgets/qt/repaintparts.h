#pragma once
// The rects of a surface's next repaint, as the layer names them during a flush.

#include <QRect>

#include <vector>

namespace widgets::qt {

// Adds `r` to `parts`: joined to one of the last few parts when that adds at most a few
// pixels to what the two cover, else as a part of its own. Every part costs Qt about as much
// to track, clip against and copy as painting a few hundred pixels, and a step names scores
// of small rects (the pieces of a line along it among them); repainting a pixel more shows
// the same picture.
void addRepaintPart(std::vector<QRect> &parts, const QRect &r);

// What a join may add, in pixels, and how many of the latest parts are tried.
constexpr long long repaintJoinSpare = 128;
constexpr int repaintJoinLookBack = 8;

} // namespace widgets::qt
