// Lines, circles and rectangles painted as rows of plain fills on the desktop must leave
// exactly the pixels that Qt's painter leaves with the same pen and brush, inside the pieces
// of a repaint and nowhere else: for the lesson's traces at every step, for lines of every
// width and direction, and for figures of every small size.

#include "widgets/qt/convert.h"
#include "widgets/qt/painter.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRandomGenerator>
#include <QTest>

#include <cmath>
#include <functional>

namespace {

// A child widget's place in its window: gamen's client area in the lesson's window, and a
// place nearer the corner for the smaller pictures.
const QPoint gamenAt(450, 10), offset(37, 10);

// A ground of many colours, so that a pixel written in the wrong place shows, and the pieces
// of a repaint over it.
QImage groundOf(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7) % 256, (y * 5) % 256, (x * y) % 256));
    return image;
}

QImage ground(QSize size)
{
    static QImage kept;
    if (kept.size() != size)
        kept = groundOf(size);
    return kept.copy();
}

// Pieces scattered over `area`, in the painter's coordinates (`area` is in the image's),
// none overlapping another: a region's rects.
QRegion scatteredPieces(const QRect &area, quint32 seed, QPoint at = offset)
{
    QRandomGenerator random(seed);
    QRegion region;
    for (int i = 0; i < 6; ++i) {
        const int w = 1 + random.bounded(std::max(1, area.width() / 2));
        const int h = 1 + random.bounded(std::max(1, area.height() / 2));
        region +=
            QRect(area.x() + random.bounded(area.width()), area.y() + random.bounded(area.height()), w, h);
    }
    return region.translated(-at);
}

// The picture through the layer's painter, the figure painted `times` times over the same
// repaint (a figure is kept from its second paint on), against Qt's own.
struct Pictures {
    QImage ours, qts;
};
Pictures paint(QSize size, const QRegion &pieces, int times,
               const std::function<void(widgets::Painter &)> &ours,
               const std::function<void(QPainter &)> &qts, QPoint at = offset)
{
    Pictures out{ground(size), ground(size)};
    for (int i = 0; i < times; ++i) {
        out.ours = ground(size);
        QPainter p(&out.ours);
        p.translate(at);
        widgets::qt::QtPainter painter(p, pieces);
        ours(painter);
    }
    QPainter p(&out.qts);
    p.translate(at);
    p.setClipRegion(pieces);
    qts(p);
    return out;
}

QString firstDifference(const QImage &a, const QImage &b, QPoint at = offset)
{
    if (a == b)
        return {};
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return QStringLiteral("pixel (%1, %2): %3 against Qt's %4")
                    .arg(x - at.x())
                    .arg(y - at.y())
                    .arg(a.pixel(x, y), 0, 16)
                    .arg(b.pixel(x, y), 0, 16);
    return {};
}

} // namespace

class DrawnRowsTest : public QObject {
    Q_OBJECT
private slots:
    // The traces of the three walkers at every step (from the graph's origin, 5 pixels wide
    // with round ends), repainted whole and in scattered pieces, at the first paint and from
    // the kept rows.
    void tracesAsQtStrokesThem()
    {
        const QSize size(840, 660);
        const double slopes[] = {-328.0 / 100, -328.0 / 300, 246.0 / 100};
        QRegion whole(QRect(QPoint(0, 0), size).translated(-gamenAt));
        for (const double slope : slopes)
            for (int t = 0; t <= 300; t += (slope == slopes[1] ? 1 : 3)) {
                if (slope != slopes[1] && t > 100)
                    break;
                const QPoint a(80, 375), b(80 + t, int(std::lround(375 + slope * t)));
                const QRect box = QRect(a, b).normalized().adjusted(-6, -6, 6, 6).translated(gamenAt);
                for (const QRegion &pieces : {whole, scatteredPieces(box, quint32(t), gamenAt)})
                    for (int times : {1, 2}) {
                        const Pictures p = paint(
                            size, pieces, times,
                            [&](widgets::Painter &painter) {
                                painter.line(widgets::Point{a.x(), a.y()}, widgets::Point{b.x(), b.y()}, 5,
                                             widgets::Color::rgb(0xFF8000), true, false);
                            },
                            [&](QPainter &painter) {
                                QPen pen(QColor(0xFF, 0x80, 0x00));
                                pen.setWidth(5);
                                pen.setCapStyle(Qt::RoundCap);
                                painter.setPen(pen);
                                painter.drawLine(a, b);
                            },
                            gamenAt);
                        const QString d = firstDifference(p.ours, p.qts, gamenAt);
                        if (!d.isEmpty())
                            QFAIL(qPrintable(QStringLiteral("trace to (%1, %2), paint %3: %4")
                                                 .arg(b.x())
                                                 .arg(b.y())
                                                 .arg(times)
                                                 .arg(d)));
                    }
            }
    }

    // Lines of widths 1 to 8, with round and flat ends, in every direction and of every
    // length up to 120 pixels, against the ground's edges too.
    void linesAsQtStrokesThem()
    {
        const QSize size(340, 340);
        QRandomGenerator random(20261222);
        for (int i = 0; i < 1500; ++i) {
            const int width = 1 + random.bounded(8);
            const bool round = width > 1 && i % 4 != 0;
            const QPoint a(random.bounded(-20, 260), random.bounded(-20, 300));
            const QPoint b = a + QPoint(random.bounded(-120, 121), random.bounded(-120, 121));
            const QRect box = QRect(a, b).normalized().adjusted(-6, -6, 6, 6).translated(offset);
            const QRegion pieces =
                i % 2 ? QRegion(box.translated(-offset)) : scatteredPieces(box, quint32(i));
            const Pictures p = paint(
                size, pieces, 2,
                [&](widgets::Painter &painter) {
                    painter.line(widgets::Point{a.x(), a.y()}, widgets::Point{b.x(), b.y()}, width,
                                 widgets::Color::rgb(0x123456), round, false);
                },
                [&](QPainter &painter) {
                    QPen pen(QColor(0x12, 0x34, 0x56));
                    pen.setWidth(width);
                    pen.setCapStyle(round ? Qt::RoundCap : Qt::FlatCap);
                    painter.setPen(pen);
                    painter.drawLine(a, b);
                });
            const QString d = firstDifference(p.ours, p.qts);
            if (!d.isEmpty())
                QFAIL(qPrintable(QStringLiteral("line (%1, %2) to (%3, %4), %5 wide%6: %7")
                                     .arg(a.x())
                                     .arg(a.y())
                                     .arg(b.x())
                                     .arg(b.y())
                                     .arg(width)
                                     .arg(round ? ", round ends" : "")
                                     .arg(d)));
        }
    }

    // Circles and ellipses of every size up to 40 by 40, outlined, outlined and filled, at
    // places all over the ground, whole and in pieces; rectangles the same up to 12 by 12,
    // also filled without an outline.
    void figuresAsQtPaintsThem_data()
    {
        QTest::addColumn<bool>("ellipse");
        QTest::addColumn<int>("largest");
        QTest::newRow("ellipses") << true << 40;
        QTest::newRow("rectangles") << false << 12;
    }
    void figuresAsQtPaintsThem()
    {
        QFETCH(bool, ellipse);
        QFETCH(int, largest);
        const QSize size(120, 120);
        const QColor ring(0x80, 0x40, 0x00), inside(0xFF, 0xC0, 0x80);
        int n = 0;
        for (int w = 0; w <= largest; ++w)
            for (int h = 0; h <= largest; ++h)
                for (int kind = 0; kind < 3; ++kind) {
                    const bool outline = kind != 2, fill = kind != 0;
                    if (!outline && ellipse)
                        continue;
                    ++n;
                    const QRect r((n * 37) % 60 - 42, (n * 11) % 50 - 15, w, h);
                    const QRect box = r.adjusted(-2, -2, 2, 2).translated(offset);
                    const QRegion pieces =
                        n % 3 ? QRegion(box.translated(-offset)) : scatteredPieces(box, quint32(n));
                    const auto colour = [](const QColor &c) {
                        return widgets::Color::rgb(c.rgb() & 0xFFFFFF);
                    };
                    const Pictures p = paint(
                        size, pieces, 1,
                        [&](widgets::Painter &painter) {
                            const auto o = outline ? std::optional(colour(ring)) : std::nullopt;
                            const auto f = fill ? std::optional(colour(inside)) : std::nullopt;
                            if (ellipse)
                                painter.ellipse(widgets::qt::fromQRect(r), o, f);
                            else
                                painter.rect(widgets::qt::fromQRect(r), o, f);
                        },
                        [&](QPainter &painter) {
                            painter.setPen(outline ? QPen(ring, 1) : QPen(Qt::NoPen));
                            painter.setBrush(fill ? QBrush(inside) : QBrush(Qt::NoBrush));
                            if (ellipse)
                                painter.drawEllipse(r);
                            else
                                painter.drawRect(r);
                        });
                    const QString d = firstDifference(p.ours, p.qts);
                    if (!d.isEmpty())
                        QFAIL(qPrintable(QStringLiteral("%1 by %2%3%4: %5")
                                             .arg(w)
                                             .arg(h)
                                             .arg(outline ? ", outlined" : "")
                                             .arg(fill ? ", filled" : "")
                                             .arg(d)));
                }
    }
};

QTEST_MAIN(DrawnRowsTest)
#include "drawnrows_test.moc"
