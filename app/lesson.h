#pragma once
// Start-up: the window is created, its handlers connected, Load run, and only then shown.

#include "app/form1.h"

#include <memory>

namespace lesson {

// Before the application object exists: the names the desktop knows the program by, screen
// pixels unscaled, plugins only from Qt's own folder, fonts only from the installed font
// folders.
void PrepareToolkit();
// Once it exists: the look of every control, and the window's font as everyone's default.
void StyleApplication();

// The Load handler: pixel units, the graph frame, the initial screen.
void Load(Form1 &f);
// Connects every control event to its handler.
void WireHandlers(Form1 &f);
// Creates the window with its icon, runs Load and shows it in its initial state, Text1
// holding the focus.
std::unique_ptr<Form1> OpenLesson(widgets::Runtime &runtime, bool show = true);

} // namespace lesson
