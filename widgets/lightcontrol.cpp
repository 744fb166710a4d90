#include "widgets/lightcontrol.h"

#include "widgets/container.h"

namespace widgets {

LightControl::LightControl(Container &container) : m_container(container)
{
    container.addLight(this);
}

LightControl::~LightControl()
{
    m_container.removeLight(this);
}

void LightControl::setVisible(bool visible)
{
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (m_container.shown())
        m_container.repaint(bounds());
}

void LightControl::changed(const Rect &before)
{
    // Before the window is first shown there is nothing on the screen to mend: the first
    // paint shows everything as it then is.
    if (!m_visible || !m_container.shown())
        return;
    const Rect after = bounds();
    if (after == before) {
        m_container.repaint(after);
        return;
    }
    m_container.repaint(before);
    m_container.repaint(after);
}

} // namespace widgets
