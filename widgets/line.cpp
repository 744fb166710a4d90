#include "widgets/line.h"

#include "widgets/painter.h"

#include <algorithm>
#include <cmath>

namespace widgets {

Line::Line(Container &container) : LightControl(container) {}

void Line::set(float &field, float v)
{
    if (field == v)
        return;
    field = v;
    lookChanged();
}

void Line::setEnds(float x1, float y1, float x2, float y2)
{
    m_x1 = x1;
    m_y1 = y1;
    m_x2 = x2;
    m_y2 = y2;
    lookChanged();
}

void Line::setBorderWidth(std::int16_t width)
{
    if (width < 1)
        width = 1;
    if (width == m_width)
        return;
    m_width = width;
    lookChanged();
}

void Line::setColor(Color colour)
{
    m_colour = colour;
    lookChanged();
}

void Line::setDashed(bool dashed)
{
    m_dashed = dashed;
    lookChanged();
}

void Line::copyFrom(const Line &other)
{
    m_x1 = other.m_x1;
    m_y1 = other.m_y1;
    m_x2 = other.m_x2;
    m_y2 = other.m_y2;
    m_width = other.m_width;
    m_colour = other.m_colour;
    m_dashed = other.m_dashed;
    lookChanged();
}

static int px(float v)
{
    // Nearest whole pixel; far-off values are held at a size the painter can take.
    const double c = std::clamp(static_cast<double>(v), -1.0e6, 1.0e6);
    return static_cast<int>(std::lround(c));
}

void Line::lookChanged()
{
    m_lookKnown = false;
    changed();
}

Rect Line::bounds() const
{
    const Look &now = look();
    const int pad = now.width / 2 + 2;
    return Rect::spanning(now.a, now.b).adjusted(-pad, -pad, pad, pad);
}

const Line::Look &Line::look() const
{
    // Asked for by every piece of every repaint the line may cross; rounded once per change.
    if (!m_lookKnown) {
        m_look = Look{{px(m_x1), px(m_y1)}, {px(m_x2), px(m_y2)}, m_width, m_colour, m_dashed};
        m_lookKnown = true;
    }
    return m_look;
}

Rect Line::Look::straightRect() const
{
    // As paintStraight fills it: a width-1 line has no ends beyond its end pixels.
    const int before = width / 2, after = width - 1 - width / 2;
    const int endBefore = width > 1 ? before : 0, endAfter = width > 1 ? after : 0;
    if (a.y == b.y)
        return Rect::spanning({std::min(a.x, b.x) - endBefore, a.y - before},
                              {std::max(a.x, b.x) + endAfter, a.y + after});
    return Rect::spanning({a.x - before, std::min(a.y, b.y) - endBefore},
                          {a.x + after, std::max(a.y, b.y) + endAfter});
}

namespace {

// A slanted line seen along its longer axis ("major") and across it ("minor").
struct Slant {
    bool xMajor;
    int from, to;  // major extent of the end pixels
    double m0, n0; // one end pixel, major and minor
    double slope;  // minor per major
    int majorPad;  // how far a round end reaches beyond the end pixels
    int minorPad;  // how far the band reaches across the centre line, with a pixel to spare

    Slant(Point a, Point b, int width)
    {
        const int dx = b.x - a.x, dy = b.y - a.y;
        xMajor = std::abs(dx) >= std::abs(dy);
        const int ma = xMajor ? a.x : a.y, mb = xMajor ? b.x : b.y;
        const int na = xMajor ? a.y : a.x, nb = xMajor ? b.y : b.x;
        from = std::min(ma, mb);
        to = std::max(ma, mb);
        m0 = ma;
        n0 = na;
        slope = double(nb - na) / double(mb - ma);
        majorPad = width / 2 + 2;
        // Measured along the shorter axis the band is wider than across the line, the more
        // the steeper; a pixel more for where the painter rounds.
        minorPad = static_cast<int>(std::ceil(width / 2.0 * std::sqrt(1 + slope * slope))) + 1;
    }
    double minorAt(double m) const { return n0 + (std::clamp(m, double(from), double(to)) - m0) * slope; }
    // Major range lo..hi (inclusive) with the minor range that holds every pixel there.
    Rect piece(int lo, int hi) const
    {
        const double n1 = minorAt(lo), n2 = minorAt(hi);
        const int nlo = static_cast<int>(std::floor(std::min(n1, n2))) - minorPad;
        const int nhi = static_cast<int>(std::ceil(std::max(n1, n2))) + minorPad;
        return xMajor ? Rect::spanning({lo, nlo}, {hi, nhi}) : Rect::spanning({nlo, lo}, {nhi, hi});
    }
};

// Pieces of a band this long along the longer axis: short enough that a slanted band wastes
// little, long enough that a long line needs few. Every piece is a rectangle of the repaint,
// and the toolkit clips each drawing operation against all of them, so fewer pieces with a
// few more pixels cost less than many thin ones.
constexpr int bandPiece = 32;

} // namespace

// The first pixel of the piece that holds `m`: pieces lie on one grid, so that the pieces of
// a line before and after a small move pair up.
static int pieceStart(int m)
{
    return m >= 0 ? m / bandPiece * bandPiece : -((-m + bandPiece - 1) / bandPiece) * bandPiece;
}

void Line::Look::band(std::vector<Rect> &out) const
{
    const Slant s(a, b, width);
    const int lo = s.from - s.majorPad, hi = s.to + s.majorPad;
    for (int m = pieceStart(lo); m <= hi; m += bandPiece)
        out.push_back(s.piece(std::max(lo, m), std::min(hi, m + bandPiece - 1)));
}

bool Line::Look::sameAxis(const Look &other) const
{
    return Slant(a, b, width).xMajor == Slant(other.a, other.b, other.width).xMajor;
}

bool Line::Look::bandTouches(const Rect &r) const
{
    if (r.isEmpty())
        return false;
    const Slant s(a, b, width);
    const int lo = std::max(s.from - s.majorPad, s.xMajor ? r.left() : r.top());
    const int hi = std::min(s.to + s.majorPad, s.xMajor ? r.right() : r.bottom());
    return lo <= hi && s.piece(lo, hi).intersects(r);
}

void Line::covered(std::vector<Rect> &out) const
{
    const Look &now = look();
    if (now.straight())
        out.push_back(now.straightRect());
    else
        now.band(out);
}

bool Line::touches(const Rect &r) const
{
    const Look &now = look();
    return now.straight() ? now.straightRect().intersects(r) : now.bandTouches(r);
}

void Line::changesSinceShown(std::vector<Rect> &out, bool shownVisible, bool nowVisible)
{
    const Look was = m_shown, now = look();
    m_shown = now;
    if (shownVisible == nowVisible && (!nowVisible || was == now))
        return;
    // A solid straight line that only grows or shrinks along itself (a guide following its
    // walker, a cursor) changes just the pixels at its ends.
    if (shownVisible && nowVisible && was.straight() && now.straight() && !was.dashed && !now.dashed &&
        was.width == now.width && was.colour == now.colour) {
        const Rect o = was.straightRect(), n = now.straightRect();
        // Both are filled rectangles of one colour: what changed is what lies in one only.
        const bool sameRows = o.y == n.y && o.height == n.height;
        const bool sameColumns = o.x == n.x && o.width == n.width;
        if (sameRows || sameColumns) {
            const int o0 = sameRows ? o.left() : o.top(), o1 = sameRows ? o.right() : o.bottom();
            const int n0 = sameRows ? n.left() : n.top(), n1 = sameRows ? n.right() : n.bottom();
            auto span = [&](int lo, int hi) {
                out.push_back(sameRows ? Rect{lo, o.y, hi - lo + 1, o.height}
                                       : Rect{o.x, lo, o.width, hi - lo + 1});
            };
            if (std::max(o0, n0) <= std::min(o1, n1) + 1) {
                if (o0 != n0)
                    span(std::min(o0, n0), std::max(o0, n0) - 1);
                if (o1 != n1)
                    span(std::min(o1, n1) + 1, std::max(o1, n1));
                return;
            }
        }
    }
    if (shownVisible && nowVisible && !was.straight() && !now.straight() && was.sameAxis(now)) {
        // A slanted line moved a little (a trace one step on): its old and new pieces of one
        // stretch overlap almost wholly, and one rect holds both.
        std::vector<Rect> o, n;
        was.band(o);
        now.band(n);
        const bool xMajor = Slant(now.a, now.b, now.width).xMajor;
        auto start = [xMajor](const Rect &r) { return pieceStart(xMajor ? r.x : r.y); };
        std::size_t i = 0, j = 0;
        while (i < o.size() || j < n.size()) {
            if (j == n.size() || (i < o.size() && start(o[i]) < start(n[j]))) {
                out.push_back(o[i++]);
            } else if (i == o.size() || start(n[j]) < start(o[i])) {
                out.push_back(n[j++]);
            } else {
                const Rect &p = o[i++], &q = n[j++];
                if (p.intersects(q)) {
                    const Rect both =
                        Rect::spanning({std::min(p.left(), q.left()), std::min(p.top(), q.top())},
                                       {std::max(p.right(), q.right()), std::max(p.bottom(), q.bottom())});
                    out.push_back(both);
                } else {
                    out.push_back(p);
                    out.push_back(q);
                }
            }
        }
        return;
    }
    auto area = [&out](const Look &l) {
        if (l.straight())
            out.push_back(l.straightRect());
        else
            l.band(out);
    };
    if (shownVisible)
        area(was);
    if (nowVisible)
        area(now);
}

void Line::paint(Painter &painter) const
{
    const Point a = look().a, b = look().b;
    if (a.x == b.x || a.y == b.y) {
        paintStraight(painter, a, b);
        return;
    }
    painter.line(a, b, m_width, m_colour, m_width > 1, m_dashed && m_width == 1);
}

void Line::paintStraight(Painter &painter, Point a, Point b) const
{
    // Axis-aligned lines (the grid, the axes, the guides, the cursor, the lanes) are filled
    // as rectangles: the same pixels as a pen of that width with square ends, at a fraction
    // of a stroke's cost, and only the dashes inside the repainted part.
    const int w = m_width, before = w / 2, after = w - 1 - w / 2;
    const bool horizontal = a.y == b.y;
    const int from = horizontal ? std::min(a.x, b.x) : std::min(a.y, b.y);
    const int to = horizontal ? std::max(a.x, b.x) : std::max(a.y, b.y);
    const int across = horizontal ? a.y : a.x;
    const int endBefore = w > 1 ? before : 0, endAfter = w > 1 ? after : 0;
    auto span = [&](int s, int e) {
        return horizontal ? Rect::spanning({s, across - before}, {e, across + after})
                          : Rect::spanning({across - before, s}, {across + after, e});
    };
    const Rect clip = painter.clip();
    if (!(m_dashed && w == 1)) {
        const Rect whole =
            w == 1 && from == to ? Rect{a.x, a.y, 1, 1} : span(from - endBefore, to + endAfter);
        painter.fillRect(whole.intersected(clip), m_colour);
        return;
    }
    // Dashes of 4 pixels with gaps of 2, counted from the first end point.
    constexpr int dash = 4, gap = 2, period = dash + gap;
    const int visibleFrom = std::max(from, horizontal ? clip.left() : clip.top());
    const int visibleTo = std::min(to, horizontal ? clip.right() : clip.bottom());
    const int origin = horizontal ? a.x : a.y;
    const int step = (horizontal ? b.x - a.x : b.y - a.y) >= 0 ? 1 : -1;
    for (int p = visibleFrom; p <= visibleTo; ++p) {
        const int phase = ((p - origin) * step % period + period) % period;
        if (phase >= dash)
            continue;
        int q = p;
        while (q + 1 <= visibleTo && ((q + 1 - origin) * step % period + period) % period < dash)
            ++q;
        painter.fillRect(span(p, q), m_colour);
        p = q;
    }
}

} // namespace widgets
