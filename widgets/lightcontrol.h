#pragma once
// Lines, shapes and labels: light controls with no window of their own, painted by their
// container beneath its windowed controls.

#include "widgets/types.h"

#include <vector>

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

    // Pixels the control may paint, as one box around all of them.
    virtual Rect bounds() const = 0;
    // Whether the control may paint any pixel of `r` (finer than its bounds for a slanted line).
    virtual bool touches(const Rect &r) const { return bounds().intersects(r); }
    virtual void paint(Painter &painter) const = 0;
    // Labels take a press themselves; lines and shapes let it through to their container.
    virtual bool catchesMouse() const { return false; }
    virtual RectF hitRect() const
    {
        const Rect b = bounds();
        return {double(b.x), double(b.y), double(b.width), double(b.height)};
    }

    // The pixels to repaint for the changes since the screen last showed the control (those
    // it covered then and those it covers now); the present state becomes the one shown.
    void gatherChanges(std::vector<Rect> &out);
    // The screen shows the control as it is now (the container's first paint shows all).
    void markShown();

protected:
    // Call after any change that can alter the pixels: the container gathers the repaint
    // before its next paint, so that a run of settings in one step costs one comparison.
    void changed();
    // The pixels the control covers now, as a few rectangles.
    virtual void covered(std::vector<Rect> &out) const { out.push_back(bounds()); }
    // Adds the repaint for a change from the state last shown to the present one and takes
    // the present one as shown. `shownVisible` and `nowVisible` say whether it showed and
    // shows at all. By default: all of the old and all of the new area.
    virtual void changesSinceShown(std::vector<Rect> &out, bool shownVisible, bool nowVisible);

private:
    friend class Container;
    Container &m_container;
    bool m_visible = true;
    bool m_shownVisible = false; // as the screen last showed it
    bool m_pending = false;      // listed in the container's changes
    std::vector<Rect> m_shownArea;
};

} // namespace widgets
