// The window icon's pixels, written at build time, are the pixels of its PNG files: the
// desktop shows the first, the browser the second, and both must be the packaged picture.

#include "app/windowicon.h"

#include <QImage>
#include <QTest>

#include <algorithm>
#include <cstdint>

class WindowIconTest : public QObject {
    Q_OBJECT

private slots:
    void pixelsAreThoseOfThePng()
    {
        const auto images = lesson::WindowIconImages();
        QVERIFY(!images.empty());
        int previous = 0;
        for (const widgets::IconImage &image : images) {
            QVERIFY2(image.size > previous, "sizes run smallest first, each once");
            previous = image.size;
            const QImage png =
                QImage::fromData(image.png.data(), int(image.png.size()), "png")
                    .convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QCOMPARE(png.size(), QSize(image.size, image.size));
            QCOMPARE(image.pixels.size(), std::size_t(image.size) * std::size_t(image.size));
            const QImage pixels(reinterpret_cast<const uchar *>(image.pixels.data()), image.size, image.size,
                                image.size * 4, QImage::Format_ARGB32_Premultiplied);
            QCOMPARE(pixels, png);
            // Not a blank square: the picture has both see-through and solid pixels.
            const auto alpha = [&](int a) {
                return std::any_of(image.pixels.begin(), image.pixels.end(),
                                   [a](std::uint32_t p) { return qAlpha(p) == a; });
            };
            QVERIFY(alpha(0));
            QVERIFY(alpha(255));
        }
    }
};

QTEST_MAIN(WindowIconTest)
#include "windowicon_test.moc"
