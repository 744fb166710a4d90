#pragma once
// The Qt widgets behind the layer's controls. Each native part keeps its widget in a guarded
// pointer: the widget may go first with its parent, or the native part first and take it.

#include "widgets/qt/convert.h"
#include "widgets/qt/fonts.h"
#include "widgets/toolkit.h"

#include <QPalette>
#include <QPointer>
#include <QWidget>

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

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;

private:
    bool forward(QMouseEvent *e, MouseEvent::Kind kind);
    NativeSurface &m_owner;
    QColor m_back{Qt::white};
    const QImage *m_drawing = nullptr;
    bool m_takesMouse = false;
    bool m_flushAsked = false;
};

// The NativeControl part shared by every kind, on a widget of class W.
template <class Interface, class W>
class QtControl : public Interface, public WidgetHolder {
public:
    explicit QtControl(W *w) : m_w(w) { m_w->show(); }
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

protected:
    QPointer<W> m_w;
};

// Asks Qt to repaint pixels of a widget at its next paint.
inline void repaintOn(QWidget *w, const Rect &r)
{
    if (w && !r.isEmpty())
        w->update(toQRect(r));
}

} // namespace widgets::qt
