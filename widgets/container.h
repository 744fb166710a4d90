#pragma once
// A container: a surface on which its lines, shapes and labels are painted in their stacking
// order, beneath the windowed controls that sit on it. The window, the picture box and the
// frames are containers.

#include <QColor>
#include <QImage>
#include <QWidget>
#include <vector>

namespace widgets {

class LightControl;

// Every position is read and written in pixels; the lesson sets this once at load.
enum class ScaleMode { Pixels };

class Surface : public QWidget {
public:
    explicit Surface(QWidget *parent = nullptr);

    void setBackColor(const QColor &colour);
    QColor backColor() const { return m_back; }
    // A persistent drawing painted first, beneath every light control (the picture box's).
    void setDrawing(const QImage *drawing) { m_drawing = drawing; }

    // Light controls, front first.
    void addLight(LightControl *light);                 // in front of all others
    void addLightBehind(LightControl *light, const LightControl *anchor);
    void removeLight(LightControl *light);
    // Puts the listed controls in this order, front first, in front of any not listed.
    void setStacking(const std::vector<LightControl *> &frontFirst);
    const std::vector<LightControl *> &lightsBackFirst() const { return m_lights; }

    // The topmost visible light control under a point that catches the mouse (a label).
    const LightControl *mouseCatcherAt(QPointF p) const;

    // Repaint a rectangle of the surface (light controls call this when they change).
    void repaintRect(const QRect &r);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_back{Qt::white};
    const QImage *m_drawing = nullptr;
    std::vector<LightControl *> m_lights; // back first: painting order
};

class Container {
public:
    virtual ~Container() = default;
    virtual Surface &surface() = 0;
};

} // namespace widgets
