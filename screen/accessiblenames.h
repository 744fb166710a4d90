#pragma once
// What a screen reader says for every control that can take the focus. The captions alone do
// not do: the overlay switches show no caption of their own, each run caption stands in both
// frames, each pen colour in both widths, and the text boxes, the speed box and the graph
// area have none.

namespace lesson {

struct Form1;

// Gives every focusable control of a newly laid-out window its name and, where the name alone
// does not say what the control does, a short description.
void ApplyAccessibleNames(Form1 &f);

} // namespace lesson
