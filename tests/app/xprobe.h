#pragma once
// Watching a program's window on a real X server from outside the program: start it, find
// its top-level window by caption, read its pixels, wait for it to end. Used by the test that
// drives the real executable and by the start-up benchmark.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <bit>
#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace xprobe {

using Clock = std::chrono::steady_clock;

// Windows come and go while they are watched: a request on one that has just gone must not
// end the watcher (Xlib's default handler exits the process).
inline void ignoreXErrors()
{
    XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
}

// The lesson window's caption, by which the drivers find it.
inline const std::string lessonCaption = "４.比例と反比例 (by z.Quorin)";

// The test's X server, with text conversions in UTF-8 (Xlib's follow the locale) and the
// errors of a vanishing window ignored; null, with a word on what to do, where there is none.
inline Display *openTestDisplay()
{
    std::setlocale(LC_ALL, "C.UTF-8");
    Display *dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::cerr << "cannot open the X display (run under tests/run-under-xvfb.sh)\n";
        return nullptr;
    }
    ignoreXErrors();
    return dpy;
}

// Starts a program with no arguments; returns its process id, or -1.
inline pid_t spawn(const std::string &path)
{
    const pid_t pid = fork();
    if (pid == 0) {
        char *argv[] = {const_cast<char *>(path.c_str()), nullptr};
        execv(path.c_str(), argv);
        std::_Exit(127);
    }
    return pid;
}

// Starts a program with these arguments (the first is its name); returns its process id, or -1.
inline pid_t spawn(const std::string &path, const std::vector<std::string> &arguments)
{
    std::vector<char *> argv;
    for (const std::string &a : arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execv(path.c_str(), argv.data());
        std::_Exit(127);
    }
    return pid;
}

struct Exit {
    int status;    // as from waitpid
    long maxRssKb; // peak resident memory of the process
};

// Waits for the process to end, at most `timeout`; nullopt if it is still running.
inline std::optional<Exit> waitExit(pid_t pid, std::chrono::milliseconds timeout)
{
    const auto until = Clock::now() + timeout;
    for (;;) {
        int status = 0;
        rusage usage{};
        const pid_t r = wait4(pid, &status, WNOHANG, &usage);
        if (r == pid)
            return Exit{status, usage.ru_maxrss};
        if (r < 0 || Clock::now() >= until)
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// Ends a process that has not ended by itself, and reaps it.
inline std::optional<Exit> terminate(pid_t pid)
{
    kill(pid, SIGTERM);
    if (auto e = waitExit(pid, std::chrono::seconds(5)))
        return e;
    kill(pid, SIGKILL);
    return waitExit(pid, std::chrono::seconds(5));
}

// A text property of a window as UTF-8: _NET_WM_NAME if set, else WM_NAME.
inline std::optional<std::string> windowName(Display *dpy, Window w)
{
    const Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    for (Atom property : {netName, Atom(XA_WM_NAME)}) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        if (XGetWindowProperty(dpy, w, property, 0, 1024, False, AnyPropertyType, &type, &format, &count,
                               &after, &data) == Success &&
            data) {
            std::string text(reinterpret_cast<char *>(data), count);
            XFree(data);
            if (type == utf8 || type == XA_STRING || format == 8)
                return text;
        }
    }
    return std::nullopt;
}

// WM_CLASS: the instance and the class name window managers and docks group windows by.
inline std::optional<std::pair<std::string, std::string>> windowClass(Display *dpy, Window w)
{
    XClassHint hint{};
    if (!XGetClassHint(dpy, w, &hint))
        return std::nullopt;
    std::pair<std::string, std::string> names(hint.res_name ? hint.res_name : "",
                                              hint.res_class ? hint.res_class : "");
    if (hint.res_name)
        XFree(hint.res_name);
    if (hint.res_class)
        XFree(hint.res_class);
    return names;
}

// One picture of a window's _NET_WM_ICON: width x height pixels, 0xAARRGGBB row by row.
struct Icon {
    int width = 0, height = 0;
    std::vector<std::uint32_t> argb;

    std::uint32_t at(int x, int y) const
    {
        return argb[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
};

// Every picture of _NET_WM_ICON (a list of width, height and the pixels, 32 bits each);
// nullopt when the property is missing or does not hold such a list.
inline std::optional<std::vector<Icon>> windowIcons(Display *dpy, Window w)
{
    const Atom property = XInternAtom(dpy, "_NET_WM_ICON", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(dpy, w, property, 0, 1L << 22, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) != Success ||
        !data)
        return std::nullopt;
    // Xlib hands 32-bit items over as longs.
    const auto *items = reinterpret_cast<const unsigned long *>(data);
    std::optional<std::vector<Icon>> icons;
    if (type == XA_CARDINAL && format == 32 && after == 0) {
        icons.emplace();
        std::size_t i = 0;
        while (i + 2 <= count) {
            Icon icon;
            icon.width = int(items[i]);
            icon.height = int(items[i + 1]);
            const std::size_t pixels = std::size_t(icon.width) * std::size_t(icon.height);
            if (icon.width <= 0 || icon.height <= 0 || pixels > count - i - 2) {
                icons.reset();
                break;
            }
            for (std::size_t k = 0; k < pixels; ++k)
                icon.argb.push_back(static_cast<std::uint32_t>(items[i + 2 + k]));
            icons->push_back(std::move(icon));
            i += 2 + pixels;
        }
        if (icons && (i != count || icons->empty()))
            icons.reset();
    }
    XFree(data);
    return icons;
}

// The client window (below the root, at any depth) whose caption is `caption`.
inline std::optional<Window> findWindowNamed(Display *dpy, const std::string &caption)
{
    std::vector<Window> todo = {DefaultRootWindow(dpy)};
    while (!todo.empty()) {
        const Window w = todo.back();
        todo.pop_back();
        if (w != DefaultRootWindow(dpy)) {
            const auto name = windowName(dpy, w);
            if (name && *name == caption)
                return w;
        }
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int n = 0;
        if (XQueryTree(dpy, w, &root, &parent, &children, &n) && children) {
            todo.insert(todo.end(), children, children + n);
            XFree(children);
        }
    }
    return std::nullopt;
}

// Colours read off the server as 0xRRGGBB, whatever the visual's layout.
class Pixels {
public:
    explicit Pixels(Display *dpy) : m_dpy(dpy) {}

    // The colours at `points` of window w (client coordinates); nullopt if the window went.
    std::optional<std::vector<std::uint32_t>> read(Window w, const std::vector<std::pair<int, int>> &points)
    {
        XWindowAttributes attrs{};
        if (!XGetWindowAttributes(m_dpy, w, &attrs) || attrs.map_state != IsViewable)
            return std::nullopt;
        std::vector<std::uint32_t> out;
        for (auto [x, y] : points) {
            if (x >= attrs.width || y >= attrs.height)
                return std::nullopt;
            XImage *image = XGetImage(m_dpy, w, x, y, 1, 1, AllPlanes, ZPixmap);
            if (!image)
                return std::nullopt;
            out.push_back(rgb(image, 0, 0));
            XDestroyImage(image);
        }
        return out;
    }

    static std::uint32_t rgb(XImage *image, int x, int y)
    {
        const unsigned long p = XGetPixel(image, x, y);
        return (channel(p, image->red_mask) << 16) | (channel(p, image->green_mask) << 8) |
               channel(p, image->blue_mask);
    }

private:
    static std::uint32_t channel(unsigned long pixel, unsigned long mask)
    {
        if (!mask)
            return 0;
        int shift = 0;
        while (!((mask >> shift) & 1))
            ++shift;
        const unsigned long max = mask >> shift;
        return static_cast<std::uint32_t>(((pixel & mask) >> shift) * 255 / max);
    }
    Display *m_dpy;
};

// Polls `done` every few milliseconds until it holds, at most `within`; whether it held. A test
// waits for what it wants to see: on a busy machine a fixed pause may end before the program
// has got there.
template <typename Done>
bool waitUntil(Done done, std::chrono::milliseconds within)
{
    const auto until = Clock::now() + within;
    while (!done()) {
        if (Clock::now() >= until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Polls every millisecond or so until the window named `caption` exists and shows the
// expected colours at the given points; returns the window, or nullopt at the timeout.
inline std::optional<Window> waitForPicture(Display *dpy, const std::string &caption,
                                            const std::vector<std::pair<int, int>> &points,
                                            const std::vector<std::uint32_t> &colours,
                                            Clock::time_point until)
{
    Pixels pixels(dpy);
    std::optional<Window> w;
    while (Clock::now() < until) {
        if (!w)
            w = findWindowNamed(dpy, caption);
        if (w) {
            const auto seen = pixels.read(*w, points);
            if (seen && *seen == colours)
                return w;
        }
        XSync(dpy, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return std::nullopt;
}

// The pointer jumps to window client pixel (x, y), through XTEST: one motion, as a mouse
// moved quickly makes it.
inline void pointTo(Display *dpy, Window w, int x, int y)
{
    int rootX = 0, rootY = 0;
    Window child = 0;
    XTranslateCoordinates(dpy, w, DefaultRootWindow(dpy), x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(dpy, DefaultScreen(dpy), rootX, rootY, CurrentTime);
    XFlush(dpy);
}

// A mouse button (Button1 left, Button2 middle, Button3 right) goes down or up, through XTEST.
inline void mouseButton(Display *dpy, unsigned int button, bool down)
{
    XTestFakeButtonEvent(dpy, button, down ? True : False, CurrentTime);
    XFlush(dpy);
}

// A left click at window client pixel (x, y), through XTEST as a mouse would make it.
inline void clickAt(Display *dpy, Window w, int x, int y)
{
    pointTo(dpy, w, x, y);
    XTestFakeButtonEvent(dpy, Button1, True, 50);
    XTestFakeButtonEvent(dpy, Button1, False, 50);
    XFlush(dpy);
}

// Whether a window that bypasses the window manager is shown: a program's open menu or
// drop-down list.
inline bool popupShown(Display *dpy)
{
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &n) || !children)
        return false;
    bool shown = false;
    for (unsigned int i = 0; i < n && !shown; ++i) {
        XWindowAttributes attrs{};
        shown = XGetWindowAttributes(dpy, children[i], &attrs) && attrs.override_redirect &&
                attrs.map_state == IsViewable;
    }
    XFree(children);
    return shown;
}

// What a window manager sends when the user closes the window from its frame.
inline void closeFromFrame(Display *dpy, Window w)
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(dpy, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(dpy, w, False, NoEventMask, &e);
    XFlush(dpy);
}

// A rectangle of window w as 0xRRGGBB, row by row; empty if the window went.
inline std::vector<std::uint32_t> grab(Display *dpy, Window w, int x, int y, int width, int height)
{
    std::vector<std::uint32_t> out;
    XImage *image = XGetImage(dpy, w, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (!image)
        return out;
    out.reserve(std::size_t(width) * std::size_t(height));
    // The usual 24-bit visual, read straight from the image's rows: pictures of the whole
    // graph are taken many times a test.
    const bool plain = image->bits_per_pixel == 32 && image->red_mask == 0xFF0000 &&
                       image->green_mask == 0xFF00 && image->blue_mask == 0xFF &&
                       (image->byte_order == LSBFirst) == (std::endian::native == std::endian::little);
    for (int j = 0; j < height; ++j) {
        if (plain) {
            const char *row = image->data + std::ptrdiff_t(j) * image->bytes_per_line;
            for (int i = 0; i < width; ++i) {
                std::uint32_t p = 0;
                std::memcpy(&p, row + std::ptrdiff_t(i) * 4, 4);
                out.push_back(p & 0xFFFFFF);
            }
        } else {
            for (int i = 0; i < width; ++i)
                out.push_back(Pixels::rgb(image, i, j));
        }
    }
    XDestroyImage(image);
    return out;
}

// The window's size on the screen.
inline std::pair<int, int> windowSize(Display *dpy, Window w)
{
    XWindowAttributes attrs{};
    XGetWindowAttributes(dpy, w, &attrs);
    return {attrs.width, attrs.height};
}

// The shown window named `name` that has the size: while the window goes to the whole screen
// and back, the old one and the new one stand together for a moment.
inline std::optional<Window> waitForShownWindow(Display *dpy, const std::string &name, std::pair<int, int> size)
{
    std::optional<Window> found;
    waitUntil(
        [&] {
            std::vector<Window> todo = {DefaultRootWindow(dpy)};
            while (!todo.empty()) {
                const Window w = todo.back();
                todo.pop_back();
                XWindowAttributes attrs{};
                if (w != DefaultRootWindow(dpy) && windowName(dpy, w) == name &&
                    XGetWindowAttributes(dpy, w, &attrs) && attrs.map_state == IsViewable &&
                    std::pair(attrs.width, attrs.height) == size) {
                    found = w;
                    return true;
                }
                Window root = 0, parent = 0, *children = nullptr;
                unsigned int n = 0;
                if (XQueryTree(dpy, w, &root, &parent, &children, &n) && children) {
                    todo.insert(todo.end(), children, children + n);
                    XFree(children);
                }
            }
            return false;
        },
        std::chrono::seconds(10));
    return found;
}

} // namespace xprobe
