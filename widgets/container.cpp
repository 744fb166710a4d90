#include "widgets/container.h"
#include "widgets/lightcontrol.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>

namespace widgets {

Surface::Surface(QWidget *parent) : QWidget(parent)
{
    // Everything on the surface is painted here, opaque, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Surface::setBackColor(const QColor &colour)
{
    m_back = colour;
    update();
}

void Surface::addLight(LightControl *light)
{
    m_lights.push_back(light);
}

void Surface::addLightBehind(LightControl *light, const LightControl *anchor)
{
    auto it = std::find(m_lights.begin(), m_lights.end(), anchor);
    m_lights.insert(it, light);
}

void Surface::removeLight(LightControl *light)
{
    m_lights.erase(std::remove(m_lights.begin(), m_lights.end(), light), m_lights.end());
}

void Surface::setStacking(const std::vector<LightControl *> &frontFirst)
{
    std::vector<LightControl *> ordered;
    for (LightControl *l : m_lights)
        if (std::find(frontFirst.begin(), frontFirst.end(), l) == frontFirst.end())
            ordered.push_back(l);
    for (auto it = frontFirst.rbegin(); it != frontFirst.rend(); ++it)
        if (std::find(m_lights.begin(), m_lights.end(), *it) != m_lights.end())
            ordered.push_back(*it);
    m_lights = std::move(ordered);
    update();
}

const LightControl *Surface::mouseCatcherAt(QPointF p) const
{
    for (auto it = m_lights.rbegin(); it != m_lights.rend(); ++it)
        if ((*it)->isVisible() && (*it)->catchesMouse() && (*it)->hitRect().contains(p))
            return *it;
    return nullptr;
}

void Surface::repaintRect(const QRect &r)
{
    if (!r.isEmpty())
        update(r);
}

void Surface::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect clip = event->rect();
    painter.setClipRect(clip);
    if (m_drawing && !m_drawing->isNull())
        painter.drawImage(clip.topLeft(), *m_drawing, clip);
    else
        painter.fillRect(clip, m_back);
    const QRegion region = event->region();
    for (const LightControl *light : m_lights)
        if (light->isVisible() && region.intersects(light->bounds()))
            light->paint(painter);
}

} // namespace widgets
