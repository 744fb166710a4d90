#pragma once

namespace lesson {
struct Form1;

// Puts the lesson back to its starting picture: time 0.0, markers on the start line, every
// overlay parked as a legend swatch, complete graphs off, the thin red pen, "次" disabled.
void InitialScreen(Form1 &f);
// "終了": ends the program at once.
[[noreturn]] void Quit(Form1 &f);

// Parking places of the overlays, shared with the switches that park them.
void ParkGuides(Form1 &f);
void ParkDifference(Form1 &f);
void ParkCursor(Form1 &f);
void ParkTrace(Form1 &f, int walker);
inline constexpr float markerHomeTop = 368;

} // namespace lesson
