#include "widgets/qt/texts.h"

#include "widgets/qt/convert.h"
#include "widgets/qt/fonts.h"

#include <QFontMetrics>
#include <QPainter>

#include <map>
#include <string>
#include <tuple>

namespace widgets::qt {

namespace {

using FontKey = std::tuple<std::string, double, bool>;

FontKey keyOf(const Font &font)
{
    return {font.face, font.points, font.bold};
}

// The window has a few dozen captions; a label whose caption changes at every step (none
// does today) must not grow these without end.
constexpr std::size_t kept = 512;

template <class Map>
void bound(Map &map)
{
    if (map.size() >= kept)
        map.clear();
}

} // namespace

Size textSize(const Font &font, std::string_view utf8)
{
    static std::map<std::tuple<FontKey, std::string>, Size> sizes;
    auto key = std::make_tuple(keyOf(font), std::string(utf8));
    if (auto it = sizes.find(key); it != sizes.end())
        return it->second;
    bound(sizes);
    const QFontMetrics metrics(toQFont(font));
    const Size size{metrics.horizontalAdvance(toQString(utf8)), metrics.height()};
    return sizes.emplace(std::move(key), size).first->second;
}

Rect textInk(const Font &font, std::string_view utf8)
{
    static std::map<std::tuple<FontKey, std::string>, Rect> inks;
    auto key = std::make_tuple(keyOf(font), std::string(utf8));
    if (auto it = inks.find(key); it != inks.end())
        return it->second;
    bound(inks);
    const QFontMetrics metrics(toQFont(font));
    const QRect ink =
        metrics.boundingRect(toQString(utf8)).translated(0, metrics.ascent()).adjusted(-1, -1, 1, 1);
    return inks.emplace(std::move(key), fromQRect(ink)).first->second;
}

const QImage *textPicture(const Font &font, std::string_view utf8, Color colour, Color back, Size size,
                          Align align)
{
    using Key = std::tuple<FontKey, std::string, std::uint32_t, std::uint32_t, int, int, int>;
    static std::map<Key, QImage> pictures; // a null image: the text does not fit its box
    Key key{keyOf(font), std::string(utf8), colour.value(), back.value(),
            size.width,  size.height,       int(align)};
    if (auto it = pictures.find(key); it != pictures.end())
        return it->second.isNull() ? nullptr : &it->second;
    bound(pictures);
    const QString text = toQString(utf8);
    const QFont qfont = toQFont(font);
    const int advance = textSize(font, utf8).width;
    const int x = align == Align::Left    ? 0
                  : align == Align::Right ? size.width - advance
                                          : (size.width - advance) / 2;
    const Rect ink = textInk(font, utf8);
    if (Rect{0, 0, size.width, size.height}.intersected({ink.x + x, ink.y, ink.width, ink.height}) !=
        Rect{ink.x + x, ink.y, ink.width, ink.height}) {
        pictures.emplace(std::move(key), QImage());
        return nullptr;
    }
    QImage picture(size.width, size.height, QImage::Format_ARGB32_Premultiplied);
    picture.fill(toQColor(back));
    QPainter p(&picture);
    p.setFont(qfont);
    p.setPen(toQColor(colour));
    p.drawText(QRect(0, 0, size.width, size.height),
               static_cast<int>(toQt(align) | Qt::AlignTop | Qt::TextSingleLine), text);
    p.end();
    return &pictures.emplace(std::move(key), std::move(picture)).first->second;
}

} // namespace widgets::qt
