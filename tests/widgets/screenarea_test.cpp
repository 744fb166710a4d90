// The room the window opens in, read off a real X server before the toolkit starts: the
// screen less what the window manager announces for its panels on the current desktop. The
// test announces work areas on its private Xvfb (1024 x 768) as a window manager would.

#include "widgets/qt/screenarea.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

struct Announced {
    const char *what;
    std::optional<std::vector<std::uint32_t>> workArea; // four numbers a desktop
    std::optional<std::uint32_t> currentDesktop;
    int width, height;
};

class RootProperties {
public:
    RootProperties() : m_c(xcb_connect(nullptr, nullptr))
    {
        if (!xcb_connection_has_error(m_c))
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_c)).data->root;
    }
    ~RootProperties()
    {
        for (const char *name : {"_NET_WORKAREA", "_NET_CURRENT_DESKTOP"})
            xcb_delete_property(m_c, m_root, atom(name));
        xcb_aux_sync();
        xcb_disconnect(m_c);
    }
    bool connected() const { return m_root != 0; }
    void set(const char *name, const std::vector<std::uint32_t> &values)
    {
        xcb_change_property(m_c, XCB_PROP_MODE_REPLACE, m_root, atom(name), XCB_ATOM_CARDINAL, 32,
                            std::uint32_t(values.size()), values.data());
        xcb_aux_sync();
    }

private:
    xcb_atom_t atom(const char *name)
    {
        const std::string n(name);
        xcb_intern_atom_reply_t *r =
            xcb_intern_atom_reply(m_c, xcb_intern_atom(m_c, 0, std::uint16_t(n.size()), n.c_str()), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }
    // Every request answered, so that the program under test sees the properties.
    void xcb_aux_sync() { std::free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    xcb_connection_t *m_c;
    xcb_window_t m_root = 0;
};

class StartScreenWorkAreaTest : public testing::TestWithParam<Announced> {};

TEST_P(StartScreenWorkAreaTest, IsTheScreenLessWhatTheDesktopAnnounces)
{
    const Announced &a = GetParam();
    RootProperties root;
    ASSERT_TRUE(root.connected()) << "no X display: run under tests/run-under-xvfb.sh";
    if (a.workArea)
        root.set("_NET_WORKAREA", *a.workArea);
    if (a.currentDesktop)
        root.set("_NET_CURRENT_DESKTOP", {*a.currentDesktop});
    const std::optional<widgets::Size> area = widgets::qt::StartScreenWorkArea();
    ASSERT_TRUE(area.has_value());
    EXPECT_EQ(area->width, a.width);
    EXPECT_EQ(area->height, a.height);
    // The program's one connection before Qt starts answers the same, and again when asked
    // again (nothing of the first answer is left pending on it).
    const widgets::qt::StartDisplay display;
    ASSERT_TRUE(display.connected());
    for (int ask = 0; ask < 2; ++ask) {
        const std::optional<widgets::Size> again = display.workArea();
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(again->width, a.width);
        EXPECT_EQ(again->height, a.height);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, StartScreenWorkAreaTest,
    testing::Values(Announced{"nothing announced: the whole screen", std::nullopt, std::nullopt, 1024, 768},
                    Announced{"a panel along the bottom", std::vector<std::uint32_t>{0, 0, 1024, 728}, std::nullopt,
                              1024, 728},
                    Announced{"a panel on the left", std::vector<std::uint32_t>{48, 0, 976, 768}, 0u, 976, 768},
                    Announced{"the second of two desktops is current",
                              std::vector<std::uint32_t>{0, 0, 1024, 728, 0, 32, 1024, 700}, 1u, 1024, 700},
                    Announced{"a current desktop with no area announced: the whole screen",
                              std::vector<std::uint32_t>{0, 0, 1024, 728}, 3u, 1024, 768},
                    Announced{"an area wider than the screen is cut to it",
                              std::vector<std::uint32_t>{0, 0, 2048, 740}, 0u, 1024, 740}),
    [](const testing::TestParamInfo<Announced> &info) {
        std::string name;
        for (const char *p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p)))
                name += *p;
        return name;
    });

TEST(StartScreenWorkArea, NoneWhereQtStartsOnAnotherPlatform)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    EXPECT_FALSE(widgets::qt::StartScreenWorkArea().has_value());
    EXPECT_FALSE(widgets::qt::StartDisplay().connected());
    unsetenv("QT_QPA_PLATFORM");
}

} // namespace
