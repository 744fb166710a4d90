#pragma once
// The layer's own small value types: what the lesson hands to its controls (colours, fonts,
// pixel geometry), so that no toolkit shows through the interface.

#include <algorithm>
#include <cstdint>
#include <string>

namespace widgets {

// A colour as #RRGGBB.
struct Color {
    std::uint8_t r = 0, g = 0, b = 0;

    static constexpr Color rgb(std::uint32_t value)
    {
        return {static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                static_cast<std::uint8_t>(value)};
    }
    constexpr std::uint32_t value() const { return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b; }
    friend constexpr bool operator==(Color, Color) = default;
};

// A font as the layout names it: a face, a size in points, regular or bold. It is drawn at
// points x 96 / 72 pixels on every screen: the layout is made in pixels.
struct Font {
    std::string face;
    double points = 12;
    bool bold = false;

    int pixelSize() const;
    friend bool operator==(const Font &, const Font &) = default;
};

// Horizontal placement of a caption or a text inside its box.
enum class Align { Left, Center, Right };

struct Point {
    int x = 0, y = 0;
    friend constexpr bool operator==(Point, Point) = default;
};

// A position that need not be a whole pixel (a mouse position in a container's pixels).
struct PointF {
    double x = 0, y = 0;
};

struct Size {
    int width = 0, height = 0;
    friend constexpr bool operator==(Size, Size) = default;
};

// Whole pixels: x, y the top-left pixel; a rect of width w covers x .. x + w - 1.
struct Rect {
    int x = 0, y = 0, width = 0, height = 0;

    // The smallest rect that holds both pixels, whichever corner each is.
    static constexpr Rect spanning(Point a, Point b)
    {
        const int left = std::min(a.x, b.x), top = std::min(a.y, b.y);
        return {left, top, std::max(a.x, b.x) - left + 1, std::max(a.y, b.y) - top + 1};
    }
    constexpr int left() const { return x; }
    constexpr int top() const { return y; }
    constexpr int right() const { return x + width - 1; }
    constexpr int bottom() const { return y + height - 1; }
    constexpr bool isEmpty() const { return width <= 0 || height <= 0; }
    constexpr Rect adjusted(int dx1, int dy1, int dx2, int dy2) const
    {
        return {x + dx1, y + dy1, width - dx1 + dx2, height - dy1 + dy2};
    }
    constexpr Rect intersected(const Rect &o) const
    {
        if (isEmpty() || o.isEmpty())
            return {};
        const int l = std::max(x, o.x), t = std::max(y, o.y);
        const int r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (l > r || t > b)
            return {};
        return {l, t, r - l + 1, b - t + 1};
    }
    constexpr bool intersects(const Rect &o) const { return !intersected(o).isEmpty(); }
    // Whether a position lies on one of the rect's pixels.
    constexpr bool contains(PointF p) const
    {
        return !isEmpty() && p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    friend constexpr bool operator==(const Rect &, const Rect &) = default;
};

// A box in single-precision pixels, as a control keeps it; both edges belong to it, and a
// box of no width or no height holds nothing.
struct RectF {
    double x = 0, y = 0, width = 0, height = 0;

    constexpr bool contains(PointF p) const
    {
        const double l = std::min(x, x + width), r = std::max(x, x + width);
        const double t = std::min(y, y + height), b = std::max(y, y + height);
        return l != r && t != b && p.x >= l && p.x <= r && p.y >= t && p.y <= b;
    }
};

} // namespace widgets
