/*
 * Both controls create their native field on the parent's surface, pass it through adopt() and
 * keep a reference to it. Text is read back from that field, as neither class stores a copy.
 */
#include "widgets/textbox.h"

namespace widgets {

TextBox::TextBox(Container &parent)
    : WindowedControl(parent), m_edit(adopt(toolkit().createTextField(parentSurface(), false)))
{}

std::string TextBox::Text() const
{
    return m_edit.text();
}

void TextBox::setText(std::string_view utf8)
{
    // The same text again leaves the field alone: the caret and a selection stay put.
    if (utf8 != m_edit.text())
        m_edit.setText(utf8);
}

void TextBox::setAlignment(Align alignment)
{
    m_edit.setAlignment(alignment);
}

ComboBox::ComboBox(Container &parent)
    : WindowedControl(parent), m_combo(adopt(toolkit().createTextField(parentSurface(), true)))
{}

std::string ComboBox::Text() const
{
    return m_combo.text();
}

void ComboBox::setText(std::string_view utf8)
{
    // Unlike TextBox, this passes on even an equal text, so the native field decides what becomes
    // of the caret.
    m_combo.setText(utf8);
}

void ComboBox::setList(const std::vector<std::string> &entries)
{
    m_combo.setList(entries);
}

void ComboBox::setFieldAccessibleName(std::string_view utf8)
{
    m_combo.setFieldAccessibleName(utf8);
}

} // namespace widgets
