#include "widgets/lightcontrol.h"

#include "widgets/container.h"

namespace widgets {

LightControl::LightControl(Container &container) : m_container(container)
{
    container.addLight(this);
    changed();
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
    changed();
}

void LightControl::changed()
{
    // Hidden now and when the screen last showed it: wherever it moves, there is nothing to
    // mend (the eraser's cursor follows every move of the mouse while a colour pen draws).
    if (!m_visible && !m_shownVisible && !m_pending)
        return;
    m_container.noteChanged(*this);
}

void LightControl::gatherChanges(std::vector<Rect> &out)
{
    m_pending = false;
    const bool shownVisible = m_shownVisible;
    m_shownVisible = m_visible;
    changesSinceShown(out, shownVisible, m_visible);
}

void LightControl::markShown()
{
    m_pending = false;
    m_shownVisible = m_visible;
    std::vector<Rect> ignored;
    changesSinceShown(ignored, false, m_visible);
}

void LightControl::changesSinceShown(std::vector<Rect> &out, bool shownVisible, bool nowVisible)
{
    if (shownVisible)
        out.insert(out.end(), m_shownArea.begin(), m_shownArea.end());
    m_shownArea.clear();
    if (nowVisible)
        covered(m_shownArea);
    out.insert(out.end(), m_shownArea.begin(), m_shownArea.end());
}

} // namespace widgets
