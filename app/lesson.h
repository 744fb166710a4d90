#pragma once
// Start-up: the window is created, its handlers connected, Load run, and only then shown.

#include "app/form1.h"

#include <memory>

namespace lesson {

// Before the toolkit starts: the names the desktop knows the program by.
void AnnounceDesktopName();

// The Load handler: pixel units, the graph frame, the initial screen.
void Load(Form1 &f);
// Connects every control event to its handler.
void WireHandlers(Form1 &f);
// Creates the window with its icon, runs Load and shows it in its initial state, Text1
// holding the focus.
std::unique_ptr<Form1> OpenLesson(widgets::Runtime &runtime, bool show = true);

} // namespace lesson
