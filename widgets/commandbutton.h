#pragma once
#include "widgets/windowedcontrol.h"

#include <functional>
#include <string>
#include <string_view>

namespace widgets {

class Container;

// A push button. A graphical button shows its back colour on its face.
class CommandButton : public WindowedControl {
public:
    explicit CommandButton(Container &parent);
    void setCaption(std::string_view utf8);
    const std::string &Caption() const { return m_caption; }
    // Acts as the user's click: runs onClick when the button is enabled.
    void click();
    // Runs when the user clicks the enabled button: with the mouse, or with Space or Return
    // while it has the focus.
    std::function<void()> onClick;

private:
    NativeButton &m_button;
    std::string m_caption;
};

} // namespace widgets
