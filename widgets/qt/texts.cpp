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

const QImage &textPicture(const Font &font, std::string_view utf8, Color colour, Color back, Size size,
                          Align align)
{
    using Key = std::tuple<FontKey, std::string, std::uint32_t, std::uint32_t, int, int, int>;
    static std::map<Key, QImage> pictures;
    Key key{keyOf(font), std::string(utf8), colour.value(), back.value(),
            size.width,  size.height,       int(align)};
    if (auto it = pictures.find(key); it != pictures.end())
        return it->second;
    bound(pictures);
    QImage picture(std::max(1, size.width), std::max(1, size.height), QImage::Format_ARGB32_Premultiplied);
    picture.fill(toQColor(back));
    QPainter p(&picture);
    p.setFont(toQFont(font));
    p.setPen(toQColor(colour));
    p.drawText(QRect(0, 0, size.width, size.height),
               static_cast<int>(toQt(align) | Qt::AlignTop | Qt::TextSingleLine), toQString(utf8));
    p.end();
    return pictures.emplace(std::move(key), std::move(picture)).first->second;
}

} // namespace widgets::qt
