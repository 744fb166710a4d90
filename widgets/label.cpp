#include "widgets/label.h"
#include "widgets/container.h"

#include <QFontMetrics>
#include <cmath>

namespace widgets {

Label::Label(Container &container) : LightControl(container) {}

void Label::setLeft(float v)
{
    const QRect before = shownBounds();
    m_left = v;
    changed(before);
}

void Label::setTop(float v)
{
    const QRect before = shownBounds();
    m_top = v;
    changed(before);
}

void Label::setGeometry(float left, float top, float width, float height)
{
    const QRect before = shownBounds();
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    refit();
    changed(before);
}

void Label::setCaption(const QString &caption)
{
    const QRect before = shownBounds();
    m_caption = caption;
    refit();
    changed(before);
}

void Label::setFont(const QFont &font)
{
    const QRect before = shownBounds();
    m_font = font;
    refit();
    changed(before);
}

void Label::setColors(const QColor &back, const QColor &text)
{
    m_back = back;
    m_text = text;
    changed(shownBounds());
}

void Label::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    changed(shownBounds());
}

void Label::setAutoSize(bool autoSize)
{
    const QRect before = shownBounds();
    m_autoSize = autoSize;
    refit();
    changed(before);
}

void Label::setBorder(bool border)
{
    m_border = border;
    changed(shownBounds());
}

QRect Label::shownBounds() const
{
    // Where the label stands on the screen now; nothing yet while the window is not shown,
    // so that setting a label up measures its caption only once.
    return surface().isVisible() ? bounds() : QRect();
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
    const QFontMetrics metrics(m_font);
    m_width = static_cast<float>(metrics.horizontalAdvance(m_caption));
    m_height = static_cast<float>(metrics.height());
}

QRectF Label::hitRect() const
{
    fit();
    return QRectF(m_left, m_top, m_width, m_height);
}

QRect Label::bounds() const
{
    fit();
    return QRect(static_cast<int>(std::lround(m_left)), static_cast<int>(std::lround(m_top)),
                 static_cast<int>(std::lround(m_width)), static_cast<int>(std::lround(m_height)));
}

void Label::paint(QPainter &painter) const
{
    const QRect r = bounds();
    painter.fillRect(r, m_back);
    if (m_border) {
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    painter.setFont(m_font);
    painter.setPen(m_text);
    painter.drawText(r, static_cast<int>(m_alignment | Qt::AlignTop | Qt::TextSingleLine), m_caption);
}

} // namespace widgets
