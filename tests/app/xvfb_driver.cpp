// Drives the real program on an X server (run it under tests/run-under-xvfb.sh, which has no
// window manager: the window stands where it was mapped).
//   lesson-xvfb-driver PROGRAM quit             start, check the window, click "終了"
//   lesson-xvfb-driver PROGRAM close            start, close the window as a window manager would
//   lesson-xvfb-driver PROGRAM screenshot OUT   start, save the window's picture, click "終了"
//   lesson-xvfb-driver PROGRAM picture REF      the first picture is REF to the pixel, on a desktop
//                                               at 96 dpi and again on one set to 144 dpi
// The first three check the window's caption, size, class and icon; every mode checks that the
// program ends by itself with status 0 within a few seconds.

#include "tests/app/pngfile.h"
#include "tests/app/xprobe.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <iomanip>
#include <iostream>
#include <sstream>

namespace {

const std::string &caption = xprobe::lessonCaption;
constexpr int clientWidth = 1024, clientHeight = 687;

// gamen's client area starts at window (450, 10); "終了" stands at gamen (472, 624), 81 x 33.
constexpr int quitX = 450 + 472 + 81 / 2, quitY = 10 + 624 + 33 / 2;

// Pixels of the first complete picture: the window's background, the distance axis in gamen,
// walker A's marker, the face of "終了" beside its caption.
const std::vector<std::pair<int, int>> probes = {
    {5, 100}, {450 + 80, 10 + 100}, {295, 384}, {450 + 476, 10 + 628}};
const std::vector<std::uint32_t> colours = {0xC0FFC0, 0xC0C0C0, 0xFF80FF, 0xC0C0FF};

// The name the desktop entry expects the window's class to have (StartupWMClass).
const std::string windowClassName = "proportion-lesson";

// The icon is drawn on a 64 x 64 grid; at 64 px, these points lie inside its shapes: walker
// A's, B's and C's markers, the road between the park and the markers, the park, the
// plaza, and the clear corner outside the rounded square.
const std::vector<int> iconSizes = {16, 24, 32, 48, 64, 128};
struct IconProbe {
    int x, y;
    std::uint32_t argb;
    const char *what;
};
const std::vector<IconProbe> iconProbes = {
    {18, 32, 0xFFFF80FF, "walker A's marker"}, {32, 32, 0xFFFFC080, "walker B's marker"},
    {46, 32, 0xFF00FF00, "walker C's marker"}, {32, 22, 0xFFE0E0E0, "the road"},
    {32, 12, 0xFF0000FF, "the park"},          {32, 52, 0xFF004000, "the plaza"},
    {0, 0, 0x00000000, "the clear corner"},
};

int failures = 0;

void check(bool ok, const std::string &what)
{
    std::cout << (ok ? "ok   " : "FAIL ") << what << std::endl;
    if (!ok)
        ++failures;
}

bool saveWindow(Display *dpy, Window w, const char *path)
{
    XImage *image = XGetImage(dpy, w, 0, 0, clientWidth, clientHeight, AllPlanes, ZPixmap);
    if (!image)
        return false;
    std::vector<std::uint32_t> rgb;
    rgb.reserve(std::size_t(clientWidth) * clientHeight);
    for (int y = 0; y < clientHeight; ++y)
        for (int x = 0; x < clientWidth; ++x)
            rgb.push_back(xprobe::Pixels::rgb(image, x, y));
    XDestroyImage(image);
    return xprobe::savePng(path, clientWidth, clientHeight, rgb);
}

std::string hex(std::uint32_t v)
{
    std::ostringstream out;
    out << "#" << std::hex << std::uppercase << std::setw(8) << std::setfill('0') << v;
    return out.str();
}

void checkIcon(const std::optional<std::vector<xprobe::Icon>> &icons)
{
    check(icons.has_value(), "_NET_WM_ICON holds a list of pictures");
    if (!icons)
        return;
    std::vector<int> sizes;
    for (const auto &icon : *icons)
        if (icon.width == icon.height)
            sizes.push_back(icon.width);
    std::sort(sizes.begin(), sizes.end());
    std::string listed;
    for (int size : sizes)
        listed += " " + std::to_string(size);
    check(sizes == iconSizes,
          "_NET_WM_ICON has square pictures of 16 24 32 48 64 128 px (has" + listed + ")");
    const auto icon64 = std::find_if(icons->begin(), icons->end(), [](auto &i) { return i.width == 64; });
    if (icon64 == icons->end() || icon64->height != 64)
        return;
    for (const auto &probe : iconProbes) {
        const std::uint32_t seen = icon64->at(probe.x, probe.y);
        // A fully clear pixel has no colour to speak of.
        const bool same = probe.argb == 0 ? (seen >> 24) == 0 : seen == probe.argb;
        check(same, "the 64 px icon shows " + std::string(probe.what) + " at (" + std::to_string(probe.x) +
                        ", " + std::to_string(probe.y) + "): " + hex(seen) + ", expected " + hex(probe.argb));
    }
}

// Starts the program, compares its first complete picture with the reference pixel by pixel
// and ends it with "終了".
void comparePicture(Display *dpy, const char *program, const std::vector<std::uint32_t> &reference,
                    const std::string &desktop)
{
    const pid_t pid = xprobe::spawn(program);
    const auto w = xprobe::waitForPicture(dpy, caption, probes, colours,
                                          xprobe::Clock::now() + std::chrono::seconds(30));
    check(w.has_value(), "the window appears with its first picture " + desktop);
    if (!w) {
        xprobe::terminate(pid);
        return;
    }
    // Whatever the first frame still owes is painted by now.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto seen = xprobe::grab(dpy, *w, 0, 0, clientWidth, clientHeight);
    long differ = 0;
    for (std::size_t i = 0; i < seen.size() && i < reference.size(); ++i)
        differ += seen[i] != reference[i];
    check(seen.size() == reference.size() && differ == 0,
          "the picture is the reference's " + desktop + " (" + std::to_string(differ) + " pixels differ)");
    if (differ != 0) {
        const std::string out = "/tmp/lesson-startup-" + std::to_string(getpid()) + ".png";
        if (xprobe::savePng(out, clientWidth, clientHeight, seen))
            std::cout << "     the picture seen is in " << out << std::endl;
    }
    xprobe::clickAt(dpy, *w, quitX, quitY);
    const auto ended = xprobe::waitExit(pid, std::chrono::seconds(5));
    check(ended && WIFEXITED(ended->status) && WEXITSTATUS(ended->status) == 0,
          "\"終了\" ends it " + desktop);
    if (!ended)
        xprobe::terminate(pid);
}

int picture(Display *dpy, const char *program, const char *referencePath)
{
    int width = 0, height = 0;
    std::vector<std::uint32_t> reference;
    if (!xprobe::loadPng(referencePath, width, height, reference) || width != clientWidth ||
        height != clientHeight) {
        std::cerr << "cannot read a " << clientWidth << " x " << clientHeight << " picture from "
                  << referencePath << "\n";
        return 1;
    }
    comparePicture(dpy, program, reference, "at 96 dpi");
    // What a desktop's display settings leave for its programs: a font resolution of 144 dpi.
    const std::string resources = "Xft.dpi:\t144\n";
    XChangeProperty(dpy, DefaultRootWindow(dpy), XInternAtom(dpy, "RESOURCE_MANAGER", False), XA_STRING, 8,
                    PropModeReplace, reinterpret_cast<const unsigned char *>(resources.data()),
                    int(resources.size()));
    XSync(dpy, False);
    comparePicture(dpy, program, reference, "at 144 dpi");
    XCloseDisplay(dpy);
    return failures == 0 ? 0 : 1;
}

} // namespace

int main(int argc, char *argv[])
{
    const std::string mode = argc > 2 ? argv[2] : "";
    const bool withFile = mode == "screenshot" || mode == "picture";
    if (argc < 3 || (mode != "quit" && mode != "close" && !withFile) || withFile != (argc == 4)) {
        std::cerr << "usage: " << argv[0] << " PROGRAM quit|close|screenshot OUT.png|picture REF.png\n";
        return 2;
    }
    Display *dpy = xprobe::openTestDisplay();
    if (!dpy)
        return 1;
    int eventBase = 0, errorBase = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(dpy, &eventBase, &errorBase, &major, &minor)) {
        std::cerr << "the X server has no XTEST extension\n";
        return 1;
    }

    if (mode == "picture")
        return picture(dpy, argv[1], argv[3]);

    const pid_t pid = xprobe::spawn(argv[1]);
    const auto w = xprobe::waitForPicture(dpy, caption, probes, colours,
                                          xprobe::Clock::now() + std::chrono::seconds(30));
    check(w.has_value(), "the window \"" + caption + "\" appears with its first picture");
    if (!w) {
        xprobe::terminate(pid);
        return 1;
    }

    // The caption, as UTF-8 in both the modern and the classic property.
    const Atom netName = XInternAtom(dpy, "_NET_WM_NAME", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    XGetWindowProperty(dpy, *w, netName, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after,
                       &data);
    check(data && std::string(reinterpret_cast<char *>(data), count) == caption,
          "_NET_WM_NAME is the caption");
    if (data)
        XFree(data);
    // WM_NAME is in the encoding it names (compound text for Japanese), converted here.
    XTextProperty classic{};
    bool classicOk = false;
    if (XGetWMName(dpy, *w, &classic) && classic.value) {
        char **list = nullptr;
        int items = 0;
        if (Xutf8TextPropertyToTextList(dpy, &classic, &list, &items) == Success && items == 1)
            classicOk = list[0] == caption;
        if (list)
            XFreeStringList(list);
        XFree(classic.value);
    }
    check(classicOk, "WM_NAME is the caption");

    XWindowAttributes attrs{};
    XGetWindowAttributes(dpy, *w, &attrs);
    check(attrs.width == clientWidth && attrs.height == clientHeight,
          "client area " + std::to_string(attrs.width) + " x " + std::to_string(attrs.height) +
              " is 1024 x 687");
    check(attrs.map_state == IsViewable, "the window is shown");
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int n = 0;
    XQueryTree(dpy, *w, &root, &parent, &children, &n);
    if (children)
        XFree(children);
    check(parent == root, "it is a top-level window");

    const auto names = xprobe::windowClass(dpy, *w);
    check(names && names->first == windowClassName && names->second == windowClassName,
          "WM_CLASS is \"" + windowClassName + "\", \"" + windowClassName + "\" (" +
              (names ? "\"" + names->first + "\", \"" + names->second + "\"" : std::string("missing")) + ")");
    checkIcon(xprobe::windowIcons(dpy, *w));

    if (mode == "screenshot")
        check(saveWindow(dpy, *w, argv[3]), std::string("picture saved to ") + argv[3]);

    check(!xprobe::waitExit(pid, std::chrono::milliseconds(0)), "the program runs until told to end");
    if (mode == "close")
        xprobe::closeFromFrame(dpy, *w);
    else
        xprobe::clickAt(dpy, *w, quitX, quitY);

    auto ended = xprobe::waitExit(pid, std::chrono::seconds(5));
    check(ended.has_value(), mode == "close" ? "closing the window ends the program within 5 s"
                                             : "\"終了\" ends the program within 5 s");
    if (!ended) {
        xprobe::terminate(pid);
        return 1;
    }
    check(WIFEXITED(ended->status) && WEXITSTATUS(ended->status) == 0,
          "it exits normally with status 0 (wait status " + std::to_string(ended->status) + ")");
    XCloseDisplay(dpy);
    return failures == 0 ? 0 : 1;
}
