#include "widgets/qt/screenarea.h"

#include <cstdlib>
#include <memory>
#include <string_view>
#include <xcb/randr.h>
#include <xcb/xcb.h>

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

// A reply of the X server, freed with it.
template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;
template <class Reply>
Owned<Reply> own(Reply *reply)
{
    return Owned<Reply>(reply, &std::free);
}

xcb_intern_atom_cookie_t askAtom(xcb_connection_t *c, std::string_view name)
{
    return xcb_intern_atom(c, 1, static_cast<std::uint16_t>(name.size()), name.data());
}

xcb_atom_t atomOf(xcb_connection_t *c, xcb_intern_atom_cookie_t cookie)
{
    const auto reply = own(xcb_intern_atom_reply(c, cookie, nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace

StartDisplay::StartDisplay()
{
    if (!StartsOnX())
        return;
    xcb_connection_t *c = xcb_connect(nullptr, &m_screen);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return;
    }
    m_connection = c;
}

StartDisplay::~StartDisplay()
{
    if (m_connection)
        xcb_disconnect(m_connection);
}

std::optional<Size> StartScreenWorkArea()
{
    return StartDisplay().workArea();
}

std::optional<Size> StartDisplay::workArea() const
{
    xcb_connection_t *const c = m_connection;
    if (!c)
        return std::nullopt;
    const int screenNumber = m_screen;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem)
        return std::nullopt;
    const xcb_window_t root = it.data->root;
    Rect area{0, 0, it.data->width_in_pixels, it.data->height_in_pixels};

    // Every question goes out at once and the answers are read after: one wait for the server,
    // not one for each.
    const xcb_query_extension_reply_t *randr = xcb_get_extension_data(c, &xcb_randr_id);
    const bool hasRandr = randr && randr->present;
    xcb_randr_query_version_cookie_t version{};
    if (hasRandr)
        version = xcb_randr_query_version(c, 1, 5);
    const auto workAreaAtom = askAtom(c, "_NET_WORKAREA");
    const auto currentAtom = askAtom(c, "_NET_CURRENT_DESKTOP");

    // The primary monitor, else the one the window would open on at the origin, else the screen.
    if (hasRandr) {
        const auto v = own(xcb_randr_query_version_reply(c, version, nullptr));
        if (v && (v->major_version > 1 || v->minor_version >= 5)) {
            const auto monitors =
                own(xcb_randr_get_monitors_reply(c, xcb_randr_get_monitors(c, root, 1), nullptr));
            if (monitors) {
                bool found = false;
                for (auto m = xcb_randr_get_monitors_monitors_iterator(monitors.get()); m.rem;
                     xcb_randr_monitor_info_next(&m)) {
                    const Rect r{m.data->x, m.data->y, m.data->width, m.data->height};
                    if (m.data->primary ||
                        (!found && r.x <= 0 && r.y <= 0 && r.x + r.width > 0 && r.y + r.height > 0)) {
                        area = r;
                        found = true;
                        if (m.data->primary)
                            break;
                    }
                }
            }
        }
    }

    // The desktop's work area as the window manager announces it, for the current desktop. It
    // spans every monitor; what of it lies on this one is the window's room.
    const xcb_atom_t workArea = atomOf(c, workAreaAtom), current = atomOf(c, currentAtom);
    if (workArea != XCB_ATOM_NONE) {
        std::uint32_t desktop = 0;
        if (current != XCB_ATOM_NONE) {
            const auto reply = own(xcb_get_property_reply(
                c, xcb_get_property(c, 0, root, current, XCB_ATOM_CARDINAL, 0, 1), nullptr));
            if (reply && reply->format == 32 && xcb_get_property_value_length(reply.get()) == 4)
                desktop = *static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
        }
        const auto reply = own(xcb_get_property_reply(
            c, xcb_get_property(c, 0, root, workArea, XCB_ATOM_CARDINAL, 0, 4 * 64), nullptr));
        if (reply && reply->format == 32) {
            // Four numbers a desktop: x, y, width, height.
            const auto *v = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
            const auto items = std::uint64_t(xcb_get_property_value_length(reply.get())) / 4;
            if (items >= 4 * (std::uint64_t(desktop) + 1)) {
                const Rect announced{int(std::int32_t(v[4 * desktop])), int(std::int32_t(v[4 * desktop + 1])),
                                     int(v[4 * desktop + 2]), int(v[4 * desktop + 3])};
                const Rect onMonitor = area.intersected(announced);
                if (!onMonitor.isEmpty())
                    area = onMonitor;
            }
        }
    }
    return Size{area.width, area.height};
}

} // namespace widgets::qt
