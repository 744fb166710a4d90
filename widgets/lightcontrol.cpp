#include "widgets/lightcontrol.h"
#include "widgets/container.h"

namespace widgets {

LightControl::LightControl(Container &container) : m_container(container)
{
    container.surface().addLight(this);
}

LightControl::~LightControl()
{
    m_container.surface().removeLight(this);
}

Surface &LightControl::surface() const
{
    return m_container.surface();
}

void LightControl::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (surface().isVisible())
        surface().repaintRect(bounds());
}

void LightControl::changed(const QRect &before)
{
    // Before the window is first shown there is nothing on the screen to mend: the first
    // paint shows everything as it then is.
    if (!m_visible || !surface().isVisible())
        return;
    const QRect after = bounds();
    if (after == before) {
        surface().repaintRect(after);
        return;
    }
    surface().repaintRect(before);
    surface().repaintRect(after);
}

} // namespace widgets
