#include "widgets/windowedcontrol.h"

#include <algorithm>
#include <cmath>

namespace widgets {

WindowedControl::~WindowedControl()
{
    delete m_widget.data();
}

void WindowedControl::adopt(QWidget *widget)
{
    m_widget = widget;
    // Every mouse event over the control is the control's, whether it has a use for it or
    // not: Qt would pass an ignored one (a right press on a button, a move over an option
    // button, a drag leaving a button) on to the container, whose own handlers would then
    // take a press or move that never happened on its surface.
    m_widget->setAttribute(Qt::WA_NoMousePropagation);
    m_widget->show();
}

static int px(double v)
{
    return static_cast<int>(std::lround(std::clamp(v, -1.0e6, 1.0e6)));
}

void WindowedControl::place()
{
    if (!m_widget)
        return;
    const int x = px(m_left), y = px(m_top);
    m_widget->setGeometry(x, y, std::max(0, px(m_left + m_width) - x), std::max(0, px(m_top + m_height) - y));
}

void WindowedControl::setLeft(float v)
{
    if (v == m_left)
        return;
    m_left = v;
    place();
}

void WindowedControl::setTop(float v)
{
    if (v == m_top)
        return;
    m_top = v;
    place();
}

void WindowedControl::setGeometry(float left, float top, float width, float height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    place();
}

bool WindowedControl::Enabled() const
{
    return m_widget && m_widget->isEnabled();
}

void WindowedControl::setEnabled(bool enabled)
{
    if (m_widget)
        m_widget->setEnabled(enabled);
}

bool WindowedControl::Visible() const
{
    return m_widget && !m_widget->isHidden();
}

void WindowedControl::setVisible(bool visible)
{
    if (m_widget)
        m_widget->setVisible(visible);
}

void WindowedControl::setFont(const QFont &font)
{
    if (m_widget)
        m_widget->setFont(font);
}

void WindowedControl::setColors(const QColor &back, const QColor &text)
{
    if (!m_widget)
        return;
    QPalette palette = m_widget->palette();
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::Button, back);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    m_widget->setPalette(palette);
    m_widget->setAutoFillBackground(true);
}

// A control whose own widget takes no focus (the picture box's border) takes it, stands in
// the Tab order and is named to a screen reader through the widget inside it that does (its
// client area).
static QWidget *focusTarget(QWidget *w)
{
    if (w && w->focusPolicy() == Qt::NoFocus) {
        const auto inside = w->findChildren<QWidget *>();
        auto it = std::find_if(inside.begin(), inside.end(),
                               [](QWidget *c) { return c->focusPolicy() != Qt::NoFocus; });
        w = it != inside.end() ? *it : nullptr;
    }
    return w;
}

void WindowedControl::setAccessibleName(std::string_view utf8)
{
    if (QWidget *w = focusTarget(m_widget))
        w->setAccessibleName(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

void WindowedControl::setAccessibleDescription(std::string_view utf8)
{
    if (QWidget *w = focusTarget(m_widget))
        w->setAccessibleDescription(QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())));
}

void setTabOrder(const std::vector<WindowedControl *> &order)
{
    QWidget *previous = nullptr;
    for (WindowedControl *control : order) {
        QWidget *w = focusTarget(control->widget());
        if (previous && w)
            QWidget::setTabOrder(previous, w);
        if (w)
            previous = w;
    }
}

} // namespace widgets
