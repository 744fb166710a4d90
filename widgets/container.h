#pragma once
// A container: a surface on which its lines, shapes and labels are painted in their stacking
// order, beneath the windowed controls that sit on it. The window, the picture box and the
// frames are containers. The container also decides who takes a mouse event that reaches its
// surface, and keeps the option group of the option buttons placed on it.

#include "widgets/toolkit.h"
#include "widgets/types.h"

#include <vector>

namespace widgets {

class LightControl;
class OptionButton;
class Painter;
class WindowedControl;

// Every position is read and written in pixels; the lesson sets this once at load.
enum class ScaleMode { Pixels };

class Container {
public:
    explicit Container(Toolkit &toolkit) : m_toolkit(toolkit) {}
    virtual ~Container() = default;
    Container(const Container &) = delete;
    Container &operator=(const Container &) = delete;

    Toolkit &toolkit() const { return m_toolkit; }
    NativeSurface &nativeSurface() const { return *m_surface; }
    // Whether the container stands on the screen.
    bool shown() const { return m_surface && m_surface->shown(); }

    // Light controls, front first.
    void addLight(LightControl *light); // in front of all others
    void addLightBehind(LightControl *light, const LightControl *anchor);
    void removeLight(LightControl *light);
    // Puts the listed controls in this order, front first, in front of any not listed.
    void setStacking(const std::vector<LightControl *> &frontFirst);
    const std::vector<LightControl *> &lightsBackFirst() const { return m_lights; }
    // The topmost visible light control under a point that catches the mouse (a label).
    const LightControl *mouseCatcherAt(PointF p) const;
    // Repaint pixels of the surface.
    void repaint(const Rect &r);
    // A light control changed: its repaint is gathered before the next paint.
    void noteChanged(LightControl &light);
    // Asks every light control that changed which pixels to repaint, and repaints them.
    void flush();

    // Windowed controls placed on this container.
    void addWindowed(WindowedControl *control);
    void removeWindowed(WindowedControl *control);
    // The visible windowed control under a point, if any.
    const WindowedControl *windowedAt(PointF p) const;
    // The option buttons of this container: one group, at most one of them selected.
    std::vector<OptionButton *> &optionGroup() { return m_options; }

protected:
    // Called by the derived class once its native surface exists.
    void attach(NativeSurface &surface);
    // The container's own mouse handlers: only events over its surface, or over a line or a
    // shape on it, reach them (routing in route()).
    virtual void mouseDown(const MouseEvent &) {}
    virtual void mouseMove(const MouseEvent &) {}
    virtual void mouseUp(const MouseEvent &) {}

private:
    // Who lies under a point: a windowed control, a light control that takes the mouse
    // itself (a label), or the container's own surface.
    enum class Owner { Surface, Light, Windowed };
    Owner ownerAt(PointF p) const;
    void route(const MouseEvent &e);
    void paint(Painter &painter);

    Toolkit &m_toolkit;
    NativeSurface *m_surface = nullptr;
    std::vector<LightControl *> m_lights;  // back first: painting order
    std::vector<LightControl *> m_changed; // since the last flush
    bool m_flushAsked = false;
    bool m_painted = false; // the first paint shows every control as it is
    std::vector<WindowedControl *> m_windowed;
    std::vector<OptionButton *> m_options;
    Owner m_holder = Owner::Surface; // who took the first button of the press now held
};

} // namespace widgets
