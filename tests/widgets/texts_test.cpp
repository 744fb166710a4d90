// A caption is laid out once and that one layout sizes it and paints it: what it paints must be
// the toolkit's own drawing of the text, pixel for pixel, in every font the window uses, every
// placement in a box and at every scale; the size it gives must be what that drawing needs.

#include "screen/layout.h"
#include "widgets/font.h"
#include "widgets/qt/fonts.h"
#include "widgets/qt/texts.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <set>
#include <string>
#include <vector>

namespace {

struct CaptionFont {
    double points;
    bool bold;
};

// Every caption font of the window: labels, buttons, frames, boxes and the graph's numbers.
const CaptionFont captionFonts[] = {{9, false},     {9, true},      {9.75, false}, {12, false},
                                    {12, true},     {14.25, false}, {14.25, true}, {18, false},
                                    {20.25, false}, {21, false}};

// The window's captions and numbers, and texts that stand for what a label may be given: a
// blank at either end, Latin letters with descenders, a lone full-width blank.
std::vector<QString> captions()
{
    std::set<QString> texts;
    for (const lesson::AutoSizeDesign &d : lesson::AutoSizeDesigns())
        texts.insert(QString::fromUtf8(d.caption));
    for (const char *t : {"初期画面", "Ａさん・Ｂさん", "Ｂさん・Ｃさん", "次", "CLS", "終了", "自動", "手動",
                          " 2400", "-1800", "10", "0.0", "(分)", "(m)", "Label13", "gypsy Qj", " a ", "　"})
        texts.insert(QString::fromUtf8(t));
    return {texts.begin(), texts.end()};
}

QImage canvas(const QSize &size, qreal scale)
{
    QImage image(size * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

QString describe(const QString &text, Qt::Alignment align, const QRect &box, qreal scale)
{
    return QStringLiteral("\"%1\", alignment 0x%2, box %3,%4 %5x%6, scale %7")
        .arg(text)
        .arg(int(align), 0, 16)
        .arg(box.x())
        .arg(box.y())
        .arg(box.width())
        .arg(box.height())
        .arg(scale);
}

} // namespace

class TextsTest : public QObject {
    Q_OBJECT

private slots:
    void captionFonts_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        for (const CaptionFont &f : captionFonts)
            QTest::newRow(qPrintable(QStringLiteral("%1 pt%2").arg(f.points).arg(f.bold ? " bold" : "")))
                << f.points << f.bold;
    }

    // Drawn from its layout, a caption is what QPainter::drawText draws in the same box: placed
    // left, centred (also at half pixels, an odd spare width) or right, at the top or centred
    // upright, in a box it fits, a wider and taller one, and one too small that cuts it off;
    // on an unscaled painter and on the scaled window's.
    void drawsAsTheToolkitDraws_data() { captionFonts_data(); }
    void drawsAsTheToolkitDraws()
    {
        QFETCH(double, points);
        QFETCH(bool, bold);
        const widgets::Font font = [&] {
            widgets::Font f = widgets::gothicFont(points);
            f.bold = bold;
            return f;
        }();
        const QFont qfont = widgets::qt::toQFont(font);
        const QFontMetrics metrics(qfont);
        const Qt::Alignment aligns[] = {Qt::AlignLeft | Qt::AlignTop,     Qt::AlignHCenter | Qt::AlignTop,
                                        Qt::AlignRight | Qt::AlignTop,    Qt::AlignCenter,
                                        Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignRight | Qt::AlignBottom};
        for (const QString &text : captions()) {
            const int w = metrics.horizontalAdvance(text), h = metrics.height();
            const QRect boxes[] = {
                {6, 4, w, h}, {6, 4, w + 9, h + 7}, {5, 3, w + 10, h + 4}, {6, 4, w / 2, h - 5}};
            for (const qreal scale : {1.0, 1.5, 2.0})
                for (const Qt::Alignment align : aligns)
                    for (const QRect &box : boxes) {
                        const QSize size(w + 24, h + 16);
                        QImage byToolkit = canvas(size, scale), byLayout = canvas(size, scale);
                        {
                            QPainter p(&byToolkit);
                            p.scale(scale, scale);
                            p.setFont(qfont);
                            p.setPen(QColor(0x102030));
                            p.drawText(box, int(align | Qt::TextSingleLine), text);
                        }
                        {
                            QPainter p(&byLayout);
                            p.scale(scale, scale);
                            p.setPen(QColor(0x102030));
                            widgets::qt::captionLayout(qfont, text).draw(p, box, align);
                        }
                        QVERIFY2(byLayout == byToolkit, qPrintable(describe(text, align, box, scale)));
                    }
        }
    }

    // The size a label takes from the layout is the size the toolkit measures for the text, and
    // every pixel the text paints lies inside the ink the layout names (so a change repaints
    // all of it).
    void sizeAndInkAreWhatThePaintNeeds_data() { captionFonts_data(); }
    void sizeAndInkAreWhatThePaintNeeds()
    {
        QFETCH(double, points);
        QFETCH(bool, bold);
        widgets::Font font = widgets::gothicFont(points);
        font.bold = bold;
        const QFont qfont = widgets::qt::toQFont(font);
        const QFontMetrics metrics(qfont);
        for (const QString &text : captions()) {
            const std::string utf8 = text.toStdString();
            const widgets::Size size = widgets::qt::textSize(font, utf8);
            QCOMPARE(size.width, metrics.horizontalAdvance(text));
            QCOMPARE(size.height, metrics.height());

            const QPoint at(20, 20);
            QImage image = canvas(QSize(size.width + 40, size.height + 40), 1);
            {
                QPainter p(&image);
                p.setFont(qfont);
                p.setPen(Qt::black);
                p.drawText(QRect(at, QSize(size.width, size.height)), int(Qt::AlignLeft | Qt::TextSingleLine),
                           text);
            }
            const widgets::Rect ink = widgets::qt::textInk(font, utf8);
            const QRect inkOnImage(at.x() + ink.x, at.y() + ink.y, ink.width, ink.height);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) != qRgb(255, 255, 255))
                        QVERIFY2(inkOnImage.contains(x, y),
                                 qPrintable(QStringLiteral("\"%1\": painted at %2,%3, outside its ink")
                                                .arg(text)
                                                .arg(x - at.x())
                                                .arg(y - at.y())));
        }
    }

    // A caption that changes is laid out anew, the old layout is not reused for it, and a caption
    // changing at every step cannot make the store of layouts grow without end.
    void newCaptionNewLayoutBoundedStore()
    {
        const widgets::Font font = widgets::gothicFont(12);
        const widgets::Size one = widgets::qt::textSize(font, "1"),
                            many = widgets::qt::textSize(font, "1111");
        QVERIFY(many.width > one.width);
        QCOMPARE(widgets::qt::textSize(font, "1").width, one.width);
        std::size_t most = 0;
        for (int i = 0; i < 3000; ++i) {
            widgets::qt::textSize(font, std::to_string(i));
            most = std::max(most, widgets::qt::keptCaptionLayouts());
        }
        QVERIFY2(most <= 512, qPrintable(QString::number(most)));
        QCOMPARE(widgets::qt::textSize(font, "1111").width, many.width);
    }
};

QTEST_MAIN(TextsTest)
#include "texts_test.moc"
