#include "widgets/container.h"

#include "widgets/lightcontrol.h"
#include "widgets/painter.h"
#include "widgets/windowedcontrol.h"

#include <algorithm>

namespace widgets {

void Container::attach(NativeSurface &surface)
{
    m_surface = &surface;
    surface.paint = [this](Painter &painter) { paint(painter); };
    surface.mouse = [this](const MouseEvent &e) { route(e); };
    surface.flush = [this] { flush(); };
}

void Container::addLight(LightControl *light)
{
    m_lights.push_back(light);
}

void Container::addLightBehind(LightControl *light, const LightControl *anchor)
{
    auto it = std::find(m_lights.begin(), m_lights.end(), anchor);
    m_lights.insert(it, light);
}

void Container::removeLight(LightControl *light)
{
    m_lights.erase(std::remove(m_lights.begin(), m_lights.end(), light), m_lights.end());
    m_changed.erase(std::remove(m_changed.begin(), m_changed.end(), light), m_changed.end());
}

void Container::setStacking(const std::vector<LightControl *> &frontFirst)
{
    std::vector<LightControl *> ordered;
    for (LightControl *l : m_lights)
        if (std::find(frontFirst.begin(), frontFirst.end(), l) == frontFirst.end())
            ordered.push_back(l);
    for (auto it = frontFirst.rbegin(); it != frontFirst.rend(); ++it)
        if (std::find(m_lights.begin(), m_lights.end(), *it) != m_lights.end())
            ordered.push_back(*it);
    m_lights = std::move(ordered);
    if (shown())
        m_surface->repaint(Rect{-(1 << 20), -(1 << 20), 1 << 21, 1 << 21});
}

const LightControl *Container::mouseCatcherAt(PointF p) const
{
    for (auto it = m_lights.rbegin(); it != m_lights.rend(); ++it)
        if ((*it)->isVisible() && (*it)->catchesMouse() && (*it)->hitRect().contains(p))
            return *it;
    return nullptr;
}

void Container::repaint(const Rect &r)
{
    if (m_surface && !r.isEmpty())
        m_surface->repaint(r);
}

void Container::noteChanged(LightControl &light)
{
    if (!light.m_pending) {
        light.m_pending = true;
        m_changed.push_back(&light);
    }
    // Before the window is first shown there is nothing on the screen to mend: the first
    // paint shows everything as it then is.
    if (m_surface && m_surface->shown() && !m_flushAsked) {
        m_flushAsked = true;
        m_surface->requestFlush();
    }
}

void Container::flush()
{
    m_flushAsked = false;
    if (!m_painted)
        return;
    std::vector<Rect> dirty;
    for (LightControl *light : m_changed)
        light->gatherChanges(dirty);
    m_changed.clear();
    for (const Rect &r : dirty)
        repaint(r);
}

void Container::addWindowed(WindowedControl *control)
{
    m_windowed.push_back(control);
}

void Container::removeWindowed(WindowedControl *control)
{
    m_windowed.erase(std::remove(m_windowed.begin(), m_windowed.end(), control), m_windowed.end());
}

const WindowedControl *Container::windowedAt(PointF p) const
{
    for (auto it = m_windowed.rbegin(); it != m_windowed.rend(); ++it)
        if ((*it)->Visible() && (*it)->placed().contains(p))
            return *it;
    return nullptr;
}

Container::Owner Container::ownerAt(PointF p) const
{
    // Windowed controls lie above every light control.
    if (windowedAt(p))
        return Owner::Windowed;
    if (mouseCatcherAt(p))
        return Owner::Light;
    return Owner::Surface;
}

void Container::route(const MouseEvent &e)
{
    // An event over a windowed control belongs to that control, whether it has a use for it
    // or not (a right press on a button, a move over an option button): platforms hand the
    // unused ones on to the container, and they stop here. A label swallows a press and
    // what follows it. The first button down decides who holds the mouse until the last one
    // is released; after a press on the surface itself every move and the release come here,
    // wherever the pointer goes.
    switch (e.kind) {
    case MouseEvent::Kind::Press:
        if ((e.buttons & ~e.button) == 0)
            m_holder = ownerAt(e.position);
        if (m_holder == Owner::Surface)
            mouseDown(e);
        return;
    case MouseEvent::Kind::Move:
        if ((e.buttons == 0 ? ownerAt(e.position) : m_holder) == Owner::Surface)
            mouseMove(e);
        return;
    case MouseEvent::Kind::Release: {
        const Owner holder = m_holder;
        if (e.buttons == 0)
            m_holder = Owner::Surface;
        if (holder == Owner::Surface)
            mouseUp(e);
        return;
    }
    }
}

void Container::paint(Painter &painter)
{
    if (!m_painted) {
        m_painted = true;
        for (LightControl *light : m_changed)
            light->markShown();
        m_changed.clear();
    }
    // Each control once, back first, over just the pieces of the repaint it crosses: the
    // pieces do not overlap, so every pixel still sees the controls in their stacking order,
    // and a long line is not drawn again for every piece along it.
    const std::vector<Rect> pieces = painter.pieces();
    Rect all;
    for (const Rect &p : pieces)
        all = all.isEmpty()
                  ? p
                  : Rect::spanning({std::min(all.left(), p.left()), std::min(all.top(), p.top())},
                                   {std::max(all.right(), p.right()), std::max(all.bottom(), p.bottom())});
    // A repaint's pieces come in bands, top to bottom (both their tops and their bottoms in
    // order), as a platform's region keeps them: a control then looks only at the pieces of
    // the bands it spans (a grid line at one or two of scores), found by halving.
    const bool banded = std::adjacent_find(pieces.begin(), pieces.end(), [](const Rect &a, const Rect &b) {
                            return b.top() < a.top() || b.bottom() < a.bottom();
                        }) == pieces.end();
    std::vector<Rect> touched;
    for (const LightControl *light : m_lights) {
        if (!light->isVisible())
            continue;
        const Rect b = light->bounds();
        if (!b.intersects(all))
            continue;
        touched.clear();
        auto p = pieces.begin();
        if (banded)
            p = std::lower_bound(pieces.begin(), pieces.end(), b.top(),
                                 [](const Rect &piece, int top) { return piece.bottom() < top; });
        for (; p != pieces.end() && (!banded || p->top() <= b.bottom()); ++p)
            if (b.intersects(*p) && light->touches(*p))
                touched.push_back(*p);
        if (touched.empty())
            continue;
        painter.limitTo(touched);
        light->paint(painter);
    }
}

} // namespace widgets
