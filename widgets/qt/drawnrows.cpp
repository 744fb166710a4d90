#include "widgets/qt/drawnrows.h"

#include <QImage>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <list>

namespace widgets::qt {

namespace {

// A step shows a few slanted lines (the traces, a guide that crosses the border) and few
// circles (the markers, the eraser): a handful of each is kept, the latest used first.
constexpr std::size_t keptFigures = 8;

template <class Key, class Rows, class Make>
const Rows &keptOrMade(std::list<std::pair<Key, Rows>> &kept, const Key &key, Make make)
{
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it->first == key) {
            kept.splice(kept.begin(), kept, it);
            return kept.front().second;
        }
    if (kept.size() >= keptFigures)
        kept.pop_back();
    kept.emplace_front(key, make());
    return kept.front().second;
}

struct StrokeKey {
    Point a, b;
    int width;
    bool roundEnds;
    friend bool operator==(const StrokeKey &, const StrokeKey &) = default;
};

std::vector<Span> drawnStroke(const StrokeKey &k)
{
    // Room for the widest end around the end pixels, and a pixel more on each side.
    const int reach = k.width / 2 + 2;
    const Rect box = Rect::spanning(k.a, k.b).adjusted(-reach - 1, -reach - 1, reach + 1, reach + 1);
    QImage picture(box.width, box.height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(0);
    {
        QPainter p(&picture);
        QPen pen(Qt::black);
        pen.setWidth(k.width);
        pen.setCapStyle(k.roundEnds ? Qt::RoundCap : Qt::FlatCap);
        p.setPen(pen);
        p.drawLine(QPoint(k.a.x - box.x, k.a.y - box.y), QPoint(k.b.x - box.x, k.b.y - box.y));
    }
    std::vector<Span> rows;
    const int w = box.width;
    for (int y = 0; y < box.height; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        // Where the centre line crosses the row, held to the line's ends: a pixel of the
        // stroke in this row, if it has any, lies within the pen's reach of it (at an end, the
        // round or square corner). So the search costs the row's own pixels, not the width.
        const double cy = box.y + y + 0.5;
        double cx = k.a.x;
        if (k.a.y != k.b.y)
            cx = k.a.x + std::clamp((cy - k.a.y) / double(k.b.y - k.a.y), 0.0, 1.0) * (k.b.x - k.a.x);
        const int guess = std::clamp(int(std::floor(cx)) - box.x, 0, w - 1);
        int hit = -1;
        for (int d = 0; hit < 0 && d <= reach + 1; ++d) {
            if (guess - d >= 0 && row[guess - d])
                hit = guess - d;
            else if (guess + d < w && row[guess + d])
                hit = guess + d;
        }
        if (hit < 0)
            continue;
        int x0 = hit, x1 = hit;
        while (x0 > 0 && row[x0 - 1])
            --x0;
        while (x1 + 1 < w && row[x1 + 1])
            ++x1;
        rows.push_back({box.y + y, box.x + x0, box.x + x1});
    }
    return rows;
}

EllipseSpans drawnEllipse(Size size)
{
    // The figure in two colours on a clear picture, a pixel to spare on each side.
    constexpr QRgb ring = 0xFF0000FF, inside = 0xFFFF0000;
    QImage picture(size.width + 3, size.height + 3, QImage::Format_ARGB32_Premultiplied);
    picture.fill(0);
    {
        QPainter p(&picture);
        p.setPen(QPen(QColor::fromRgba(ring), 1));
        p.setBrush(QColor::fromRgba(inside));
        p.drawEllipse(QRect(1, 1, size.width, size.height));
    }
    EllipseSpans rows;
    for (int y = 0; y < picture.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < picture.width();) {
            const QRgb c = row[x];
            int end = x;
            while (end + 1 < picture.width() && row[end + 1] == c)
                ++end;
            if (c == ring)
                rows.outline.push_back({y - 1, x - 1, end - 1});
            else if (c == inside)
                rows.inside.push_back({y - 1, x - 1, end - 1});
            x = end + 1;
        }
    }
    return rows;
}

} // namespace

const std::vector<Span> *strokeRows(Point a, Point b, int width, bool roundEnds)
{
    static std::list<std::pair<StrokeKey, std::vector<Span>>> kept;
    static std::list<StrokeKey> seen;
    const StrokeKey key{a, b, width, roundEnds};
    for (auto it = kept.begin(); it != kept.end(); ++it)
        if (it->first == key) {
            kept.splice(kept.begin(), kept, it);
            return &kept.front().second;
        }
    // A line seen for the first time may be gone at the next paint (a trace grows by a pixel
    // at every step): its rows are found when it is painted a second time, still the same.
    const auto once = std::find(seen.begin(), seen.end(), key);
    if (once == seen.end()) {
        if (seen.size() >= keptFigures)
            seen.pop_back();
        seen.push_front(key);
        return nullptr;
    }
    seen.erase(once);
    return &keptOrMade(kept, key, [&] { return drawnStroke(key); });
}

EllipseSpans ellipseRows(const Rect &r)
{
    static std::list<std::pair<std::pair<int, int>, EllipseSpans>> kept;
    if (r.width < 0 || r.height < 0)
        return {};
    const EllipseSpans &atOrigin = keptOrMade(kept, std::pair(r.width, r.height), [&] {
        return drawnEllipse({r.width, r.height});
    });
    EllipseSpans moved = atOrigin;
    for (std::vector<Span> *rows : {&moved.outline, &moved.inside})
        for (Span &s : *rows)
            s = {s.y + r.y, s.x0 + r.x, s.x1 + r.x};
    return moved;
}

} // namespace widgets::qt
