#include "app/displaycheck.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lesson {

bool DisplayReachable(const char *program, bool xConnected)
{
    // A window system named outright (the tests' offscreen one, Wayland) is the toolkit's
    // business; so is a Wayland desktop, which the toolkit may prefer to X.
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::strncmp(platform, "xcb", 3) != 0)
        return true;
    if (!platform && std::getenv("WAYLAND_DISPLAY"))
        return true;
    const char *display = std::getenv("DISPLAY");
    const bool reachable = xConnected;
    if (!reachable) {
        if (display && *display)
            std::fprintf(stderr, "%s: cannot open display %s\n", program, display);
        else
            std::fprintf(stderr, "%s: cannot open display (DISPLAY is not set)\n", program);
    }
    return reachable;
}

} // namespace lesson
