#include "widgets/label.h"

#include <QFontMetrics>
#include <cmath>

namespace widgets {

Label::Label(Container &container) : LightControl(container) {}

void Label::setLeft(float v)
{
    const QRect before = bounds();
    m_left = v;
    changed(before);
}

void Label::setTop(float v)
{
    const QRect before = bounds();
    m_top = v;
    changed(before);
}

void Label::setGeometry(float left, float top, float width, float height)
{
    const QRect before = bounds();
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    fit();
    changed(before);
}

void Label::setCaption(const QString &caption)
{
    const QRect before = bounds();
    m_caption = caption;
    fit();
    changed(before);
}

void Label::setFont(const QFont &font)
{
    const QRect before = bounds();
    m_font = font;
    fit();
    changed(before);
}

void Label::setColors(const QColor &back, const QColor &text)
{
    m_back = back;
    m_text = text;
    changed(bounds());
}

void Label::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    changed(bounds());
}

void Label::setAutoSize(bool autoSize)
{
    const QRect before = bounds();
    m_autoSize = autoSize;
    fit();
    changed(before);
}

void Label::setBorder(bool border)
{
    m_border = border;
    changed(bounds());
}

void Label::fit()
{
    if (!m_autoSize)
        return;
    const QFontMetrics metrics(m_font);
    m_width = static_cast<float>(metrics.horizontalAdvance(m_caption));
    m_height = static_cast<float>(metrics.height());
}

QRectF Label::hitRect() const
{
    return QRectF(m_left, m_top, m_width, m_height);
}

QRect Label::bounds() const
{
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
