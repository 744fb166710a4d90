#pragma once
// The pixels of a figure as Qt's painter covers them with smoothing off, as rows of pixels,
// kept for the figures drawn lately.

#include "widgets/ellipse.h"
#include "widgets/types.h"

#include <vector>

namespace widgets::qt {

// The rows that QPainter::drawLine covers for a solid line from pixel a to pixel b, `width`
// wide, with round ends or flat ones: one span a row (a stroke is convex), top to bottom.
// The rows are found on a picture of the stroke that Qt draws itself, when the same line is
// painted a second time; until then (nullptr) Qt strokes it in place. A line that stays and is
// painted again wherever a repaint crosses it (a finished trace under the moving cursor) is
// then filled from its rows only where the repaint reaches, instead of being stroked and
// clipped whole by Qt at every paint.
const std::vector<Span> *strokeRows(Point a, Point b, int width, bool roundEnds);

// The rows that QPainter::drawEllipse covers in `r` with a one-pixel outline (as
// Painter::ellipse: r.width + 1 by r.height + 1 pixels), the ring and the inside apart, top
// to bottom. Found once per size, on Qt's own picture of the figure, and moved to r.
EllipseSpans ellipseRows(const Rect &r);

} // namespace widgets::qt
