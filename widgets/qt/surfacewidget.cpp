#include "widgets/qt/access.h"
#include "widgets/qt/native.h"
#include "widgets/qt/painter.h"
#include "widgets/qt/repaintparts.h"
#include "widgets/qt/screenpixels.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

#include <cmath>

namespace widgets::qt {

namespace {
bool throughPicture = true;

// The surfaces waiting to name their repaint; few, and all in the one window.
std::vector<QPointer<SurfaceWidget>> &waitingSurfaces()
{
    static std::vector<QPointer<SurfaceWidget>> waiting;
    return waiting;
}
} // namespace

SurfaceWidget::SurfaceWidget(NativeSurface &owner, QWidget *parent) : QWidget(parent), m_owner(owner)
{
    // Everything on the surface is painted here, opaque, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void SurfaceWidget::setBackColor(const QColor &colour)
{
    m_back = colour;
    update();
}

void SurfaceWidget::requestFlush()
{
    if (m_flushAsked)
        return;
    m_flushAsked = true;
    waitingSurfaces().emplace_back(this);
    // The window's next update request, paced as any other repaint, gathers it.
    QCoreApplication::postEvent(window(), new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

void SurfaceWidget::flushSurfaces()
{
    std::vector<QPointer<SurfaceWidget>> waiting;
    waiting.swap(waitingSurfaces());
    for (const QPointer<SurfaceWidget> &s : waiting)
        if (s) {
            s->m_flushAsked = false;
            if (s->m_owner.flush) {
                s->m_gathering = true;
                s->m_owner.flush();
                s->m_gathering = false;
                for (const QRect &r : s->m_gathered)
                    s->update(r);
                s->m_gathered.clear();
            }
        }
}

void SurfaceWidget::repaintPart(const QRect &r)
{
    if (m_gathering)
        addRepaintPart(m_gathered, r);
    else
        update(r);
}

void SurfaceWidget::paintBackground(QPainter &painter, const QRegion &region) const
{
    // Rect by rect, with no clip to test against; the rects are the part being repainted,
    // so their pixels may be written straight.
    const std::optional<ScreenPixels> pixels = ScreenPixels::of(painter);
    for (const QRect &r : region) {
        if (m_drawing && !m_drawing->isNull()) {
            if (pixels && pixels->copy(r, *m_drawing, r.topLeft()))
                continue;
            // The drawing's pixels are the screen's: on a scaled window the part to copy is
            // picked out in those.
            const qreal ratio = m_drawing->devicePixelRatio();
            if (ratio == 1)
                painter.drawImage(r.topLeft(), *m_drawing, r);
            else
                painter.drawImage(QRectF(r), *m_drawing,
                                  QRectF(r.x() * ratio, r.y() * ratio, r.width() * ratio, r.height() * ratio));
        }
        else if (!pixels || !pixels->fill(r, m_back))
            painter.fillRect(r, m_back);
    }
}

void setPaintsThroughPictures(bool through)
{
    throughPicture = through;
}

bool paintsThroughPictures()
{
    return throughPicture;
}

void SurfaceWidget::paintEvent(QPaintEvent *event)
{
    // The background, then each light control once over the rects it crosses (the layer's
    // container decides).
    QPainter painter(this);
    const QRegion &region = event->region();
    paintBackground(painter, region);
    if (m_owner.paint) {
        QtPainter lights(painter, region);
        m_owner.paint(lights);
    }
}

static std::int16_t buttonCode(Qt::MouseButton b)
{
    switch (b) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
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

bool SurfaceWidget::forward(QMouseEvent *e, MouseEvent::Kind kind)
{
    if (!m_takesMouse)
        return false;
    // Taken here whoever it was meant for: the layer decides, and nothing goes further up.
    e->accept();
    if (m_owner.mouse) {
        MouseEvent m;
        m.kind = kind;
        m.button = kind == MouseEvent::Kind::Move ? std::int16_t(0) : buttonCode(e->button());
        m.buttons = buttonsCode(e->buttons());
        m.shift = shiftCode(e->modifiers());
        // On a window scaled for the room Qt reports fractions of a design pixel; the handlers
        // get the design pixel the pointer's screen pixel lies in (its top-left corner, the
        // pixel Qt reports, taken downward), so a stroke starts where the pointer stands and
        // every screen pixel belongs to exactly one design pixel. At scale 1 these are the
        // screen's whole pixels unchanged.
        m.position = PointF{std::floor(e->position().x()), std::floor(e->position().y())};
        m_owner.mouse(m);
    }
    return true;
}

void SurfaceWidget::mousePressEvent(QMouseEvent *e)
{
    if (!forward(e, MouseEvent::Kind::Press))
        QWidget::mousePressEvent(e);
}

void SurfaceWidget::mouseMoveEvent(QMouseEvent *e)
{
    if (!forward(e, MouseEvent::Kind::Move))
        QWidget::mouseMoveEvent(e);
}

void SurfaceWidget::mouseReleaseEvent(QMouseEvent *e)
{
    if (!forward(e, MouseEvent::Kind::Release))
        QWidget::mouseReleaseEvent(e);
}

} // namespace widgets::qt
