#pragma once
// A key press as the window receives it, before the control with the focus sees it: what a
// program needs to give a few keys a meaning of its own, whichever control has the focus.

#include <cstdint>

namespace widgets {

enum class Key : std::uint8_t { Other, PageDown, PageUp, Left, Right, Up, Down, Space, Return, Escape, Tab };

struct KeyPress {
    Key key = Key::Other;
    char32_t character = 0;   // the character the key types, 0 for keys that type none
    bool modified = false;    // Shift, Ctrl, Alt or the logo key held
    bool repeat = false;      // sent again by the keyboard while the key stays down
    bool inTextField = false; // the focus is where typing edits a text (a text box, the combo's field)
};

} // namespace widgets
