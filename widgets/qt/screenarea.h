#pragma once
// What the desktop offers the window before the toolkit starts: the work area of the screen the
// window opens on, read straight from the X server, since the scale must be known before Qt
// exists and Qt's own screens are only there after.

#include "widgets/types.h"

#include <optional>

struct xcb_connection_t;

namespace widgets::qt {

// The X display Qt will start on, reached once before Qt starts for everything the program
// asks of it before then. It connects where Qt will start on X: no other platform named in
// QT_QPA_PLATFORM, and DISPLAY set.
class StartDisplay {
public:
    StartDisplay();
    ~StartDisplay();
    StartDisplay(const StartDisplay &) = delete;
    StartDisplay &operator=(const StartDisplay &) = delete;

    // Qt will start on X, and its server took the connection.
    bool connected() const { return m_connection != nullptr; }
    // The work area (the screen less its panels) of the primary monitor; nullopt where there
    // is none (another platform, no display).
    std::optional<Size> workArea() const;

private:
    xcb_connection_t *m_connection = nullptr;
    int m_screen = 0;
};

// The same over a connection of its own.
std::optional<Size> StartScreenWorkArea();

} // namespace widgets::qt
