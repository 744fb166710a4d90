#pragma once
#include "widgets/windowedcontrol.h"

#include <functional>

namespace widgets {

class Container;

// A push button. A graphical button shows its back colour on its face.
class CommandButton : public WindowedControl {
public:
    explicit CommandButton(Container &parent);
    void setCaption(const QString &caption);
    QString Caption() const;
    void setColors(const QColor &back, const QColor &text) override;
    // Acts as the user's click: runs onClick when the button is enabled.
    void click();
    // Runs when the user clicks the enabled button: with the mouse, or with Space or Return
    // while it has the focus.
    std::function<void()> onClick;

private:
    class Button;
    Button *m_button;
};

} // namespace widgets
