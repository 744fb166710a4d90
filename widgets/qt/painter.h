#pragma once
// The layer's painting operations carried out on a QPainter, aliased.

#include "widgets/ellipse.h"
#include "widgets/painter.h"
#include "widgets/qt/screenpixels.h"

#include <QPainter>
#include <QRegion>

namespace widgets::qt {

class QtPainter : public Painter {
public:
    // `region` is the part being repainted, each of its rectangles a piece.
    QtPainter(QPainter &painter, const QRegion &region);

    Rect clip() const override;
    bool repaints(const Rect &r) const override;
    const std::vector<Rect> &pieces() const override { return m_pieces; }
    void limitTo(const std::vector<Rect> &somePieces) override;
    void fillRect(const Rect &r, Color colour) override;
    void line(Point a, Point b, int width, Color colour, bool roundEnds, bool dashed) override;
    void rect(const Rect &r, std::optional<Color> outline, std::optional<Color> fill) override;
    void ellipse(const Rect &r, std::optional<Color> outline, std::optional<Color> fill) override;
    void text(const Rect &r, std::string_view utf8, const Font &font, Color colour, Align align,
              std::optional<Color> over) override;

private:
    // Rows of pixels in one colour, top to bottom, straight into the image where the present
    // pieces are (only where m_pixels is).
    void fillRows(const std::vector<Span> &rows, Color colour);
    void outlineAndFill(std::optional<Color> outline, std::optional<Color> fill);
    // Clips the painter to the present pieces, for what is not a plain fill.
    void clipToPieces();
    // No clip but the part being repainted, for what is kept inside the pieces by hand.
    void unclip();
    QPainter &m_painter;
    std::vector<Rect> m_pieces, m_current;
    Rect m_clip; // around m_current
    bool m_clipped = false;
    std::optional<ScreenPixels> m_pixels; // where plain fills are written straight
};

} // namespace widgets::qt
