#pragma once
// What light controls paint through: a few plain operations in whole pixels, carried out by
// each platform on its own drawing surface. Nothing is smoothed: every edge lands on a pixel.

#include "widgets/types.h"

#include <optional>
#include <string_view>
#include <vector>

namespace widgets {

class Painter {
public:
    virtual ~Painter() = default;

    // The part of the container being repainted, as one rectangle around all of it.
    virtual Rect clip() const = 0;
    // Whether `r` touches the part being repainted (finer than clip(): the part may be several
    // separate rectangles).
    virtual bool repaints(const Rect &r) const = 0;
    // The part being repainted as separate rectangles, none overlapping another.
    virtual const std::vector<Rect> &pieces() const = 0;
    // What follows lands only in these of the pieces (until the next call); clip() and
    // repaints() then speak of them.
    virtual void limitTo(const std::vector<Rect> &somePieces) = 0;

    virtual void fillRect(const Rect &r, Color colour) = 0;
    // A straight line between two pixel centres, `width` pixels wide, with round ends or none;
    // dashed lines are 1 pixel wide.
    virtual void line(Point a, Point b, int width, Color colour, bool roundEnds, bool dashed) = 0;
    // A rectangle or an ellipse in `r`: the outline one pixel wide on the rect's edge pixels
    // plus one to the right and below (as a one-pixel pen centred on the edge), the fill inside.
    virtual void rect(const Rect &r, std::optional<Color> outline, std::optional<Color> fill) = 0;
    virtual void ellipse(const Rect &r, std::optional<Color> outline, std::optional<Color> fill) = 0;
    // One line of text from the top of `r`, placed across it as `align` says and clipped to
    // it. `over`: the plain colour that fills `r` beneath the text, when it is one (the
    // platform may then keep the text's pixels and copy them).
    virtual void text(const Rect &r, std::string_view utf8, const Font &font, Color colour, Align align,
                      std::optional<Color> over) = 0;
};

} // namespace widgets
