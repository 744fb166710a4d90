#pragma once
// How the desktop knows the program. Window managers and docks group windows by the
// application name (WM_CLASS on X11) and match it, and the desktop file name (the app id on
// Wayland), to the installed desktop entry, which gives the menu's name and icon. Set before
// the first window exists.

#include <string_view>

namespace widgets {

struct DesktopName {
    std::string_view applicationName;
    // The desktop entry's file name without ".desktop".
    std::string_view desktopFileName;
    std::string_view version;
};

void announceDesktopName(const DesktopName &name);

} // namespace widgets
