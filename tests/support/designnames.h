#pragma once
// The window's controls looked up by their design names ("Command9", "Check7(2)",
// "Option1(4)"), so that tests can hold tables of the lesson's controls written by name.

#include "app/form1.h"

#include <string_view>

namespace lessontest {

// Every windowed control of the window, by name. Throws std::out_of_range for any other name.
widgets::WindowedControl &windowedControl(lesson::Form1 &f, std::string_view name);
// One of the command buttons, by name.
widgets::CommandButton &commandButton(lesson::Form1 &f, std::string_view name);
// Every label of the window and of gamen, by name.
widgets::Label &label(lesson::Form1 &f, std::string_view name);

} // namespace lessontest
