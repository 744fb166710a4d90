#include "walk/presenterkeys.h"

#include "app/form1.h"

#include <array>

namespace lesson {
namespace {

using widgets::Key;

enum class KeyAction {
    Next,    // a click on "次" while it is enabled; at other times the key does what it did
    Nothing, // swallowed: a remote's blank-screen keys must not type into the time box
};

struct KeyRow {
    Key key;
    char32_t character;   // for keys that type a character: that character
    bool alsoInTextField; // PageDown types nothing, so it may step even from a text box
    KeyAction action;
};

constexpr std::array<KeyRow, 5> keyTable = {{
    {Key::PageDown, 0, true, KeyAction::Next},
    {Key::Right, 0, false, KeyAction::Next},
    {Key::Space, 0, false, KeyAction::Next},
    {Key::Other, U'b', false, KeyAction::Nothing},
    {Key::Other, U'.', false, KeyAction::Nothing},
}};

const KeyRow *rowFor(const widgets::KeyPress &press)
{
    for (const KeyRow &row : keyTable) {
        const bool same = row.character ? press.character == row.character : press.key == row.key;
        if (same && (row.alsoInTextField || !press.inTextField))
            return &row;
    }
    return nullptr;
}

} // namespace

bool PresenterKeyTaken(const Form1 &f, const widgets::KeyPress &press)
{
    const KeyRow *row = rowFor(press);
    if (!row)
        return false;
    switch (row->action) {
    case KeyAction::Nothing:
        return true;
    case KeyAction::Next:
        // Keys held with Shift, Ctrl or Alt keep their usual meaning (selecting, moving).
        return !press.modified && f.Command6.Enabled();
    }
    return false;
}

bool PresenterKey(Form1 &f, const widgets::KeyPress &press)
{
    if (!PresenterKeyTaken(f, press))
        return false;
    // A held key steps once: the teacher pressed once.
    if (rowFor(press)->action == KeyAction::Next && !press.repeat)
        f.Command6.click();
    return true;
}

} // namespace lesson
