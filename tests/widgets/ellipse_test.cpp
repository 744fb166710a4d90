// The browser paints circles from widgets/ellipse's rows of pixels, the desktop with QPainter.
// For every circle the lesson shows (the markers, both eraser circles, outlined and filled),
// the rows must cover exactly the pixels that the desktop's painter covers.

#include "widgets/ellipse.h"
#include "widgets/qt/painter.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace {

constexpr QRgb paper = 0xFFFFFF, ring = 0x000000, inside = 0xFF0000;

QImage blank(const widgets::Rect &r)
{
    QImage image(r.x + r.width + 8, r.y + r.height + 8, QImage::Format_RGB32);
    image.fill(paper);
    return image;
}

// What the desktop paints, through the layer's own painter.
QImage desktop(const widgets::Rect &r, bool filled)
{
    QImage image = blank(r);
    QPainter p(&image);
    widgets::qt::QtPainter painter(p, QRegion(image.rect()));
    painter.ellipse(r, widgets::Color::rgb(ring),
                    filled ? std::optional(widgets::Color::rgb(inside)) : std::nullopt);
    return image;
}

QImage fromSpans(const widgets::Rect &r, bool filled)
{
    QImage image = blank(r);
    const auto put = [&image](const std::vector<widgets::Span> &spans, QRgb colour) {
        for (const widgets::Span &s : spans)
            for (int x = s.x0; x <= s.x1; ++x) {
                QVERIFY2(image.valid(x, s.y), "a row reaches outside the picture");
                QVERIFY2(image.pixel(x, s.y) == (0xFF000000 | paper), "rows overlap");
                image.setPixel(x, s.y, colour);
            }
    };
    const widgets::EllipseSpans spans = widgets::ellipseSpans(r);
    if (filled)
        put(spans.inside, inside);
    put(spans.outline, ring);
    return image;
}

QString picture(const QImage &image)
{
    QString s;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = image.pixel(x, y) & 0xFFFFFF;
            s += c == ring ? QLatin1Char('#') : c == inside ? QLatin1Char('o') : QLatin1Char('.');
        }
        s += QLatin1Char('\n');
    }
    return s;
}

} // namespace

class EllipseTest : public QObject {
    Q_OBJECT
private slots:
    void sameAsDesktop_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("filled");
        // Painter::ellipse gets the figure's box less one pixel: a marker's 33-pixel circle
        // is 32, the erasers' 15 and 25 are 14 and 24. A few places, as the erasers move.
        QTest::newRow("marker") << 279 << 368 << 32 << true;
        QTest::newRow("marker, odd place") << 4 << 7 << 32 << true;
        QTest::newRow("thin eraser") << 521 << 401 << 14 << false;
        QTest::newRow("thin eraser, filled") << 3 << 3 << 14 << true;
        QTest::newRow("bold eraser") << 516 << 396 << 24 << false;
        QTest::newRow("bold eraser, filled") << 0 << 1 << 24 << true;
        QTest::newRow("bold eraser at the corner") << 0 << 0 << 24 << false;
        // The other sizes at which the rows are known to agree with the desktop.
        for (int size : {2, 4, 6, 10, 12, 16, 18, 20, 26, 28, 30, 34, 36, 38, 40})
            for (bool filled : {false, true})
                QTest::addRow("%d%s", size, filled ? " filled" : "") << 5 << 5 << size << filled;
    }
    void sameAsDesktop()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, size);
        QFETCH(bool, filled);
        const widgets::Rect r{x, y, size, size};
        const QImage expected = desktop(r, filled);
        const QImage actual = fromSpans(r, filled);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(picture(actual), picture(expected));
    }

    // The rows of one circle: top to bottom, each row once in the fill, none outside the box.
    void rowsOfOneCircle()
    {
        const widgets::Rect r{10, 20, 32, 32};
        const widgets::EllipseSpans spans = widgets::ellipseSpans(r);
        QCOMPARE(spans.outline.front().y, 20);
        QCOMPARE(spans.outline.back().y, 52);
        int last = 0;
        for (const widgets::Span &s : spans.inside) {
            QVERIFY(s.y > last);
            last = s.y;
            QVERIFY(s.x0 > 10 && s.x1 < 42 && s.x0 <= s.x1);
        }
        for (const widgets::Span &s : spans.outline)
            QVERIFY(s.x0 >= 10 && s.x1 <= 42 && s.y >= 20 && s.y <= 52);
        QVERIFY(widgets::ellipseSpans({0, 0, -1, 4}).outline.empty());
    }
};

QTEST_MAIN(EllipseTest)
#include "ellipse_test.moc"
