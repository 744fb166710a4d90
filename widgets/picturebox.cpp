#include "widgets/picturebox.h"

#include <QFocusEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace widgets {

static std::int16_t buttonCode(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    default: return 0;
    }
}

static std::int16_t buttonsCode(Qt::MouseButtons bs)
{
    return static_cast<std::int16_t>((bs & Qt::LeftButton ? 1 : 0) | (bs & Qt::RightButton ? 2 : 0) |
                                     (bs & Qt::MiddleButton ? 4 : 0));
}

static std::int16_t shiftCode(Qt::KeyboardModifiers m)
{
    return static_cast<std::int16_t>((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                                     (m & Qt::AltModifier ? 4 : 0));
}

// The border around the client area.
class PictureBox::Outer : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const int w = width(), h = height();
        p.setPen(QColor(0x80, 0x80, 0x80)); // outer shadow, top and left
        p.drawLine(0, 0, w - 1, 0);
        p.drawLine(0, 0, 0, h - 1);
        p.setPen(QColor(0x40, 0x40, 0x40)); // inner shadow
        p.drawLine(1, 1, w - 2, 1);
        p.drawLine(1, 1, 1, h - 2);
        p.setPen(QColor(0xFF, 0xFF, 0xFF)); // outer light, bottom and right
        p.drawLine(0, h - 1, w - 1, h - 1);
        p.drawLine(w - 1, 0, w - 1, h - 1);
        p.setPen(QColor(0xD4, 0xD0, 0xC8)); // inner light
        p.drawLine(1, h - 2, w - 2, h - 2);
        p.drawLine(w - 2, 1, w - 2, h - 2);
    }
};

// The client area: drawing, light controls and the mouse.
class PictureBox::Client : public Surface {
public:
    Client(PictureBox &box, QWidget *parent) : Surface(parent), m_box(box)
    {
        setMouseTracking(true);
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    // The focus shows as a dotted rectangle just inside the border, as on the buttons; only
    // when it came by the keyboard, so that drawing with the mouse, which also gives the box
    // the focus, leaves the graph as it was.
    void focusInEvent(QFocusEvent *e) override
    {
        if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason)
            m_focusShown = true;
        else if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
            m_focusShown = false;
        repaintFocus();
    }
    void focusOutEvent(QFocusEvent *) override { repaintFocus(); }
    void paintEvent(QPaintEvent *e) override
    {
        Surface::paintEvent(e);
        if (!hasFocus() || !m_focusShown)
            return;
        QPainter p(this);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(focusRect());
    }

    void mousePressEvent(QMouseEvent *e) override
    {
        e->accept();
        // The first button down decides who holds the mouse until the last one is released:
        // a label inside the box swallows the press and what follows it.
        if ((e->buttons() & ~e->button()) == Qt::NoButton)
            m_heldByLabel = mouseCatcherAt(e->position()) != nullptr;
        if (m_heldByLabel)
            return;
        if (m_box.onMouseDown)
            m_box.onMouseDown(buttonCode(e->button()), shiftCode(e->modifiers()), float(e->position().x()),
                              float(e->position().y()));
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        e->accept();
        if (e->buttons() == Qt::NoButton ? mouseCatcherAt(e->position()) != nullptr : m_heldByLabel)
            return;
        if (m_box.onMouseMove)
            m_box.onMouseMove(buttonsCode(e->buttons()), shiftCode(e->modifiers()), float(e->position().x()),
                              float(e->position().y()));
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        e->accept();
        const bool toLabel = m_heldByLabel;
        if (e->buttons() == Qt::NoButton)
            m_heldByLabel = false;
        if (!toLabel && m_box.onMouseUp)
            m_box.onMouseUp(buttonCode(e->button()), shiftCode(e->modifiers()), float(e->position().x()),
                            float(e->position().y()));
    }

private:
    QRect focusRect() const { return rect().adjusted(1, 1, -2, -2); }
    // Only the rectangle's four sides change.
    void repaintFocus()
    {
        const QRect r = focusRect();
        QRegion sides(r.adjusted(0, 0, 1, 1));
        sides -= QRegion(r.adjusted(1, 1, 0, 0));
        update(sides);
    }
    PictureBox &m_box;
    bool m_heldByLabel = false;
    bool m_focusShown = false;
};

PictureBox::PictureBox(Container &parent)
{
    auto *outer = new Outer(&parent.surface());
    m_client = new Client(*this, outer);
    adopt(outer);
    m_client->setDrawing(&m_drawing);
    m_client->show();
}

PictureBox::~PictureBox() = default;

Surface &PictureBox::surface()
{
    return *m_client;
}

void PictureBox::setGeometry(float left, float top, float width, float height)
{
    WindowedControl::setGeometry(left, top, width, height);
    const QSize client(std::max(0, widget()->width() - 2 * border), std::max(0, widget()->height() - 2 * border));
    m_client->setGeometry(border, border, client.width(), client.height());
    if (!m_drawing.isNull() && m_drawing.size() != client) {
        QImage resized(client, QImage::Format_RGB32);
        resized.fill(m_back);
        QPainter p(&resized);
        p.drawImage(0, 0, m_drawing);
        p.end();
        m_drawing = std::move(resized);
    }
}

QImage &PictureBox::canvas() const
{
    // The drawing surface comes into being with the first stroke: until then there is only
    // the back colour, and the lesson need not carry a blank picture from the start.
    if (m_drawing.isNull()) {
        m_drawing = QImage(m_client->size(), QImage::Format_RGB32);
        m_drawing.fill(m_back);
    }
    return m_drawing;
}

const QImage &PictureBox::drawing() const
{
    return canvas();
}

void PictureBox::setBackColor(const QColor &colour)
{
    m_back = colour;
    m_client->setBackColor(colour);
    Cls();
}

void PictureBox::Cls()
{
    m_drawing = QImage();
    m_client->update();
}

void PictureBox::drawSegment(float x1, float y1, float x2, float y2, const QColor &colour)
{
    // Strokes far outside the box are held at a size the painter can take; what lies outside
    // is clipped away in any case.
    auto px = [](float v) { return static_cast<int>(std::lround(std::clamp(double(v), -1.0e5, 1.0e5))); };
    const QPoint a(px(x1), px(y1)), b(px(x2), px(y2));
    {
        QPainter p(&canvas());
        QPen pen(colour);
        pen.setWidth(m_drawWidth);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        // A segment that does not move still marks its point, as the round end of a stroke.
        if (a == b)
            p.drawPoint(a);
        else
            p.drawLine(a, b);
    }
    const int pad = m_drawWidth / 2 + 2;
    m_client->update(QRect(a, b).normalized().adjusted(-pad, -pad, pad, pad) & m_client->rect());
}

} // namespace widgets
