#pragma once
// Walker A's marker on the road, read from the window's pixels on the X server: where it is,
// whether it has left the start line, and where a run holds it still.

#include "tests/app/xprobe.h"

#include <chrono>
#include <cstdint>
#include <thread>

namespace markerprobe {

using namespace std::chrono_literals;

constexpr int markerAx = 295; // walker A's lane
constexpr std::uint32_t markerAFill = 0xFF80FF;

// The topmost row of walker A's lane that shows the marker's fill, or -1.
inline int markerTop(Display *dpy, Window w)
{
    const auto lane = xprobe::grab(dpy, w, markerAx, 0, 1, 687);
    for (int y = 0; y < int(lane.size()); ++y)
        if (lane[std::size_t(y)] == markerAFill)
            return y;
    return -1;
}

// Whether walker A's marker has left the start line, where its fill begins at row 369.
inline bool leftStart(Display *dpy, Window w)
{
    const int top = markerTop(dpy, w);
    return top >= 0 && top < 368;
}

// Waits, at most 10 s, until walker A's marker has stood still for 300 ms off the start line
// (a step at the speed "20" moves it every 20 ms); returns its row, or -1.
inline int whereItStops(Display *dpy, Window w)
{
    int row = -1;
    xprobe::waitUntil(
        [&] {
            const int before = markerTop(dpy, w);
            std::this_thread::sleep_for(300ms);
            row = markerTop(dpy, w);
            return row == before && leftStart(dpy, w);
        },
        10s);
    return row;
}

} // namespace markerprobe
