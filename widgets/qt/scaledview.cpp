#include "widgets/qt/scaledview.h"

#include "widgets/windowscale.h"

#include <QCloseEvent>
#include <QCursor>
#include <QFocusEvent>
#include <QGraphicsProxyWidget>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include <cmath>

namespace widgets::qt {

namespace {

// The window's widgets in the scene. Its Tab order goes round as on a window of its own:
// Qt's proxy stops at the last control to hand the focus to the scene's next item, and the
// scene holds no other, so the focus would stay where it is.
class ContentProxy : public QGraphicsProxyWidget {
protected:
    bool focusNextPrevChild(bool next) override
    {
        QWidget *content = widget();
        // The focus moves by the keyboard: the controls show it from now on, as on a window of
        // their own (a check box draws its focus frame only then).
        if (content)
            content->setAttribute(Qt::WA_KeyboardFocusChange);
        QWidget *before = content ? content->focusWidget() : nullptr;
        const bool moved = QGraphicsProxyWidget::focusNextPrevChild(next);
        if (!before || content->focusWidget() != before)
            return moved;
        // Coming in by Tab, the proxy gives the focus to the first control (by Shift+Tab, the
        // last), in Qt's own order.
        clearFocus();
        setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
};

} // namespace

ScaledView::ScaledView(QWidget *content, double scale, const QColor &background) : m_scale(scale)
{
    // Closing the view ends the program through `closed`, as closing the window does; the
    // view going away after full screen must not look like the last window closing to Qt.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackgroundBrush(background);
    m_proxy = new ContentProxy;
    m_proxy->setWidget(content);
    m_scene.addItem(m_proxy);
    setScene(&m_scene);
    fitContent();
}

ScaledView::~ScaledView()
{
    // The proxy would delete the content with it; the content has an owner of its own.
    release();
}

void ScaledView::release()
{
    if (m_proxy && m_proxy->widget())
        m_proxy->setWidget(nullptr);
}

void ScaledView::fitContent()
{
    const QSize design = m_proxy->widget() ? m_proxy->widget()->size() : QSize();
    m_scene.setSceneRect(0, 0, design.width(), design.height());
    applyScale();
    if (!m_full) {
        // In screen pixels, as the window is sized at Qt's own factor.
        const qreal ratio = devicePixelRatioF();
        const Size shown = ScaledSize({design.width(), design.height()}, m_scale);
        resize(int(std::ceil(shown.width / ratio)), int(std::ceil(shown.height / ratio)));
    }
}

void ScaledView::setFullScreen(bool full)
{
    m_full = full;
    setAlignment(full ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignTop);
    if (full) {
        showFullScreen();
        // Without a window manager nobody else makes the window cover its screen.
        if (QScreen *s = screen())
            setGeometry(s->geometry());
    } else {
        showNormal();
        fitContent();
    }
    applyScale();
}

void ScaledView::applyScale()
{
    // Scales are counted in screen pixels; the view's own coordinates are Qt's, already
    // enlarged by its factor.
    const qreal ratio = devicePixelRatioF();
    double scale = m_scale;
    if (m_full) {
        const QSizeF design = m_scene.sceneRect().size();
        const Size room{int(std::floor(width() * ratio)), int(std::floor(height() * ratio))};
        scale = LargestFittingScale(room, {int(design.width()), int(design.height())});
        if (scale <= 0)
            scale = m_scale;
    }
    setTransform(QTransform::fromScale(scale / ratio, scale / ratio));
}

void ScaledView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    if (m_full)
        applyScale();
}

void ScaledView::focusInEvent(QFocusEvent *event)
{
    QGraphicsView::focusInEvent(event);
    // The view on the screen takes the keyboard for the window's widgets: when it becomes the
    // active window (at the start, say), the control that holds the window's focus gets it,
    // as it does on the plain window, or the first one where none does.
    if (!m_scene.focusItem() && m_proxy->widget()) {
        const bool held = m_proxy->widget()->focusWidget() != nullptr;
        m_proxy->setFocus(held ? event->reason() : Qt::TabFocusReason);
    }
    // A list has closed. While it was open it had the pointer to itself, so the view saw none of
    // its moves, and a move made as the list closes can still go to the list: the control the
    // pointer was last seen over (the speed box's arrow, opening the list) would keep its hover
    // look until the pointer next crosses the view. The view looks where the pointer is now.
    if (event->reason() == Qt::PopupFocusReason && QGuiApplication::mouseButtons() == Qt::NoButton) {
        const QPoint global = QCursor::pos(screen());
        QMouseEvent move(QEvent::MouseMove, viewport()->mapFromGlobal(global), global, Qt::NoButton,
                         Qt::NoButton, QGuiApplication::keyboardModifiers());
        QCoreApplication::sendEvent(viewport(), &move);
    }
}

void ScaledView::focusOutEvent(QFocusEvent *event)
{
    // As a list opens, Qt tells the window with the focus that it lost it, and again when the
    // list's entries take it. The scene keeps the control that had the focus on the first
    // telling and forgets it on the second; then the focus never comes back to it when the
    // list closes, and what is typed next reaches nothing.
    if (!m_scene.hasFocus()) {
        event->accept();
        return;
    }
    QGraphicsView::focusOutEvent(event);
}

void ScaledView::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (closed)
        closed();
}

} // namespace widgets::qt
