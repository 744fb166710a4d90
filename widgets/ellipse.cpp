#include "widgets/ellipse.h"

#include <algorithm>
#include <cstdint>

namespace widgets {

namespace {

// The integer midpoint ellipse over one quadrant: for every row offset dy from the centre
// (0 .. ry), the outermost and innermost column offsets the ring takes in that row.
struct Row {
    int dy = 0, inner = 0, outer = 0;
};

std::vector<Row> quadrant(int rx, int ry)
{
    std::vector<Row> rows(static_cast<std::size_t>(ry) + 1);
    for (int dy = 0; dy <= ry; ++dy)
        rows[static_cast<std::size_t>(dy)] = Row{dy, -1, -1};
    const auto plot = [&rows](int x, int y) {
        Row &row = rows[static_cast<std::size_t>(y)];
        if (row.inner < 0 || x < row.inner)
            row.inner = x;
        row.outer = std::max(row.outer, x);
    };
    const std::int64_t a2 = std::int64_t(rx) * rx, b2 = std::int64_t(ry) * ry;
    // The ellipse's equation at a point given in half pixels (2x, 2y), times four: its sign
    // says on which side of the curve a midpoint between two candidate pixels lies.
    const auto f = [a2, b2](std::int64_t x2, std::int64_t y2) {
        return b2 * x2 * x2 + a2 * y2 * y2 - 4 * a2 * b2;
    };
    int x = 0, y = ry;
    // Where the curve is flatter than 45 degrees, step along x and choose y.
    while (x <= rx && b2 * x <= a2 * y) {
        plot(x, y);
        if (f(2 * x + 2, 2 * y - 1) > 0)
            --y;
        ++x;
        if (y < 0)
            break;
    }
    // Steeper: step along y and choose x.
    while (y >= 0) {
        plot(x, y);
        if (x < rx && f(2 * x + 1, 2 * y - 2) < 0)
            ++x;
        --y;
    }
    return rows;
}

} // namespace

EllipseSpans ellipseSpans(const Rect &r)
{
    EllipseSpans out;
    if (r.width < 0 || r.height < 0)
        return out;
    // An even width has a middle column; an odd one a middle pair, each half drawn from its
    // own column of the pair (likewise for the rows).
    const int rx = r.width / 2, ry = r.height / 2;
    const int left = r.x + rx, right = r.x + r.width - rx;
    const int top = r.y + ry, bottom = r.y + r.height - ry;
    const std::vector<Row> rows = quadrant(rx, ry);
    const auto addRow = [&](int y, const Row &row) {
        if (row.inner < 0)
            return;
        if (row.inner == 0 || left - row.inner + 1 >= right + row.inner) {
            out.outline.push_back({y, left - row.outer, right + row.outer});
            return;
        }
        out.outline.push_back({y, left - row.outer, left - row.inner});
        out.outline.push_back({y, right + row.inner, right + row.outer});
        out.inside.push_back({y, left - row.inner + 1, right + row.inner - 1});
    };
    for (int dy = ry; dy >= 0; --dy)
        addRow(top - dy, rows[static_cast<std::size_t>(dy)]);
    for (int dy = (bottom == top ? 1 : 0); dy <= ry; ++dy)
        addRow(bottom + dy, rows[static_cast<std::size_t>(dy)]);
    return out;
}

} // namespace widgets
