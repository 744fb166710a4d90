#pragma once
// The eight runs: each resets the screen, then steps the elapsed time a tenth of a minute at a
// time, moving markers and overlays and waiting the display speed; the manual ones also stop
// at every whole minute until "次" is pressed.

#include "walk/walkers.h"

#include <array>
#include <cstdint>
#include <optional>

namespace lesson {

struct RunRow {
    CommandButton Form1::*button;
    WalkerSet walkers;
    float lastTenth;                       // the loop's end: 100 or 300
    std::optional<double> lastMinute;      // manual runs: stop at every whole minute but this
    std::array<std::int16_t, 2> endBoxes;  // Check7 elements checked at the end (-1: none)
};

// The run table, automatic runs first.
const std::array<RunRow, 8> &Runs();

// A run's Click handler.
void Run(Form1 &f, const RunRow &run);
// What one step at time t shows before its wait: markers, time text, overlays.
void ShowStep(Form1 &f, const RunRow &run, float t);
// Waits `ms` milliseconds on the window's clock, handling window events meanwhile; with
// ms <= 0 it returns at once and handles none. When the speed box's text changes during the
// wait, the wait ends at its start plus the new display speed instead.
void Delay(Form1 &f, std::int32_t ms);
// The manual stop after a step's wait, at whole minutes.
void ManualStop(Form1 &f, double lastMinute);
// "次".
void Next(Form1 &f);

// Runs started inside one another beyond this depth are ignored: a teacher hammering the
// buttons must never run the program out of stack.
inline constexpr int maxRunDepth = 32;

} // namespace lesson
