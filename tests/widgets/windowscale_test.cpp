// The scale the window opens at, from the screen's work area: a table of the screens a school
// meets, from a netbook to a wall display, and of what a teacher may type after --scale.

#include "widgets/windowscale.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using widgets::Size;

constexpr Size lesson{1024, 687};

struct ScreenCase {
    const char *screen;
    Size workArea;
    double scale;
};

class StartScaleTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(StartScaleTest, OpensAtTheScaleForTheRoom)
{
    const ScreenCase &c = GetParam();
    EXPECT_EQ(widgets::StartScale(c.workArea, lesson), c.scale) << c.screen;
    // Whatever was chosen fits the work area, unless nothing from the smallest step up does.
    const Size shown = widgets::ScaledSize(lesson, c.scale);
    if (c.scale > widgets::smallestScale) {
        EXPECT_LE(shown.width, c.workArea.width) << c.screen;
        EXPECT_LE(shown.height, c.workArea.height) << c.screen;
    }
}

const ScreenCase screens[] = {
    // Too small for the design: the largest step below 1 that fits, so "終了" and "次" stay on it.
    {"800 x 600 projector", {800, 600}, 0.75},
    {"800 x 600 with a panel", {800, 570}, 0.75},
    {"640 x 480", {640, 480}, 0.5},
    {"1024 x 600 netbook", {1024, 600}, 0.75},
    {"1024 x 600 netbook with a panel", {1024, 576}, 0.75},
    {"one pixel short in width", {1023, 768}, 0.75},
    {"one pixel short in height", {1280, 686}, 0.75},
    {"smaller than the smallest step", {320, 240}, 0.5},
    {"nothing at all", {0, 0}, 0.5},
    // Room for the design but not for 1.25 of it: the design's own size.
    {"the design exactly", {1024, 687}, 1},
    {"1024 x 768", {1024, 768}, 1},
    {"1024 x 768 with a panel", {1024, 740}, 1},
    {"1279 wide", {1279, 1024}, 1},
    {"1366 x 768 laptop", {1366, 768}, 1},
    {"1366 x 768 with a panel", {1366, 740}, 1},
    {"1440 x 858", {1440, 858}, 1},
    // Larger screens: the largest quarter step that fits.
    {"1280 x 1024", {1280, 1024}, 1.25},
    {"1280 x 1024 with a panel", {1280, 990}, 1.25},
    {"1440 x 900", {1440, 900}, 1.25},
    {"1600 x 900", {1600, 900}, 1.25},
    {"1680 x 1050", {1680, 1050}, 1.5},
    {"1920 x 1080 projector", {1920, 1080}, 1.5},
    {"1920 x 1080 with a panel", {1920, 1040}, 1.5},
    {"1920 x 1200: 1.75 would need 1203 rows", {1920, 1200}, 1.5},
    {"2048 x 1536", {2048, 1536}, 2},
    {"2560 x 1440", {2560, 1440}, 2},
    {"3840 x 2160", {3840, 2160}, 3},
    {"exactly four times", {4096, 2748}, 4},
    {"8K: no larger than four times", {7680, 4320}, 4},
    {"very wide, limited by its height", {5120, 1080}, 1.5},
    {"very tall, limited by its width", {1024, 4000}, 1},
};

INSTANTIATE_TEST_SUITE_P(Screens, StartScaleTest, ::testing::ValuesIn(screens));

TEST(LargestFittingScale, CountsWholeStepsWithoutRounding)
{
    // 1.75 x 687 = 1202.25: one pixel row less and it no longer fits.
    EXPECT_EQ(widgets::LargestFittingScale({1792, 1203}, lesson), 1.75);
    EXPECT_EQ(widgets::LargestFittingScale({1792, 1202}, lesson), 1.5);
    EXPECT_EQ(widgets::LargestFittingScale({255, 171}, lesson), 0);
    EXPECT_EQ(widgets::LargestFittingScale({256, 172}, lesson), 0.25);
    EXPECT_EQ(widgets::LargestFittingScale({1920, 1080}, {0, 0}), 0);
}

TEST(ScaledSize, RoundsHalvesUpAsTheWindowIsSized)
{
    EXPECT_EQ(widgets::ScaledSize(lesson, 1), lesson);
    EXPECT_EQ(widgets::ScaledSize(lesson, 0.75), (Size{768, 515}));
    EXPECT_EQ(widgets::ScaledSize(lesson, 1.5), (Size{1536, 1031}));
    EXPECT_EQ(widgets::ScaledSize(lesson, 0.5), (Size{512, 344}));
    EXPECT_EQ(widgets::ScaledSize(lesson, 1.25), (Size{1280, 859}));
    EXPECT_EQ(widgets::ScaledSize(lesson, 2), (Size{2048, 1374}));
}

struct TypedScale {
    const char *text;
    std::optional<double> scale;
};

class ParseScaleTest : public ::testing::TestWithParam<TypedScale> {};

TEST_P(ParseScaleTest, ReadsWhatWasTyped)
{
    EXPECT_EQ(widgets::ParseScale(GetParam().text), GetParam().scale) << '"' << GetParam().text << '"';
}

const TypedScale typed[] = {
    {"1", 1.0},       {"1.5", 1.5},   {"0.5", 0.5},   {"4", 4.0},   {"4.0", 4.0},     {"2.25", 2.25},
    {"1.3", 1.3},     {".75", 0.75},  {"3.", 3.0},    {"0.49", {}}, {"4.01", {}},     {"0", {}},
    {"", {}},         {"-1", {}},     {"+1", {}},     {"1e0", {}},  {"1,5", {}},      {" 1", {}},
    {"1 ", {}},       {"1.5x", {}},   {"nan", {}},    {"inf", {}},  {"1..5", {}},     {".", {}},
    {"0x2", {}},      {"２", {}},     {"99999999999999999999", {}},
};

INSTANTIATE_TEST_SUITE_P(Typed, ParseScaleTest, ::testing::ValuesIn(typed));

} // namespace
