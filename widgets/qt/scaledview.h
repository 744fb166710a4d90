#pragma once
// The window's widgets shown through a graphics view at a scale of their own, drawn at the
// screen's resolution (texts and lines at their scaled size, never a resized picture) with the
// mouse mapped back. Two cases need it: a screen too small for the design (netbooks, 800 x 600
// projectors), since Qt's own scale factor only ever enlarges; and full screen, where the
// design stands centred at the largest scale that fits on the window's background colour.

#include "widgets/qt/windowgone.h"

#include <QGraphicsScene>
#include <QGraphicsView>

#include <functional>

class QGraphicsProxyWidget;

namespace widgets::qt {

class ScaledView : public QGraphicsView {
public:
    // `content` is a top-level widget, shown inside the view at `scale` times its size on a
    // window that is not full screen; it stands on its own again when the view goes.
    ScaledView(QWidget *content, double scale, const QColor &background);
    ~ScaledView() override;

    // Gives the content back as a top-level widget of its own, hidden (before the view goes,
    // so that it can be shown first and the program never stands without a window).
    void release();
    // The window's size follows the content's, at the scale.
    void fitContent();
    // Full screen: the content centred at the largest step that fits the screen.
    void setFullScreen(bool full);
    bool fullScreen() const { return m_full; }
    void setBackground(const QColor &colour) { setBackgroundBrush(colour); }

    std::function<void()> closed;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void applyScale();
    QGraphicsScene m_scene;
    QGraphicsProxyWidget *m_proxy = nullptr;
    double m_scale;
    bool m_full = false;
    // Another program may destroy the view's window as it may the plain one's.
    WindowGoneWatch m_gone{*this, [this] {
        if (closed)
            closed();
    }};
};

} // namespace widgets::qt
