#pragma once
// Keys for teaching in front of a class: a presenter remote sends PageDown (some Right, Space,
// "b" or "."), and the teacher standing at the board should be able to step a manual run
// with it, wherever the focus happens to be.

#include "widgets/keys.h"

namespace lesson {

struct Form1;

// Offered every key press before the focused control sees it; true when the key was used
// here (or deliberately swallowed) and must not reach that control.
bool PresenterKey(Form1 &f, const widgets::KeyPress &press);
// Whether PresenterKey would keep this press from the focused control now; it does nothing.
bool PresenterKeyTaken(const Form1 &f, const widgets::KeyPress &press);

} // namespace lesson
