/*
 * Converts between rows of 0xRRGGBB numbers and PNG files by way of a QImage.
 */
#include "tests/app/pngfile.h"

#include <QImage>

namespace xprobe {

bool savePng(const std::string &path, int width, int height, const std::vector<std::uint32_t> &rgb)
{
    // The loop reads rgb[y * width + x], so a 3 x 2 picture needs exactly 6 entries.
    if (rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return false;
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, 0xFF000000u | rgb[static_cast<std::size_t>(y) * width + x]);
    return picture.save(QString::fromStdString(path), "PNG");
}

bool loadPng(const std::string &path, int &width, int &height, std::vector<std::uint32_t> &rgb)
{
    // A failed load stays null through the conversion, so the check below catches it before any
    // output changes.
    const QImage picture = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    if (picture.isNull())
        return false;
    width = picture.width();
    height = picture.height();
    // Pixels come back with alpha 0xFF; the mask drops it, 0xFFFF80FF becoming 0xFF80FF.
    rgb.clear();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            rgb.push_back(picture.pixel(x, y) & 0xFFFFFFu);
    return true;
}

} // namespace xprobe
