#pragma once
// Lines, shapes and labels: light controls with no window of their own, painted by their
// container beneath its windowed controls.

#include "widgets/types.h"

namespace widgets {

class Container;
class Painter;

class LightControl {
public:
    explicit LightControl(Container &container);
    virtual ~LightControl();
    LightControl(const LightControl &) = delete;
    LightControl &operator=(const LightControl &) = delete;

    bool isVisible() const { return m_visible; }
    void setVisible(bool visible);
    Container &container() const { return m_container; }

    // Pixels the control may paint, for repainting what changed.
    virtual Rect bounds() const = 0;
    virtual void paint(Painter &painter) const = 0;
    // Labels take a press themselves; lines and shapes let it through to their container.
    virtual bool catchesMouse() const { return false; }
    virtual RectF hitRect() const
    {
        const Rect b = bounds();
        return {double(b.x), double(b.y), double(b.width), double(b.height)};
    }

protected:
    // Call with the bounds from before a change: repaints the old and the new place.
    void changed(const Rect &before);

private:
    Container &m_container;
    bool m_visible = true;
};

} // namespace widgets
