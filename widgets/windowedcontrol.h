#pragma once
// Controls with a real window of their own (buttons, boxes, frames, the picture box): each
// stands on the platform's own control of its kind, so focus, typing and the Tab key work as
// users expect there. The control keeps its properties itself and tells its native part.

#include "widgets/toolkit.h"
#include "widgets/types.h"

#include <memory>
#include <string_view>
#include <vector>

namespace widgets {

class Container;

class WindowedControl {
public:
    virtual ~WindowedControl();
    WindowedControl(const WindowedControl &) = delete;
    WindowedControl &operator=(const WindowedControl &) = delete;

    float Left() const { return m_left; }
    float Top() const { return m_top; }
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    void setLeft(float v);
    void setTop(float v);
    void setGeometry(float left, float top, float width, float height);
    // Where the control stands, in its container's whole pixels.
    Rect placed() const;

    bool Enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool Visible() const { return m_visible; }
    void setVisible(bool visible);
    void setFont(const Font &font);
    // The background (and, where the control has one, the text) colour of the control.
    virtual void setColors(Color back, Color text);
    void setFocus();
    // What a screen reader says for the control: its name, and a short description where the
    // name alone does not tell what the control does.
    void setAccessibleName(std::string_view utf8);
    void setAccessibleDescription(std::string_view utf8);

    Container &parent() const { return m_parent; }
    NativeControl &native() const { return *m_native; }

protected:
    explicit WindowedControl(Container &parent);
    // Takes the native control, already created on the parent's surface.
    template <class N>
    N &adopt(std::unique_ptr<N> native)
    {
        N &n = *native;
        m_native = std::move(native);
        return n;
    }
    NativeSurface &parentSurface() const;
    Toolkit &toolkit() const;

private:
    void place();
    Container &m_parent;
    std::unique_ptr<NativeControl> m_native;
    float m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    bool m_enabled = true, m_visible = true;
};

// Tab moves through these in this order.
void setTabOrder(const std::vector<WindowedControl *> &order);

} // namespace widgets
