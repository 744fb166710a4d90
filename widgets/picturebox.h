#pragma once
// The picture box: a windowed container with a sunken border, a persistent drawing surface
// beneath its light controls, and mouse events in its client pixels.

#include "widgets/container.h"
#include "widgets/windowedcontrol.h"

#include <cstdint>
#include <functional>

namespace widgets {

class PictureBox : public WindowedControl, public Container {
public:
    explicit PictureBox(Container &parent);

    // Outer geometry, border included; the client area lies 2 px inside on every side.
    void setGeometry(float left, float top, float width, float height);
    static constexpr int border = NativePicture::border;
    // The client area in its own pixels.
    Rect clientRect() const;

    void setBackColor(Color colour);
    void setScaleMode(ScaleMode) {}
    std::int16_t DrawWidth() const { return m_drawWidth; }
    void setDrawWidth(std::int16_t width) { m_drawWidth = width < 1 ? std::int16_t(1) : width; }
    // Erases the drawing; the controls inside are untouched.
    void Cls();
    // A solid segment into the drawing, DrawWidth pixels wide; repaints only its rectangle.
    void drawSegment(float x1, float y1, float x2, float y2, Color colour);
    // The pixels that drawSegment repaints for a segment between these pixels.
    Rect segmentRect(Point a, Point b) const;

    // button: 1 left, 2 right, 4 middle (the sum of those held, for moves); shift: 1 Shift,
    // 2 Ctrl, 4 Alt; x, y in client pixels, possibly outside the client area while held.
    using MouseHandler = std::function<void(std::int16_t button, std::int16_t shift, float x, float y)>;
    MouseHandler onMouseDown, onMouseMove, onMouseUp;

protected:
    void mouseDown(const MouseEvent &e) override;
    void mouseMove(const MouseEvent &e) override;
    void mouseUp(const MouseEvent &e) override;

private:
    NativePicture &m_picture;
    std::int16_t m_drawWidth = 1;
};

} // namespace widgets
