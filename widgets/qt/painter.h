#pragma once
// The layer's painting operations carried out on a QPainter, aliased.

#include "widgets/painter.h"

#include <QPainter>
#include <QRegion>

namespace widgets::qt {

class QtPainter : public Painter {
public:
    // `region` is the part being repainted; the painter is clipped to its bounding rect.
    QtPainter(QPainter &painter, const QRegion &region);

    Rect clip() const override;
    bool repaints(const Rect &r) const override;
    void fillRect(const Rect &r, Color colour) override;
    void line(Point a, Point b, int width, Color colour, bool roundEnds, bool dashed) override;
    void rect(const Rect &r, std::optional<Color> outline, std::optional<Color> fill) override;
    void ellipse(const Rect &r, std::optional<Color> outline, std::optional<Color> fill) override;
    void text(const Rect &r, std::string_view utf8, const Font &font, Color colour, Align align,
              std::optional<Color> over) override;

private:
    void outlineAndFill(std::optional<Color> outline, std::optional<Color> fill);
    QPainter &m_painter;
    const QRegion &m_region;
    QRect m_clip;
};

} // namespace widgets::qt
