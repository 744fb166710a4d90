/*
 * Keeps a caption's box and look and paints them on the container. Setters store their value and
 * report the change; those that can alter the measured size or the glyphs also drop the cached
 * measurements. Reading the size, hit testing, bounds and painting measure again on demand, so
 * several settings in a row need not each measure.
 */
#include "widgets/label.h"

#include "widgets/container.h"
#include "widgets/painter.h"
#include "widgets/toolkit.h"

#include <algorithm>
#include <cmath>

namespace widgets {

Label::Label(Container &container) : LightControl(container) {}

void Label::setLeft(float v)
{
    m_left = v;
    changed();
}

void Label::setTop(float v)
{
    m_top = v;
    changed();
}

void Label::setGeometry(float left, float top, float width, float height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    // With auto-size on, the width and height given here last only until fit() replaces them with
    // the measured ones.
    refit();
    changed();
}

void Label::setCaption(std::string_view caption)
{
    m_caption = caption;
    refit();
    changed();
}

void Label::setFont(const Font &font)
{
    m_font = font;
    refit();
    changed();
}

void Label::setColors(Color back, Color text)
{
    m_back = back;
    m_text = text;
    changed();
}

void Label::setAlignment(Align alignment)
{
    m_alignment = alignment;
    changed();
}

void Label::setAutoSize(bool autoSize)
{
    m_autoSize = autoSize;
    refit();
    changed();
}

void Label::setBorder(bool border)
{
    m_border = border;
    changed();
}

float Label::Width() const
{
    fit();
    return m_width;
}

float Label::Height() const
{
    fit();
    return m_height;
}

void Label::fit() const
{
    if (m_fitted)
        return;
    m_fitted = true;
    if (!m_autoSize)
        return;
    const Size size = container().toolkit().measureText(m_font, m_caption);
    m_width = static_cast<float>(size.width);
    m_height = static_cast<float>(size.height);
}

RectF Label::hitRect() const
{
    fit();
    return RectF{m_left, m_top, m_width, m_height};
}

Rect Label::box() const
{
    fit();
    // Each value is rounded on its own, so the pixel width does not depend on the position: left
    // 0.4 and width 10.4 give 0 and 10, though the right edge lies at 10.8.
    return Rect{static_cast<int>(std::lround(m_left)), static_cast<int>(std::lround(m_top)),
                static_cast<int>(std::lround(m_width)), static_cast<int>(std::lround(m_height))};
}

Rect Label::bounds() const
{
    // The box, and where the caption's glyphs reach beyond it: a face may stand taller than a
    // short label, and what it paints there must be repainted with it.
    const Rect b = box();
    if (m_caption.empty())
        return b;
    if (!m_inkKnown) {
        m_ink = container().toolkit().textInk(m_font, m_caption);
        m_advance = container().toolkit().measureText(m_font, m_caption).width;
        m_inkKnown = true;
    }
    // Where the caption starts within the box: 100 wide with an advance of 40 gives 0, 60 or 30
    // for left, right or centre. Unless left-aligned, a caption wider than the box gives a
    // negative offset, and its ink reaches out to the left.
    const int x = m_alignment == Align::Left    ? 0
                  : m_alignment == Align::Right ? b.width - m_advance
                                                : (b.width - m_advance) / 2;
    const Rect ink{b.x + x + m_ink.x, b.y + m_ink.y, m_ink.width, m_ink.height};
    // An empty rectangle stays out of the union, since its position alone could stretch the
    // result.
    if (b.isEmpty() || ink.isEmpty())
        return b.isEmpty() ? ink : b;
    return Rect::spanning({std::min(b.left(), ink.left()), std::min(b.top(), ink.top())},
                          {std::max(b.right(), ink.right()), std::max(b.bottom(), ink.bottom())});
}

void Label::paint(Painter &painter) const
{
    const Rect r = box();
    painter.fillRect(r, m_back);
    if (m_border)
        painter.rect(r.adjusted(0, 0, -1, -1), Color{}, std::nullopt);
    // A caption on its plain back colour is the same picture at every paint.
    painter.text(r, m_caption, m_font, m_text, m_alignment,
                 m_border ? std::nullopt : std::optional<Color>(m_back));
}

} // namespace widgets
