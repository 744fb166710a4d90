#include "widgets/label.h"

#include "widgets/container.h"
#include "widgets/painter.h"
#include "widgets/toolkit.h"

#include <cmath>

namespace widgets {

Label::Label(Container &container) : LightControl(container) {}

void Label::setLeft(float v)
{
    const Rect before = shownBounds();
    m_left = v;
    changed(before);
}

void Label::setTop(float v)
{
    const Rect before = shownBounds();
    m_top = v;
    changed(before);
}

void Label::setGeometry(float left, float top, float width, float height)
{
    const Rect before = shownBounds();
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    refit();
    changed(before);
}

void Label::setCaption(std::string_view caption)
{
    const Rect before = shownBounds();
    m_caption = caption;
    refit();
    changed(before);
}

void Label::setFont(const Font &font)
{
    const Rect before = shownBounds();
    m_font = font;
    refit();
    changed(before);
}

void Label::setColors(Color back, Color text)
{
    m_back = back;
    m_text = text;
    changed(shownBounds());
}

void Label::setAlignment(Align alignment)
{
    m_alignment = alignment;
    changed(shownBounds());
}

void Label::setAutoSize(bool autoSize)
{
    const Rect before = shownBounds();
    m_autoSize = autoSize;
    refit();
    changed(before);
}

void Label::setBorder(bool border)
{
    m_border = border;
    changed(shownBounds());
}

Rect Label::shownBounds() const
{
    // Where the label stands on the screen now; nothing yet while the window is not shown,
    // so that setting a label up measures its caption only once.
    return container().shown() ? bounds() : Rect();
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

Rect Label::bounds() const
{
    fit();
    return Rect{static_cast<int>(std::lround(m_left)), static_cast<int>(std::lround(m_top)),
                static_cast<int>(std::lround(m_width)), static_cast<int>(std::lround(m_height))};
}

void Label::paint(Painter &painter) const
{
    const Rect r = bounds();
    painter.fillRect(r, m_back);
    if (m_border)
        painter.rect(r.adjusted(0, 0, -1, -1), Color{}, std::nullopt);
    painter.text(r, m_caption, m_font, m_text, m_alignment);
}

} // namespace widgets
