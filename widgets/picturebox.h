#pragma once
// The picture box: a windowed container with a sunken border, a persistent drawing surface
// beneath its light controls, and mouse events in its client pixels.

#include "widgets/container.h"
#include "widgets/windowedcontrol.h"

#include <QImage>
#include <cstdint>
#include <functional>

namespace widgets {

class PictureBox : public WindowedControl, public Container {
public:
    explicit PictureBox(Container &parent);
    ~PictureBox() override;

    Surface &surface() override;
    // Outer geometry, border included; the client area lies 2 px inside on every side.
    void setGeometry(float left, float top, float width, float height);
    static constexpr int border = 2;

    void setBackColor(const QColor &colour);
    void setScaleMode(ScaleMode) {}
    std::int16_t DrawWidth() const { return m_drawWidth; }
    void setDrawWidth(std::int16_t width) { m_drawWidth = width < 1 ? std::int16_t(1) : width; }
    // Erases the drawing; the controls inside are untouched.
    void Cls();
    // A solid segment into the drawing, DrawWidth pixels wide; repaints only its rectangle.
    void drawSegment(float x1, float y1, float x2, float y2, const QColor &colour);
    const QImage &drawing() const;

    // button: 1 left, 2 right, 4 middle (the sum of those held, for moves); shift: 1 Shift,
    // 2 Ctrl, 4 Alt; x, y in client pixels, possibly outside the client area while held.
    using MouseHandler = std::function<void(std::int16_t button, std::int16_t shift, float x, float y)>;
    MouseHandler onMouseDown, onMouseMove, onMouseUp;

private:
    class Outer;
    class Client;
    QImage &canvas() const;
    Client *m_client = nullptr;
    mutable QImage m_drawing; // null until the first stroke
    std::int16_t m_drawWidth = 1;
    QColor m_back{Qt::white};
};

} // namespace widgets
