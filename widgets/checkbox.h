#pragma once
#include "widgets/windowedcontrol.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace widgets {

class Container;

// A check box: Value 0 clear, 1 checked. Its Click handler runs after every change of value,
// whoever made it: after a user's click (which always changes it), and at once, nested, when
// a handler sets a value different from the one it holds.
class CheckBox : public WindowedControl {
public:
    explicit CheckBox(Container &parent);
    std::int16_t Value() const { return m_value; }
    void setValue(std::int16_t value);
    void setCaption(std::string_view utf8);
    std::function<void()> onClick;

private:
    void clicked(bool checked);
    NativeToggle &m_box;
    std::int16_t m_value = 0;
};

// An option button: one of its container's group is selected. Selecting it by a handler
// clears the selected one (running nothing for that) and runs its own Click handler at once,
// unless it was already selected. A user's click always runs the handler.
class OptionButton : public WindowedControl {
public:
    explicit OptionButton(Container &parent);
    ~OptionButton() override;
    bool Value() const { return m_value; }
    void setValue(bool value);
    void setCaption(std::string_view utf8);
    std::function<void()> onClick;

private:
    void clicked();
    // Makes this the group's selected button, clearing the one selected before.
    void select();
    NativeToggle &m_button;
    bool m_value = false;
};

} // namespace widgets
