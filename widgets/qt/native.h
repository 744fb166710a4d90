#pragma once
// The Qt widgets behind the layer's controls. Each native part keeps its widget in a guarded
// pointer: the widget may go first with its parent, or the native part first and take it.

#include "widgets/qt/convert.h"
#include "widgets/qt/fonts.h"
#include "widgets/toolkit.h"

#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <vector>

class QImage;

namespace widgets::qt {

// What the test support and the Tab order ask of every native part: its widget.
class WidgetHolder {
public:
    virtual ~WidgetHolder() = default;
    virtual QWidget *widget() const = 0;
};

// A widget on which a container's light controls are painted, above its own background
// (a colour, or a persistent drawing) and beneath the child widgets.
class SurfaceWidget : public QWidget {
public:
    SurfaceWidget(NativeSurface &owner, QWidget *parent);

    void setBackColor(const QColor &colour);
    QColor backColor() const { return m_back; }
    void setDrawing(const QImage *drawing) { m_drawing = drawing; }
    // Mouse events go to the layer's routing (the picture box); elsewhere Qt hands them on.
    void setTakesMouse(bool takes) { m_takesMouse = takes; }
    // Has the layer name what to repaint on this surface just before the window's next paint.
    void requestFlush();
    // Lets every surface that asked name its repaint (the window does this as it paints).
    static void flushSurfaces();
    // Marks `r` for the next paint. The rects a surface names as it flushes are gathered
    // first, the nearly touching ones joined (addRepaintPart).
    void repaintPart(const QRect &r);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    bool forward(QMouseEvent *e, MouseEvent::Kind kind);
    void paintBackground(QPainter &painter, const QRegion &region) const;
    NativeSurface &m_owner;
    QColor m_back{Qt::white};
    const QImage *m_drawing = nullptr;
    bool m_takesMouse = false;
    bool m_flushAsked = false;
    bool m_gathering = false;
    std::vector<QRect> m_gathered;
};

// Whether moving text boxes may paint from pictures of their own (setPaintsThroughPictures).
bool paintsThroughPictures();

// A control whose own widget takes no focus (the picture box's border) takes it, stands in
// the Tab order and is named to a screen reader through the widget inside it that does (its
// client area).
inline QWidget *focusTarget(QWidget *w)
{
    if (w && w->focusPolicy() == Qt::NoFocus) {
        const auto inside = w->findChildren<QWidget *>();
        auto it = std::find_if(inside.begin(), inside.end(),
                               [](QWidget *c) { return c->focusPolicy() != Qt::NoFocus; });
        w = it != inside.end() ? *it : nullptr;
    }
    return w;
}

// The NativeControl part shared by every kind, on a widget of class W.
template <class Interface, class W>
class QtControl : public Interface, public WidgetHolder {
public:
    explicit QtControl(W *w) : m_w(w)
    {
        // Every mouse event over the control is the control's, whether it has a use for it or
        // not: Qt would pass an ignored one (a right press on a button, a move over an option
        // button, a drag leaving a button) on to the container, whose own handlers would then
        // take a press or move that never happened on its surface.
        m_w->setAttribute(Qt::WA_NoMousePropagation);
        m_w->show();
    }
    ~QtControl() override { delete m_w.data(); }

    QWidget *widget() const override { return m_w.data(); }

    void place(const Rect &r) override
    {
        if (m_w)
            m_w->setGeometry(toQRect(r));
    }
    void setEnabled(bool enabled) override
    {
        if (m_w)
            m_w->setEnabled(enabled);
    }
    void setVisible(bool visible) override
    {
        if (m_w)
            m_w->setVisible(visible);
    }
    void setFont(const Font &font) override
    {
        if (m_w)
            m_w->setFont(toQFont(font));
    }
    void setColors(Color back, Color text) override
    {
        if (!m_w)
            return;
        QPalette palette = m_w->palette();
        palette.setColor(QPalette::Window, toQColor(back));
        palette.setColor(QPalette::Button, toQColor(back));
        palette.setColor(QPalette::WindowText, toQColor(text));
        palette.setColor(QPalette::ButtonText, toQColor(text));
        m_w->setPalette(palette);
        if constexpr (requires(W & w) { w.setFillsItself(true); })
            m_w->setFillsItself(true);
        else
            m_w->setAutoFillBackground(true);
    }
    void setFocus() override
    {
        if (m_w)
            m_w->setFocus(Qt::OtherFocusReason);
    }
    void setTabStop(bool stop) override
    {
        if (m_w)
            m_w->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus);
    }
    void setAccessibleName(std::string_view utf8) override
    {
        if (QWidget *w = focusTarget(m_w.data()))
            w->setAccessibleName(toQString(utf8));
    }
    void setAccessibleDescription(std::string_view utf8) override
    {
        if (QWidget *w = focusTarget(m_w.data()))
            w->setAccessibleDescription(toQString(utf8));
    }

protected:
    QPointer<W> m_w;
};

} // namespace widgets::qt
