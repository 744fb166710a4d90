#pragma once
#include "widgets/windowedcontrol.h"

#include <string>
#include <string_view>
#include <vector>

namespace widgets {

class Container;

// The most characters a text box or the speed box's field takes; a paste beyond it is cut.
// Far more than any time or speed a teacher types, and short enough that cutting a pasted
// document costs nothing: Qt copies the kept part once per character kept.
inline constexpr int longestText = 1024;

// A single-line editable text box with a sunken border. Typing runs nothing.
class TextBox : public WindowedControl {
public:
    explicit TextBox(Container &parent);
    std::string Text() const;
    void setText(std::string_view utf8);
    void setAlignment(Align alignment);

private:
    NativeTextField &m_edit;
};

// A drop-down list with an editable text field.
class ComboBox : public WindowedControl {
public:
    explicit ComboBox(Container &parent);
    // What the field shows: typed text, or the list entry chosen last.
    std::string Text() const;
    void setText(std::string_view utf8);
    void setList(const std::vector<std::string> &entries);
    // What a screen reader calls the edit field inside the box (the box itself takes its
    // name from setAccessibleName).
    void setFieldAccessibleName(std::string_view utf8);

private:
    NativeTextField &m_combo;
};

} // namespace widgets
