/*
 * Merges greedily: a new rect widens the newest part it fits cheaply, and parts already listed are
 * not compared again, so they may overlap.
 */
#include "widgets/qt/repaintparts.h"

#include <algorithm>

namespace widgets::qt {

void addRepaintPart(std::vector<QRect> &parts, const QRect &r)
{
    if (r.isEmpty())
        return;
    const auto area = [](const QRect &a) { return static_cast<long long>(a.width()) * a.height(); };
    const int n = static_cast<int>(parts.size());
    // The latest first: the rects of one control come one after another.
    for (int i = n - 1; i >= std::max(0, n - repaintJoinLookBack); --i) {
        QRect &part = parts[static_cast<std::size_t>(i)];
        const QRect both = part.united(r);
        // The overlap counts once. Two 10x10 rects side by side, 2 pixels apart, cover 200 of a
        // 220-pixel union: 20 extra, so they join.
        const long long covered = area(part) + area(r) - area(part & r);
        if (area(both) - covered <= repaintJoinSpare) {
            part = both;
            return;
        }
    }
    parts.push_back(r);
}

} // namespace widgets::qt
