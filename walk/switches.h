#pragma once
// The overlay switches and the complete-graph boxes.

namespace lesson {
struct Form1;

// Click handlers of Check1 (guides), Check2 (difference segment), Check3 (time cursor),
// Check4 (time tag) and Check6 (difference tag). Check5 (traces) has none.
void GuidesSwitch(Form1 &f);
void DifferenceSwitch(Form1 &f);
void CursorSwitch(Form1 &f);
void TimeTagSwitch(Form1 &f);
void DifferenceTagSwitch(Form1 &f);
// Click handler of every Check7 element: looks at all three boxes each time.
void CompleteGraphs(Form1 &f);

} // namespace lesson
