#pragma once
// An ellipse in whole pixels, as rows of pixels, so that a surface that can only fill
// rectangles (the browser's canvas, which would smooth a drawn curve) paints the same figure
// as the desktop does with smoothing off.

#include "widgets/types.h"

#include <vector>

namespace widgets {

// Pixels x0 .. x1 (both included) of row y.
struct Span {
    int y = 0, x0 = 0, x1 = 0;
    friend constexpr bool operator==(Span, Span) = default;
};

struct EllipseSpans {
    std::vector<Span> outline; // the one-pixel ring, rows top to bottom, left piece first
    std::vector<Span> inside;  // what a fill covers within the ring, one span a row
};

// The ellipse in `r` as Painter::ellipse draws it: the ring on the rect's edge pixels plus one
// to the right and below, so it covers r.width + 1 by r.height + 1 pixels.
EllipseSpans ellipseSpans(const Rect &r);

} // namespace widgets
