#include "widgets/qt/screenarea.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xrandr.h>

#include <cstdlib>
#include <string_view>

namespace widgets::qt {

namespace {

// Whether Qt will start on X: its platform is xcb unless the environment names another.
bool StartsOnX()
{
    const char *platform = std::getenv("QT_QPA_PLATFORM");
    if (platform && *platform && std::string_view(platform).substr(0, 3) != "xcb")
        return false;
    const char *display = std::getenv("DISPLAY");
    return display && *display;
}

// The primary monitor, else the one the window would open on at the origin, else the screen.
Rect MonitorOf(Display *dpy, Window root, int screen)
{
    Rect whole{0, 0, DisplayWidth(dpy, screen), DisplayHeight(dpy, screen)};
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XRRQueryExtension(dpy, &eventBase, &errorBase) || !XRRQueryVersion(dpy, &major, &minor) ||
        (major == 1 && minor < 5))
        return whole;
    int count = 0;
    XRRMonitorInfo *monitors = XRRGetMonitors(dpy, root, True, &count);
    if (!monitors)
        return whole;
    Rect chosen = whole;
    bool found = false;
    for (int i = 0; i < count; ++i) {
        const Rect r{monitors[i].x, monitors[i].y, monitors[i].width, monitors[i].height};
        if (monitors[i].primary || (!found && r.x <= 0 && r.y <= 0 && r.x + r.width > 0 && r.y + r.height > 0)) {
            chosen = r;
            found = true;
            if (monitors[i].primary)
                break;
        }
    }
    XRRFreeMonitors(monitors);
    return chosen;
}

// The desktop's work area as the window manager announces it, for the current desktop.
std::optional<Rect> AnnouncedWorkArea(Display *dpy, Window root)
{
    const Atom workArea = XInternAtom(dpy, "_NET_WORKAREA", True);
    if (workArea == None)
        return std::nullopt;
    long desktop = 0;
    const Atom current = XInternAtom(dpy, "_NET_CURRENT_DESKTOP", True);
    Atom type = None;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char *data = nullptr;
    if (current != None &&
        XGetWindowProperty(dpy, root, current, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) ==
            Success &&
        data) {
        if (format == 32 && items == 1)
            desktop = reinterpret_cast<long *>(data)[0];
        XFree(data);
        data = nullptr;
    }
    std::optional<Rect> area;
    if (XGetWindowProperty(dpy, root, workArea, 0, 4 * 64, False, XA_CARDINAL, &type, &format, &items, &after,
                           &data) == Success &&
        data) {
        // Four numbers a desktop (x, y, width, height); 32-bit items arrive as longs.
        const long *v = reinterpret_cast<long *>(data);
        if (format == 32 && desktop >= 0 && items >= 4 * static_cast<unsigned long>(desktop + 1))
            area = Rect{int(v[4 * desktop]), int(v[4 * desktop + 1]), int(v[4 * desktop + 2]),
                        int(v[4 * desktop + 3])};
        XFree(data);
    }
    return area;
}

} // namespace

std::optional<Size> StartScreenWorkArea()
{
    if (!StartsOnX())
        return std::nullopt;
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy)
        return std::nullopt;
    const int screen = DefaultScreen(dpy);
    const Window root = RootWindow(dpy, screen);
    Rect area = MonitorOf(dpy, root, screen);
    // The work area spans every monitor; what of it lies on this one is the window's room.
    if (const auto announced = AnnouncedWorkArea(dpy, root)) {
        const Rect onMonitor = area.intersected(*announced);
        if (!onMonitor.isEmpty())
            area = onMonitor;
    }
    XCloseDisplay(dpy);
    return Size{area.width, area.height};
}

} // namespace widgets::qt
