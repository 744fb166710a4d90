#pragma once
// Controls with a real window of their own (buttons, boxes, frames, the picture box): Qt's
// widgets, so focus, typing and the Tab key work as on any desktop.

#include <QColor>
#include <QFont>
#include <QPointer>
#include <QWidget>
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

    bool Enabled() const;
    void setEnabled(bool enabled);
    bool Visible() const;
    void setVisible(bool visible);
    void setFont(const QFont &font);
    // The background (and, where the control has one, the text) colour of the control.
    virtual void setColors(const QColor &back, const QColor &text);
    // What a screen reader says for the control: its name, and a short description where the
    // name alone does not tell what the control does.
    void setAccessibleName(std::string_view utf8);
    void setAccessibleDescription(std::string_view utf8);

    QWidget *widget() const { return m_widget; }

protected:
    WindowedControl() = default;
    // Takes ownership of the Qt widget, already parented on its container.
    void adopt(QWidget *widget);

private:
    void place();
    QPointer<QWidget> m_widget;
    float m_left = 0, m_top = 0, m_width = 0, m_height = 0;
};

// Tab moves through these in this order.
void setTabOrder(const std::vector<WindowedControl *> &order);

} // namespace widgets
