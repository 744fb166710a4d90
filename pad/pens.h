#pragma once
// The twelve pens of the drawing pad: five colours and an eraser, each thin or bold.

#include <array>
#include <cstdint>
#include <optional>

namespace lesson {
struct Form1;

struct Pen {
    std::int16_t colour; // palette index
    std::int16_t width;  // gamen's DrawWidth while the pen is chosen
    // Only the erasers show the cursor circle; its width is the circle's diameter and the
    // width of the white stroke it rubs out with.
    std::optional<float> cursorWidth;
};

// Indexed by the element of Option1. The eraser is a white pen on gamen's white background.
inline constexpr std::array<Pen, 12> pens = {{
    {12, 3, std::nullopt}, // 0 thin  "赤"
    {14, 3, std::nullopt}, // 1 thin  "黄"
    {9, 3, std::nullopt},  // 2 thin  "青"
    {15, 15, 15.0f},       // 3 thin  "消しゴム"
    {12, 6, std::nullopt}, // 4 bold  "赤"
    {14, 6, std::nullopt}, // 5 bold  "黄"
    {9, 6, std::nullopt},  // 6 bold  "青"
    {15, 25, 25.0f},       // 7 bold  "消しゴム"
    {10, 3, std::nullopt}, // 8 thin  "緑"
    {13, 3, std::nullopt}, // 9 thin  "紫"
    {10, 6, std::nullopt}, // 10 bold "緑"
    {13, 6, std::nullopt}, // 11 bold "紫"
}};

// The Click handler of Option1: the pen of element `index` takes effect at the next segment.
void PenChoice(Form1 &f, std::int16_t index);

} // namespace lesson
