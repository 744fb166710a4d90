#include "screen/graphframe.h"
#include "app/form1.h"

#include <string>

namespace lesson {

// The graph's origin lies at gamen (80, 375): 10 px a minute to the right, 41 px per 300 m
// up toward the park and down toward the plaza.
void DrawGraphFrame(Form1 &f)
{
    // Time axis, starting one pixel left of the distance axis.
    f.Line7[0].setX1(79);
    f.Line7[0].setY1(375);
    f.Line7[0].setX2(430);
    f.Line7[0].setY2(375);
    // Horizontal grid from -2100 m to 2700 m; each line takes its x ends from the axis.
    for (f.gridIdx = -7; *f.gridIdx <= 9; f.gridIdx = static_cast<std::int16_t>(*f.gridIdx + 1)) {
        Line &grid = f.Line7.load(static_cast<std::int16_t>(*f.gridIdx + 8));
        grid.setY1(static_cast<float>(375 - 41 * *f.gridIdx));
        grid.setY2(static_cast<float>(375 - 41 * *f.gridIdx));
        grid.setVisible(true);
    }
    f.Line7[0].setBorderWidth(4);

    // Distance axis, from the bottom grid line up to the top one.
    f.Line8[0].setX1(80);
    f.Line8[0].setY1(662);
    f.Line8[0].setX2(80);
    f.Line8[0].setY2(6);
    // Vertical grid every five minutes.
    for (f.gridIdx = 1; *f.gridIdx <= 7; f.gridIdx = static_cast<std::int16_t>(*f.gridIdx + 1)) {
        Line &grid = f.Line8.load(*f.gridIdx);
        grid.setX1(static_cast<float>(80 + 50 * *f.gridIdx));
        grid.setX2(static_cast<float>(80 + 50 * *f.gridIdx));
        grid.setVisible(true);
    }
    f.Line8[0].setBorderWidth(4);

    // Time labels stand 15 px left of their grid line, just under the axis.
    const struct {
        float left;
        const char *caption;
    } times[] = {{165, "10"}, {265, "20"}, {365, "30"}};
    for (std::int16_t i = 0; i < 3; ++i) {
        f.Label13[i].setLeft(times[i].left);
        f.Label13[i].setTop(380);
        f.Label13[i].setCaption(times[i].caption);
    }
    f.Label14.setLeft(410);
    f.Label14.setTop(380);
    f.Label14.setCaption("(分)");
    f.Label15.setLeft(50);
    f.Label15.setTop(362);
    f.Label15.setCaption("０");

    // Distance labels on every second grid line, 13 px above it. The first of each group has
    // one digit fewer and stands 14 px further right.
    auto shift = [](bool first) { return first ? -1 : 0; }; // a true comparison counts as -1
    for (f.gridIdx = 1; *f.gridIdx <= 4; f.gridIdx = static_cast<std::int16_t>(*f.gridIdx + 1)) {
        Label &l = f.Label16[static_cast<std::int16_t>(*f.gridIdx - 1)];
        l.setLeft(static_cast<float>(10 - 14 * shift(*f.gridIdx < 2)));
        l.setTop(static_cast<float>(362 - 82 * *f.gridIdx));
        l.setCaption(" " + std::to_string(600 * *f.gridIdx)); // positive numbers lead with a blank
    }
    for (f.gridIdx = 1; *f.gridIdx <= 3; f.gridIdx = static_cast<std::int16_t>(*f.gridIdx + 1)) {
        Label &l = f.Label16[static_cast<std::int16_t>(*f.gridIdx + 3)];
        l.setLeft(static_cast<float>(4 - 14 * shift(*f.gridIdx < 2)));
        l.setTop(static_cast<float>(362 + 82 * *f.gridIdx));
        l.setCaption(std::to_string(-600 * *f.gridIdx));
    }
    f.Label17.setLeft(30);
    f.Label17.setTop(5);
    f.Label17.setCaption("(m)");
}

} // namespace lesson
