#include "widgets/label.h"

#include "widgets/container.h"
#include "widgets/painter.h"
#include "widgets/toolkit.h"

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
    // A caption on its plain back colour is the same picture at every paint.
    painter.text(r, m_caption, m_font, m_text, m_alignment,
                 m_border ? std::nullopt : std::optional<Color>(m_back));
}

} // namespace widgets
