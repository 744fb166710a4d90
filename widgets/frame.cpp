#include "widgets/frame.h"

#include <QPaintEvent>
#include <QPainter>

namespace widgets {

class Frame::Box : public Surface {
public:
    using Surface::Surface;
    QString caption;
    QColor text{Qt::black};

protected:
    void paintEvent(QPaintEvent *event) override
    {
        Surface::paintEvent(event);
        QPainter p(this);
        const QFontMetrics metrics(font());
        const int mid = metrics.height() / 2;
        const QRect r = rect();
        // Etched edge: a dark line with a light one just inside it.
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(r.adjusted(0, mid, -2, -2));
        p.setPen(Qt::white);
        p.drawRect(r.adjusted(1, mid + 1, -1, -1));
        if (!caption.isEmpty()) {
            const int w = metrics.horizontalAdvance(caption);
            const QRect textRect(8, 0, w, metrics.height());
            p.fillRect(textRect, backColor());
            p.setPen(text);
            p.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
        }
    }
};

Frame::Frame(Container &parent) : m_box(new Box(&parent.surface()))
{
    adopt(m_box);
}

Surface &Frame::surface()
{
    return *m_box;
}

void Frame::setCaption(const QString &caption)
{
    m_box->caption = caption;
    m_box->update();
}

void Frame::setColors(const QColor &back, const QColor &text)
{
    m_box->setBackColor(back);
    m_box->text = text;
}

} // namespace widgets
