#include "widgets/checkbox.h"

#include "widgets/container.h"

#include <algorithm>

namespace widgets {

CheckBox::CheckBox(Container &parent)
    : WindowedControl(parent),
      m_box(adopt(toolkit().createToggle(parentSurface(), NativeToggle::Kind::CheckBox)))
{
    m_box.clicked = [this](bool checked) { clicked(checked); };
}

void CheckBox::clicked(bool checked)
{
    // The platform has already toggled the box for the user; take its state, then run the
    // handler.
    m_value = checked ? 1 : 0;
    if (onClick)
        onClick();
}

void CheckBox::setValue(std::int16_t value)
{
    if (value == m_value)
        return;
    m_value = value;
    m_box.setChecked(value != 0); // quietly: the handler runs here, once
    if (onClick)
        onClick();
}

void CheckBox::setCaption(std::string_view utf8)
{
    m_box.setCaption(utf8);
}

OptionButton::OptionButton(Container &parent)
    : WindowedControl(parent),
      m_button(adopt(toolkit().createToggle(parentSurface(), NativeToggle::Kind::OptionButton)))
{
    // One group per container, and only the buttons placed directly on it: those of a
    // container nested inside form a group of their own.
    auto &group = parent.optionGroup();
    // The group is one stop of the Tab key: the selected button, or while none is selected,
    // every button.
    const bool anySelected =
        std::any_of(group.begin(), group.end(), [](const OptionButton *b) { return b->m_value; });
    m_button.setTabStop(!anySelected);
    group.push_back(this);
    m_button.clicked = [this](bool) { clicked(); };
}

OptionButton::~OptionButton()
{
    auto &group = parent().optionGroup();
    group.erase(std::remove(group.begin(), group.end(), this), group.end());
}

void OptionButton::select()
{
    for (OptionButton *other : parent().optionGroup())
        if (other != this && other->m_value) {
            other->m_value = false;
            other->m_button.setChecked(false);
        }
    m_value = true;
}

void OptionButton::clicked()
{
    // A click selects the button (the platform shows that itself and moves the group's Tab
    // stop to the button the user went to) and always runs the handler.
    select();
    if (onClick)
        onClick();
}

void OptionButton::setValue(bool value)
{
    if (value == m_value)
        return;
    if (!value) {
        m_value = false;
        m_button.setChecked(false);
        return;
    }
    select();
    m_button.setChecked(true);
    for (OptionButton *b : parent().optionGroup())
        b->m_button.setTabStop(b == this);
    if (onClick)
        onClick();
}

void OptionButton::setCaption(std::string_view utf8)
{
    m_button.setCaption(utf8);
}

} // namespace widgets
