#include "widgets/qt/texts.h"

#include "widgets/qt/convert.h"
#include "widgets/qt/fonts.h"

#include <QFontMetrics>
#include <QGlyphRun>
#include <QPainter>
#include <QRawFont>

#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>

namespace widgets::qt {

namespace {

// The window has a few dozen captions; a label whose caption changes at every step (none
// does today) must not grow these without end.
constexpr std::size_t kept = 512;

template <class Map>
void bound(Map &map)
{
    if (map.size() >= kept)
        map.clear();
}

// Keyed by the font itself: QFont orders by its description, far cheaper than its key text.
using LayoutKey = std::pair<QFont, QString>;

std::map<LayoutKey, std::unique_ptr<CaptionLayout>> &layouts()
{
    static std::map<LayoutKey, std::unique_ptr<CaptionLayout>> store;
    return store;
}

} // namespace

CaptionLayout::CaptionLayout(const QFont &font, const QString &text)
    : m_layout(text, font), m_empty(text.isEmpty())
{
    const QFontMetrics metrics(font);
    m_size.height = metrics.height();
    if (m_empty)
        return;
    // As the toolkit lays out a single line for drawing: left to right, aligned left within
    // the line (the box places it), and a line wide enough never to wrap.
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    m_layout.setTextOption(option);
    m_layout.setCacheEnabled(true);
    m_layout.beginLayout();
    QTextLine line = m_layout.createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    m_layout.endLayout();
    m_size.width = static_cast<int>(std::lround(line.horizontalAdvance()));

    // Where the glyphs reach, from the same shaped glyphs: each glyph's box at its place.
    QRectF reach;
    for (const QGlyphRun &run : line.glyphRuns()) {
        const QRawFont raw = run.rawFont();
        const QList<quint32> glyphs = run.glyphIndexes();
        const QList<QPointF> places = run.positions();
        for (qsizetype i = 0; i < glyphs.size() && i < places.size(); ++i) {
            const QRectF box = raw.boundingRect(glyphs[i]).translated(places[i]);
            if (!box.isEmpty())
                reach = reach.isEmpty() ? box : reach.united(box);
        }
    }
    if (!reach.isEmpty())
        m_ink = fromQRect(reach.toAlignedRect().adjusted(-1, -1, 1, 1));
}

void CaptionLayout::draw(QPainter &painter, const QRect &box, Qt::Alignment align) const
{
    if (m_empty)
        return;
    const QTextLine line = m_layout.lineAt(0);
    const QRectF r(box);
    const qreal width = line.naturalTextWidth(), height = line.height();
    qreal yoff = 0, xoff = 0;
    if (align & Qt::AlignBottom)
        yoff = r.height() - height;
    else if (align & Qt::AlignVCenter)
        yoff = (r.height() - height) / 2;
    if (align & Qt::AlignRight)
        xoff = r.width() - width;
    else if (align & Qt::AlignHCenter)
        xoff = (r.width() - width) / 2;
    // Where the line does not fit the box, the box cuts it off.
    const bool clip = !r.contains(QRectF(r.x() + xoff, r.y() + yoff, width, height));
    if (clip) {
        painter.save();
        painter.setClipRect(r, Qt::IntersectClip);
    }
    const qreal advance = line.horizontalAdvance();
    xoff = (align & Qt::AlignRight)     ? r.width() - advance
           : (align & Qt::AlignHCenter) ? (r.width() - advance) / 2
                                        : 0;
    line.draw(&painter, QPointF(r.x() + xoff, r.y() + yoff));
    if (clip)
        painter.restore();
}

const CaptionLayout &captionLayout(const QFont &font, const QString &text)
{
    auto &store = layouts();
    LayoutKey key{font, text};
    if (auto it = store.find(key); it != store.end())
        return *it->second;
    bound(store);
    auto layout = std::make_unique<CaptionLayout>(font, text);
    return *store.emplace(std::move(key), std::move(layout)).first->second;
}

const CaptionLayout &captionLayout(const Font &font, std::string_view utf8)
{
    return captionLayout(toQFont(font), toQString(utf8));
}

std::size_t keptCaptionLayouts()
{
    return layouts().size();
}

Size textSize(const Font &font, std::string_view utf8)
{
    return captionLayout(font, utf8).size();
}

Rect textInk(const Font &font, std::string_view utf8)
{
    return captionLayout(font, utf8).ink();
}

const QImage *textPicture(const Font &font, std::string_view utf8, Color colour, Color back, Size size,
                          Align align)
{
    using FontKey = std::tuple<std::string, double, bool>;
    using Key = std::tuple<FontKey, std::string, std::uint32_t, std::uint32_t, int, int, int>;
    // A null image: the text does not fit its box, or has been painted once only (in `wanted`).
    static std::map<Key, QImage> pictures;
    static std::set<Key> wanted;
    Key key{FontKey{font.face, font.points, font.bold},
            std::string(utf8),
            colour.value(),
            back.value(),
            size.width,
            size.height,
            int(align)};
    if (auto it = pictures.find(key); it != pictures.end()) {
        if (!it->second.isNull())
            return &it->second;
        if (!wanted.erase(key))
            return nullptr;
    } else {
        // The first paint of a caption draws it in place, as making the picture would cost
        // as much again before the window's first picture; the picture is made when the
        // caption is painted a second time.
        bound(pictures);
        bound(wanted);
        pictures.emplace(key, QImage());
        wanted.insert(std::move(key));
        return nullptr;
    }
    const CaptionLayout &layout = captionLayout(font, utf8);
    const int advance = layout.size().width;
    const int x = align == Align::Left    ? 0
                  : align == Align::Right ? size.width - advance
                                          : (size.width - advance) / 2;
    const Rect ink = layout.ink();
    if (Rect{0, 0, size.width, size.height}.intersected({ink.x + x, ink.y, ink.width, ink.height}) !=
        Rect{ink.x + x, ink.y, ink.width, ink.height})
        return nullptr;
    QImage picture(size.width, size.height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(toQColor(back));
    QPainter p(&picture);
    p.setPen(toQColor(colour));
    layout.draw(p, QRect(0, 0, size.width, size.height), toQt(align) | Qt::AlignTop);
    p.end();
    QImage &keptPicture = pictures[key];
    keptPicture = std::move(picture);
    return &keptPicture;
}

} // namespace widgets::qt
