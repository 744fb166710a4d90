// What lines, shapes and labels look like on their container: stacking among themselves and
// beneath windowed controls, auto-size labels, circles in their boxes, the nearest pixel, and
// which part of the surface a change repaints.

#include "tests/widgets/formfixture.h"
#include "widgets/checkbox.h"
#include "widgets/commandbutton.h"
#include "widgets/font.h"
#include "widgets/label.h"
#include "widgets/line.h"
#include "widgets/picturebox.h"
#include "widgets/qt/access.h"
#include "widgets/qt/convert.h"
#include "widgets/qt/painter.h"
#include "widgets/qt/repaintparts.h"
#include "widgets/qt/screenpixels.h"
#include "widgets/qt/texts.h"
#include "widgets/shape.h"
#include "widgets/textbox.h"

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>
#include <QThread>

#include <memory>
#include <optional>
#include <string>
#include <vector>

using widgetstest::FormFixture;
using widgetstest::rgb;

namespace {

constexpr QRgb lawn = 0xC0FFC0;

// The first and last pixel of a run of non-background pixels along a row or a column,
// starting from a point inside the figure.
struct Extent {
    int first, last;
    double middle() const { return (first + last) / 2.0; }
    int length() const { return last - first + 1; }
};

Extent rowExtent(const QImage &image, int y, int fromX, QRgb background)
{
    int a = fromX, b = fromX;
    while (a > 0 && rgb(image, a - 1, y) != background)
        --a;
    while (b + 1 < image.width() && rgb(image, b + 1, y) != background)
        ++b;
    return {a, b};
}

Extent columnExtent(const QImage &image, int x, int fromY, QRgb background)
{
    int a = fromY, b = fromY;
    while (a > 0 && rgb(image, x, a - 1) != background)
        --a;
    while (b + 1 < image.height() && rgb(image, x, b + 1) != background)
        ++b;
    return {a, b};
}

// Records the regions that a widget is asked to repaint.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(QWidget *w) { w->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(e)->region();
        return false;
    }
};

} // namespace

class PaintingTest : public QObject {
    Q_OBJECT
private slots:
    // Among light controls the stacking order decides who shows where they overlap; a line
    // in front of a label stays visible across it, a label in front of a line hides it.
    void stackingAmongLightControls_data()
    {
        QTest::addColumn<bool>("lineInFront");
        QTest::addColumn<QRgb>("overlap");
        QTest::newRow("line in front of label") << true << QRgb(0xFF0000);
        QTest::newRow("label in front of line") << false << QRgb(0x0000FF);
    }
    void stackingAmongLightControls()
    {
        QFETCH(bool, lineInFront);
        QFETCH(QRgb, overlap);
        FormFixture fx;
        widgets::Label label(fx.form);
        label.setGeometry(50, 50, 100, 40);
        label.setColors(widgets::Color::rgb(0x0000FF), widgets::Color::rgb(0xFFFFFF));
        widgets::Line line(fx.form);
        line.setColor(widgets::Color::rgb(0xFF0000));
        line.setBorderWidth(3);
        line.setEnds(20, 70, 200, 70);
        widgets::Shape marker(fx.form);
        marker.setKind(widgets::Shape::Kind::Rectangle);
        marker.setFill(widgets::Color::rgb(0x00FF00));
        marker.setBorder(std::nullopt);
        marker.setGeometry(140, 40, 40, 20);
        if (lineInFront)
            fx.form.setStacking({&marker, &line, &label});
        else
            fx.form.setStacking({&marker, &label, &line});
        QVERIFY(fx.show());
        const QImage frame = fx.render();
        QCOMPARE(rgb(frame, 100, 70), overlap);
        QCOMPARE(rgb(frame, 30, 70), QRgb(0xFF0000));  // the line outside the label
        QCOMPARE(rgb(frame, 100, 55), QRgb(0x0000FF)); // the label away from the line
        QCOMPARE(rgb(frame, 145, 52), QRgb(0x00FF00)); // the shape in front of both
        QCOMPARE(rgb(frame, 100, 100), lawn);
    }

    // Light controls lie beneath the windowed controls of their container, whatever order
    // they were made in; in the picture box they also lie above its drawing.
    void lightControlsBeneathWindowedControls()
    {
        FormFixture fx;
        widgets::CommandButton button(fx.form);
        button.setGeometry(40, 40, 80, 30);
        button.setColors(widgets::Color::rgb(0x80FF80), widgets::Color{});
        widgets::PictureBox box(fx.form);
        box.setGeometry(150, 20, 200, 150);
        box.setBackColor(widgets::Color::rgb(0xFFFFFF));
        box.setDrawWidth(6);
        widgets::TextBox text(box);
        text.setGeometry(20, 80, 100, 30);
        widgets::Line onWindow(fx.form), inBox(box);
        onWindow.setColor(widgets::Color::rgb(0xFF0000));
        onWindow.setBorderWidth(3);
        onWindow.setEnds(10, 55, 140, 55);
        inBox.setColor(widgets::Color::rgb(0xC0C0C0));
        inBox.setBorderWidth(2);
        inBox.setEnds(10, 95, 190, 95);
        QVERIFY(fx.show());
        // A stroke drawn after the line still lies beneath it.
        box.drawSegment(150, 40, 150, 140, widgets::Color::rgb(0x0000FF));
        const QImage frame = fx.render();
        QCOMPARE(rgb(frame, 20, 55), QRgb(0xFF0000));
        QCOMPARE(rgb(frame, 80, 45), QRgb(0x80FF80)); // the button's face
        QVERIFY(rgb(frame, 70, 55) != 0xFF0000);      // the line is hidden under the button
        const int boxX = 150 + widgets::PictureBox::border, boxY = 20 + widgets::PictureBox::border;
        QCOMPARE(rgb(frame, boxX + 15, boxY + 95), QRgb(0xC0C0C0));
        QVERIFY(rgb(frame, boxX + 60, boxY + 95) != 0xC0C0C0);       // under the text box
        QCOMPARE(rgb(frame, boxX + 150, boxY + 95), QRgb(0xC0C0C0)); // over the stroke
        QCOMPARE(rgb(frame, boxX + 150, boxY + 60), QRgb(0x0000FF));
    }

    // A button, check box or option button in colours of its own covers its whole box: no
    // caption, line or background of its container shows through it, when the window first
    // paints or when something beneath it changes and the window repaints around it.
    void windowedControlCoversWhatLiesBeneath_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("command button") << 0;
        QTest::newRow("check box") << 1;
        QTest::newRow("option button") << 2;
    }
    void windowedControlCoversWhatLiesBeneath()
    {
        QFETCH(int, kind);
        constexpr QRgb face = 0x8080FF;
        const QRect box(60, 40, 120, 30);
        auto render = [&](bool busyBeneath) {
            FormFixture fx;
            widgets::Label beneath(fx.form);
            beneath.setColors(widgets::Color::rgb(0xFFFF00), widgets::Color::rgb(0));
            beneath.setGeometry(40, 30, 200, 50);
            beneath.setCaption("WWWWWWWWWWWW");
            beneath.setVisible(busyBeneath);
            widgets::Line across(fx.form);
            across.setColor(widgets::Color::rgb(0xFF0000));
            across.setBorderWidth(5);
            across.setEnds(0, 55, 399, 55);
            across.setVisible(busyBeneath);
            std::unique_ptr<widgets::WindowedControl> control;
            if (kind == 0)
                control = std::make_unique<widgets::CommandButton>(fx.form);
            else if (kind == 1)
                control = std::make_unique<widgets::CheckBox>(fx.form);
            else
                control = std::make_unique<widgets::OptionButton>(fx.form);
            control->setGeometry(float(box.x()), float(box.y()), float(box.width()), float(box.height()));
            control->setColors(widgets::Color::rgb(face), widgets::Color::rgb(0));
            if (!fx.show())
                return QImage();
            QWidget *window = widgets::qt::windowOf(fx.form);
            // What the screen shows once what was asked for is painted.
            auto shown = [&fx, window] {
                QApplication::processEvents();
                fx.form.repaintNow();
                return QGuiApplication::primaryScreen()
                    ->grabWindow(window->winId())
                    .toImage()
                    .convertToFormat(QImage::Format_RGB32);
            };
            const QImage first = shown().copy(box);
            // The window repaints beneath the control: a new caption and a line moved across it.
            beneath.setCaption("MMMMMMMMMMMM");
            across.setEnds(0, 50, 399, 60);
            const QImage again = shown().copy(box);
            return first == again ? first : QImage();
        };
        const QImage plain = render(false), busy = render(true);
        QVERIFY(!plain.isNull());
        QVERIFY2(!busy.isNull(), "the control changed when the window repainted beneath it");
        QCOMPARE(busy, plain);
        QCOMPARE(rgb(plain, box.width() - 3, box.height() / 2), face);
    }

    // An auto-size label takes the size of its caption in its font and keeps Left and Top;
    // its background covers exactly that size.
    void autoSizeLabelFitsCaption_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<double>("points");
        QTest::newRow("distance") << QStringLiteral(" 1200") << 20.25;
        QTest::newRow("minutes") << QStringLiteral("(分)") << 18.0;
        QTest::newRow("name") << QStringLiteral("学校から公園まで") << 21.75;
        QTest::newRow("one digit") << QStringLiteral("０") << 21.0;
    }
    void autoSizeLabelFitsCaption()
    {
        QFETCH(QString, caption);
        QFETCH(double, points);
        FormFixture fx(500, 200);
        widgets::Label label(fx.form);
        const widgets::Font font = widgets::gothicFont(points);
        label.setFont(font);
        label.setColors(widgets::Color::rgb(0xFFFF00), widgets::Color{});
        label.setAutoSize(true);
        label.setGeometry(32, 40, 89, 27);
        label.setCaption("Label16");
        label.setLeft(24);
        label.setTop(60);
        label.setCaption(caption.toStdString());
        const QFontMetrics metrics(widgets::qt::toQFont(font));
        QCOMPARE(label.Left(), 24.0f);
        QCOMPARE(label.Top(), 60.0f);
        QCOMPARE(label.Width(), float(metrics.horizontalAdvance(caption)));
        QCOMPARE(label.Height(), float(metrics.height()));
        QVERIFY(fx.show());
        const QImage frame = fx.render();
        const int right = 24 + metrics.horizontalAdvance(caption), bottom = 60 + metrics.height();
        QCOMPARE(rgb(frame, 24, 60), QRgb(0xFFFF00));
        QCOMPARE(rgb(frame, right - 1, 60), QRgb(0xFFFF00));
        QCOMPARE(rgb(frame, right, 60), lawn);
        QCOMPARE(rgb(frame, 23, 60), lawn);
        QCOMPARE(rgb(frame, 24, bottom - 1), QRgb(0xFFFF00));
        QCOMPARE(rgb(frame, 24, bottom), lawn);
        QCOMPARE(rgb(frame, 24, 59), lawn);
        // The caption is drawn: text-coloured pixels inside the label.
        int ink = 0;
        for (int y = 60; y < bottom; ++y)
            for (int x = 24; x < right; ++x)
                ink += rgb(frame, x, y) == 0x000000 ? 1 : 0;
        QVERIFY(ink > 10);
    }

    void fixedSizeLabelKeepsItsSize()
    {
        FormFixture fx;
        widgets::Label label(fx.form);
        label.setFont(widgets::gothicFont(12));
        label.setAlignment(widgets::Align::Center);
        label.setGeometry(288, 48, 129, 17);
        label.setCaption("東　公　園");
        label.setCaption("x");
        QCOMPARE(label.Width(), 129.0f);
        QCOMPARE(label.Height(), 17.0f);
    }

    // A circle's diameter is the smaller side of its box and it is centred in the box: a
    // 50 x 33 box holds a circle of diameter 33 centred 25 px right of Left, 16.5 px below Top.
    void circleInItsBox_data()
    {
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<bool>("filled");
        QTest::newRow("marker, wide box") << QRectF(270, 368, 50, 33) << true;
        QTest::newRow("tall box") << QRectF(100, 100, 33, 50) << true;
        QTest::newRow("eraser cursor, hollow") << QRectF(528, 408, 33, 25) << false;
        QTest::newRow("between pixels") << QRectF(200.4, 150.6, 50, 33) << true;
    }
    void circleInItsBox()
    {
        QFETCH(QRectF, box);
        QFETCH(bool, filled);
        constexpr QRgb back = 0xE0E0E0, fill = 0xFF80FF, border = 0x800080;
        FormFixture fx(640, 480, QColor(back));
        widgets::Shape circle(fx.form);
        circle.setKind(widgets::Shape::Kind::Circle);
        circle.setFill(filled ? std::optional<widgets::Color>(widgets::Color::rgb(fill)) : std::nullopt);
        circle.setBorder(widgets::Color::rgb(border));
        circle.setGeometry(float(box.left()), float(box.top()), float(box.width()), float(box.height()));
        QVERIFY(fx.show());
        const QImage frame = fx.render();
        const double d = std::min(box.width(), box.height());
        const double cx = box.left() + box.width() / 2, cy = box.top() + box.height() / 2;
        // The pixel whose square holds the centre.
        const int px = int(std::floor(cx)), py = int(std::floor(cy));
        if (filled)
            QCOMPARE(rgb(frame, px, py), fill);
        else
            QCOMPARE(rgb(frame, px, py), back);
        // Out to the edge along the middle row and column: the outline, then the background.
        const Extent across = filled ? rowExtent(frame, py, px, back) : Extent{};
        const Extent down = filled ? columnExtent(frame, px, py, back) : Extent{};
        if (filled) {
            QVERIFY2(std::abs(across.length() - d) <= 1, qPrintable(QString::number(across.length())));
            QVERIFY2(std::abs(down.length() - d) <= 1, qPrintable(QString::number(down.length())));
            QVERIFY2(std::abs(across.middle() + 0.5 - cx) <= 1, qPrintable(QString::number(across.middle())));
            QVERIFY2(std::abs(down.middle() + 0.5 - cy) <= 1, qPrintable(QString::number(down.middle())));
            QCOMPARE(rgb(frame, across.first, py), border);
            QCOMPARE(rgb(frame, across.last, py), border);
            QCOMPARE(rgb(frame, px, down.first), border);
            QCOMPARE(rgb(frame, px, down.last), border);
        } else {
            // A hollow circle: only its outline, once on each side of the centre.
            int left = px, top = py;
            while (left > 0 && rgb(frame, left, py) == back)
                --left;
            while (top > 0 && rgb(frame, px, top) == back)
                --top;
            QCOMPARE(rgb(frame, left, py), border);
            QCOMPARE(rgb(frame, px, top), border);
            QVERIFY2(std::abs(cx - left - d / 2) <= 1.5, qPrintable(QString::number(left)));
            QVERIFY2(std::abs(cy - top - d / 2) <= 1.5, qPrintable(QString::number(top)));
        }
        // The corners of the box stay empty: a circle, not a filled box.
        QCOMPARE(rgb(frame, int(std::lround(box.left())) + 1, int(std::lround(box.top())) + 1), back);
        QCOMPARE(rgb(frame, int(std::lround(box.right())) - 2, int(std::lround(box.bottom())) - 2), back);
    }

    // A rectangle without border fills exactly its box.
    void rectangleFillsItsBox()
    {
        FormFixture fx(640, 700);
        widgets::Shape road(fx.form);
        road.setKind(widgets::Shape::Kind::Rectangle);
        road.setFill(widgets::Color::rgb(0xE0E0E0));
        road.setBorder(std::nullopt);
        road.setGeometry(264, 8, 177, 672);
        QVERIFY(fx.show());
        const QImage frame = fx.render();
        for (const QPoint p : {QPoint(264, 8), QPoint(440, 8), QPoint(264, 679), QPoint(440, 679)})
            QCOMPARE(rgb(frame, p.x(), p.y()), QRgb(0xE0E0E0));
        for (const QPoint p : {QPoint(263, 8), QPoint(441, 8), QPoint(264, 7), QPoint(264, 680)})
            QCOMPARE(rgb(frame, p.x(), p.y()), lawn);
    }

    // Positions between pixels are drawn at the nearest one.
    void drawnAtNearestPixel_data()
    {
        QTest::addColumn<float>("position");
        QTest::addColumn<int>("pixel");
        QTest::newRow("100.4") << 100.4f << 100;
        QTest::newRow("100.6") << 100.6f << 101;
        QTest::newRow("364.720001") << 364.720001f << 365;
        QTest::newRow("99.51") << 99.51f << 100;
    }
    void drawnAtNearestPixel()
    {
        QFETCH(float, position);
        QFETCH(int, pixel);
        FormFixture fx(500, 400, Qt::white);
        widgets::Line line(fx.form);
        line.setColor(widgets::Color{});
        line.setEnds(position, 10, position, 60);
        widgets::Shape box(fx.form);
        box.setKind(widgets::Shape::Kind::Rectangle);
        box.setFill(widgets::Color::rgb(0x0000FF));
        box.setBorder(std::nullopt);
        box.setGeometry(position, 100, 20, 20);
        widgets::Label label(fx.form);
        label.setColors(widgets::Color::rgb(0xFF0000), widgets::Color::rgb(0xFFFFFF));
        label.setGeometry(position, 200, 30, 20);
        widgets::CommandButton button(fx.form);
        button.setGeometry(position, 300, 40, 30);
        QVERIFY(fx.show());
        const QImage frame = fx.render();
        QCOMPARE(rgb(frame, pixel, 30), QRgb(0x000000));
        QCOMPARE(rgb(frame, pixel - 1, 30), QRgb(0xFFFFFF));
        QCOMPARE(rgb(frame, pixel + 1, 30), QRgb(0xFFFFFF));
        QCOMPARE(rgb(frame, pixel, 110), QRgb(0x0000FF));
        QCOMPARE(rgb(frame, pixel - 1, 110), QRgb(0xFFFFFF));
        QCOMPARE(rgb(frame, pixel, 210), QRgb(0xFF0000));
        QCOMPARE(rgb(frame, pixel - 1, 210), QRgb(0xFFFFFF));
        QCOMPARE(widgets::qt::widgetOf(button)->x(), pixel);
        QCOMPARE(line.X1(), position);
        QCOMPARE(box.Left(), position);
        QCOMPARE(button.Left(), position);
    }

    // Moving a light control repaints its old and its new place, and not the whole surface.
    void changeRepaintsOldAndNewPlace()
    {
        FormFixture fx(800, 600, Qt::white);
        widgets::Line cursor(fx.form);
        cursor.setColor(widgets::Color::rgb(0x808080));
        cursor.setBorderWidth(3);
        cursor.setEnds(528, 392, 552, 392);
        widgets::Label tag(fx.form);
        tag.setFont(widgets::gothicFont(20.25));
        tag.setAutoSize(true);
        tag.setColors(widgets::Color::rgb(0xFFFF00), widgets::Color{});
        tag.setGeometry(100, 100, 10, 10);
        tag.setCaption("Label16 wide");
        QVERIFY(fx.show());
        QApplication::processEvents();
        PaintSpy spy(widgets::qt::surfaceOf(fx.form));

        const QRect oldTag(100, 100, int(tag.Width()), int(tag.Height()));
        cursor.setEnds(137, 6, 137, 300);
        tag.setCaption("1");
        QTRY_VERIFY(!spy.painted.isEmpty());
        QApplication::processEvents();
        QVERIFY(spy.painted.contains(QRect(526, 390, 28, 5))); // where the cursor was
        QVERIFY(spy.painted.contains(QRect(135, 6, 5, 294)));  // where it is now
        QVERIFY(spy.painted.contains(oldTag));                 // the longer caption's place
        QVERIFY(!spy.painted.contains(QPoint(700, 550)));
        QVERIFY(!spy.painted.contains(QPoint(300, 450)));
        // And the picture is right afterwards: nothing left of the old caption or position.
        const QImage frame = fx.render();
        QCOMPARE(rgb(frame, 540, 392), QRgb(0xFFFFFF));
        QCOMPARE(rgb(frame, oldTag.right() - 2, 102), QRgb(0xFFFFFF));
        QCOMPARE(rgb(frame, 137, 200), QRgb(0x808080));
    }

    // A caption on a plain back colour is laid out and drawn once and then copied: the copy
    // must be the very pixels that drawing it in place gives, at every size, weight and
    // placement the window uses, also where the box is too small for the text and the text
    // spills over what lies around the box.
    void keptCaptionMatchesDrawnCaption_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("align");
        QTest::addColumn<QSize>("box");
        QTest::addColumn<QString>("caption");
        QTest::newRow("axis number") << 9.0 << false << int(widgets::Align::Left) << QSize(17, 12) << "10";
        QTest::newRow("walker, bold, centred")
            << 12.0 << true << int(widgets::Align::Center) << QSize(80, 17) << QString::fromUtf8("Ａさん");
        QTest::newRow("place, right") << 14.0 << false << int(widgets::Align::Right) << QSize(120, 19)
                                      << QString::fromUtf8("東　公　園");
        QTest::newRow("cut off") << 12.0 << false << int(widgets::Align::Left) << QSize(20, 8)
                                 << QString::fromUtf8("表示速度");
        QTest::newRow("taller than its box")
            << 9.0 << true << int(widgets::Align::Left) << QSize(26, 12) << QString::fromUtf8("太字");
    }
    void keptCaptionMatchesDrawnCaption()
    {
        QFETCH(double, points);
        QFETCH(bool, bold);
        QFETCH(int, align);
        QFETCH(QSize, box);
        QFETCH(QString, caption);
        widgets::Font font = widgets::gothicFont(points);
        font.bold = bold;
        const std::string utf8 = caption.toStdString();
        const widgets::Color ink = widgets::Color::rgb(0x0000FF), back = widgets::Color::rgb(0xFFFFC0);
        const widgets::Rect r{7, 5, box.width(), box.height()};
        auto paint = [&](std::optional<widgets::Color> over) {
            QImage image(box.width() + 20, box.height() + 20, QImage::Format_ARGB32_Premultiplied);
            image.fill(QColor(0xC0FFC0));
            QPainter p(&image);
            p.fillRect(widgets::qt::toQRect(r), widgets::qt::toQColor(back));
            const QRegion all(image.rect());
            widgets::qt::QtPainter painter(p, all);
            painter.text(r, utf8, font, ink, widgets::Align(align), over);
            p.end();
            return image;
        };
        // The first paint on the plain colour draws the caption in place, the second keeps it
        // as a picture, the third copies that.
        const QImage drawn = paint(std::nullopt), first = paint(back), second = paint(back), third = paint(back);
        QCOMPARE(first, drawn);
        QCOMPARE(second, drawn);
        QCOMPARE(third, drawn);
        // And the size a label takes from the same layout.
        const QFontMetrics metrics(widgets::qt::toQFont(font));
        const widgets::Size size = widgets::qt::textSize(font, utf8);
        QCOMPARE(size.width, metrics.horizontalAdvance(caption));
        QCOMPARE(size.height, metrics.height());
    }

    // A caption drawn from its kept layout shows exactly what drawing its text afresh shows,
    // glyphs reaching beyond the box and all: over a striped background, through a moved and
    // clipped painter, in the lesson's sizes, faces and alignments, in boxes that fit the text,
    // cut it or leave room about it, the first time and again.
    void captionFromKeptLayoutMatchesDrawnText_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("align");
        QTest::addColumn<int>("widthChange");
        QTest::addColumn<QString>("caption");
        const struct {
            double points;
            bool bold;
            const char *caption;
        } texts[] = {{20.25, false, "30"},     {20.25, false, " 2400"},
                     {20.25, false, "-1800"},  {9.0, false, "10"},
                     {14.25, true, "Ｃさん"},  {12.0, false, "東　公　園"},
                     {18.0, false, "(分)"},    {21.75, false, "学校から公園まで"},
                     {9.0, true, "太字"},      {14.25, true, "fjWy\\"},
                     {9.75, false, "表示速度"}};
        const struct {
            widgets::Align align;
            const char *name;
        } aligns[] = {{widgets::Align::Left, "left"},
                      {widgets::Align::Right, "right"},
                      {widgets::Align::Center, "centred"}};
        for (const auto &t : texts)
            for (const auto &a : aligns)
                for (int change : {0, -5, 7}) {
                    const QByteArray name = QByteArray(t.caption) + " " + QByteArray::number(t.points) +
                                            (t.bold ? " bold " : " ") + a.name + " " +
                                            QByteArray::number(change);
                    QTest::newRow(name.constData())
                        << t.points << t.bold << int(a.align) << change << QString::fromUtf8(t.caption);
                }
    }
    void captionFromKeptLayoutMatchesDrawnText()
    {
        QFETCH(double, points);
        QFETCH(bool, bold);
        QFETCH(int, align);
        QFETCH(int, widthChange);
        QFETCH(QString, caption);
        widgets::Font font = widgets::gothicFont(points);
        font.bold = bold;
        const QFont qfont = widgets::qt::toQFont(font);
        const QFontMetrics metrics(qfont);
        const QRect box(30, 20, metrics.horizontalAdvance(caption) + widthChange, metrics.height());
        const Qt::Alignment qalign = widgets::qt::toQt(widgets::Align(align));
        auto paint = [&](bool kept, Qt::LayoutDirection direction) {
            QImage image(box.width() + 80, box.height() + 60, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            for (int x = 0; x < image.width(); x += 3)
                p.fillRect(x, 0, 2, image.height(), QColor::fromHsv((x * 7) % 360, 160, 230));
            p.translate(-6, 4);
            p.setClipRegion(QRegion(0, 0, image.width(), image.height()) -
                            QRegion(box.center().x(), 0, 2, 400));
            p.setLayoutDirection(direction);
            p.setFont(qfont);
            p.setPen(QColor(0x80, 0, 0x40));
            if (kept)
                widgets::qt::captionLayout(qfont, caption).draw(p, box, qalign | Qt::AlignTop);
            else
                p.drawText(box, int(qalign | Qt::AlignTop | Qt::TextSingleLine), caption);
            p.end();
            return image;
        };
        // A widget's painter reads left to right; one on an image decides from the text.
        for (Qt::LayoutDirection direction : {Qt::LeftToRight, Qt::LayoutDirectionAuto}) {
            const QImage drawn = paint(false, direction);
            QCOMPARE(paint(true, direction), drawn);
            QCOMPARE(paint(true, direction), drawn); // from the layout kept by the first
        }
    }

    // A fill lands in the pieces of the repaint and nowhere else, whatever was drawn before it
    // (a stroke or a caption leaves a clip behind): over a repaint of several separate pieces,
    // each pixel is filled exactly when it lies both in the rect and in a piece.
    void fillStaysInsideThePieces_data()
    {
        QTest::addColumn<QRect>("fill");
        QTest::addColumn<QString>("before");
        QTest::newRow("across every piece") << QRect(0, 8, 80, 3) << "nothing";
        QTest::newRow("inside one piece") << QRect(32, 22, 4, 4) << "nothing";
        QTest::newRow("in none") << QRect(60, 40, 5, 5) << "nothing";
        QTest::newRow("after a stroke") << QRect(0, 0, 80, 60) << "stroke";
        QTest::newRow("after a caption") << QRect(3, 3, 70, 50) << "caption";
        QTest::newRow("after an ellipse") << QRect(10, 0, 2, 60) << "ellipse";
    }
    void fillStaysInsideThePieces()
    {
        QFETCH(QRect, fill);
        QFETCH(QString, before);
        const QRect pieces[] = {{2, 2, 10, 10}, {30, 6, 8, 30}, {50, 1, 20, 12}, {5, 30, 12, 20}};
        QRegion repaint;
        for (const QRect &p : pieces)
            repaint += p;
        const QColor ground(0x20, 0x40, 0x60), red(0xFF, 0, 0);
        QImage image(80, 60, QImage::Format_ARGB32_Premultiplied);
        image.fill(ground);
        QPainter p(&image);
        widgets::qt::QtPainter painter(p, repaint);
        // Whatever comes before the fill is painted where the fill then covers it, or outside.
        if (before == "stroke")
            painter.line({0, 0}, {79, 59}, 5, widgets::Color::rgb(0x00FF00), true, false);
        else if (before == "caption")
            painter.text({2, 2, 60, 20}, "10", widgets::gothicFont(9), widgets::Color::rgb(0),
                         widgets::Align::Left, std::nullopt);
        else if (before == "ellipse")
            painter.ellipse({0, 0, 40, 40}, widgets::Color::rgb(0), widgets::Color::rgb(0x0000FF));
        const QImage drawnBefore = image.copy();
        painter.fillRect(widgets::qt::fromQRect(fill), widgets::Color::rgb(0xFF0000));
        p.end();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const bool filled = fill.contains(x, y) && repaint.contains(QPoint(x, y));
                const QRgb want = filled ? red.rgb() : drawnBefore.pixel(x, y);
                if (image.pixel(x, y) != want)
                    QFAIL(qPrintable(QStringLiteral("pixel (%1, %2)").arg(x).arg(y)));
            }
    }

    // Plain fills and copies written straight into the painter's image leave exactly the
    // pixels the painter's own fillRect and drawImage leave: in both 32-bit formats, under a
    // translation (a child widget painted into its window's image), with rects crossing the
    // image's edges. Where the pixels cannot be written so, nothing is written.
    void writtenPixelsEqualThePaintersOwn_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("what");
        const int rgb32 = QImage::Format_RGB32, premultiplied = QImage::Format_ARGB32_Premultiplied;
        for (const int format : {rgb32, premultiplied}) {
            const char *name = format == rgb32 ? "RGB32" : "premultiplied";
            for (const QString what : {"fill", "copy"}) {
                auto row = [&](const char *label) {
                    return &QTest::newRow(qPrintable(QStringLiteral("%1, %2, %3").arg(what, name, label)));
                };
                *row("inside") << format << QPoint() << QRect(5, 7, 20, 11) << what;
                *row("one pixel") << format << QPoint() << QRect(40, 3, 1, 1) << what;
                *row("a column") << format << QPoint() << QRect(12, 0, 2, 48) << what;
                *row("translated") << format << QPoint(17, 9) << QRect(3, 2, 30, 20) << what;
                *row("across the edges") << format << QPoint(-6, 4) << QRect(-3, -8, 80, 70) << what;
                *row("outside") << format << QPoint(3, 3) << QRect(70, 60, 5, 5) << what;
            }
        }
    }
    void writtenPixelsEqualThePaintersOwn()
    {
        QFETCH(int, format);
        QFETCH(QPoint, offset);
        QFETCH(QRect, rect);
        QFETCH(QString, what);
        // A ground of every colour, so that a pixel written in the wrong place shows.
        QImage ground(64, 48, QImage::Format(format));
        for (int y = 0; y < ground.height(); ++y)
            for (int x = 0; x < ground.width(); ++x)
                ground.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
        QImage drawing(40, 30, QImage::Format_RGB32);
        for (int y = 0; y < drawing.height(); ++y)
            for (int x = 0; x < drawing.width(); ++x)
                drawing.setPixel(x, y, qRgb(255 - x * 6, (x + y) * 3, y * 8));
        const QColor colour(0x12, 0x9A, 0xE4);
        const QPoint source(2, 1);

        QImage written = ground.copy(), painted = ground.copy();
        {
            QPainter p(&written);
            p.translate(offset);
            const std::optional<widgets::qt::ScreenPixels> pixels = widgets::qt::ScreenPixels::of(p);
            QVERIFY(pixels.has_value());
            QVERIFY(what == "fill" ? pixels->fill(rect, colour) : pixels->copy(rect, drawing, source));
        }
        {
            QPainter p(&painted);
            p.translate(offset);
            if (what == "fill")
                p.fillRect(rect, colour);
            else
                p.drawImage(rect.topLeft(), drawing, QRect(source, rect.size()));
        }
        QCOMPARE(written, painted);
    }
    void pixelsWrittenOnlyWhereThePainterWouldStoreThem()
    {
        QImage image(20, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        const QImage before = image.copy();
        auto none = [](QPainter &p) { return !widgets::qt::ScreenPixels::of(p).has_value(); };
        {
            QPainter p(&image);
            p.scale(2, 2); // a window scaled for the room
            QVERIFY(none(p));
        }
        {
            QPainter p(&image);
            p.translate(0.5, 0);
            QVERIFY(none(p));
        }
        {
            QPainter p(&image);
            p.setCompositionMode(QPainter::CompositionMode_Xor);
            QVERIFY(none(p));
        }
        {
            QPainter p(&image);
            p.setOpacity(0.5);
            QVERIFY(none(p));
        }
        {
            QImage scaled(40, 40, QImage::Format_RGB32);
            scaled.setDevicePixelRatio(2);
            QPainter p(&scaled);
            QVERIFY(none(p));
        }
        {
            QImage small(20, 20, QImage::Format_RGB16);
            QPainter p(&small);
            QVERIFY(none(p));
        }
        {
            QPainter p(&image);
            const auto pixels = widgets::qt::ScreenPixels::of(p);
            QVERIFY(pixels.has_value());
            // A colour seen through, or an image of another format, is left to the painter.
            QVERIFY(!pixels->fill(QRect(0, 0, 5, 5), QColor(255, 0, 0, 128)));
            QImage other(10, 10, QImage::Format_RGB888);
            other.fill(Qt::black);
            QVERIFY(!pixels->copy(QRect(0, 0, 5, 5), other, QPoint()));
        }
        QCOMPARE(image, before);
    }

    // A text box whose text changes (the time box, the tags, at every step) repaints its text
    // area and not its frame, and what it then shows is what a fresh paint gives: with and
    // without the focus (whose highlight lies on the frame), in the sizes and faces of the
    // time box and the two tags.
    void newTextRepaintsOnlyTheTextArea_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("align");
        QTest::addColumn<bool>("focused");
        const int right = int(widgets::Align::Right), centred = int(widgets::Align::Center);
        QTest::newRow("time box") << 81 << 33 << 18.0 << false << right << false;
        QTest::newRow("time box, focused") << 81 << 33 << 18.0 << false << right << true;
        QTest::newRow("time tag") << 65 << 36 << 20.25 << false << right << false;
        QTest::newRow("time tag, focused") << 65 << 36 << 20.25 << false << right << true;
        QTest::newRow("difference tag") << 65 << 28 << 14.25 << true << centred << false;
        QTest::newRow("difference tag, focused") << 65 << 28 << 14.25 << true << centred << true;
    }
    void newTextRepaintsOnlyTheTextArea()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, points);
        QFETCH(bool, bold);
        QFETCH(int, align);
        QFETCH(bool, focused);
        FormFixture fx;
        widgets::TextBox box(fx.form);
        box.setGeometry(104, 56, width, height);
        box.setFont(widgets::gothicFont(points, bold));
        box.setAlignment(widgets::Align(align));
        box.setText("0.0");
        QVERIFY(fx.show());
        QWidget *edit = widgets::qt::widgetOf(box);
        if (focused) {
            edit->setFocus();
            QTRY_VERIFY(edit->hasFocus());
        }
        QTest::qWait(30);
        QWidget *window = widgets::qt::windowOf(fx.form);
        auto onScreen = [window] {
            QApplication::processEvents();
            return QGuiApplication::primaryScreen()
                ->grabWindow(window->winId())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        PaintSpy spy(edit);
        // Two changes in turn: the second paints over what the first left on the screen.
        for (const char *text : {"12.5", "300.0", "8"}) {
            spy.painted = QRegion();
            box.setText(text);
            QTRY_VERIFY(!spy.painted.isEmpty());
            QApplication::processEvents();
            QVERIFY(!spy.painted.contains(QPoint(0, 0)));
            QVERIFY(!spy.painted.contains(QPoint(width / 2, 0)));
            QVERIFY(!spy.painted.contains(QPoint(width - 1, height - 1)));
            QVERIFY(spy.painted.contains(QPoint(width / 2, height / 2)));
            // The screen's pixels of the window against a fresh paint of it.
            QCOMPARE(onScreen(), fx.render());
            QCOMPARE(edit->property("text").toString(), QString::fromUtf8(text));
        }
        // The same text again repaints nothing.
        spy.painted = QRegion();
        box.setText("8");
        QApplication::processEvents();
        QVERIFY(spy.painted.isEmpty());
    }

    // The rects a flush names are joined where that adds only a few pixels: a row of a line's
    // pieces becomes one rect, pieces stepping down a slant or far apart stay apart, and what
    // the parts cover always holds every named rect.
    void repaintPartsJoinNearlyTouching_data()
    {
        using Rects = QList<QRect>;
        QTest::addColumn<Rects>("named");
        QTest::addColumn<Rects>("parts");
        QTest::newRow("side by side, same rows")
            << Rects{{0, 0, 16, 5}, {16, 0, 16, 5}, {32, 0, 16, 5}} << Rects{{0, 0, 48, 5}};
        QTest::newRow("overlapping") << Rects{{10, 10, 20, 20}, {15, 15, 20, 20}} << Rects{{10, 10, 25, 25}};
        QTest::newRow("inside another") << Rects{{0, 0, 50, 50}, {5, 5, 3, 3}} << Rects{{0, 0, 50, 50}};
        QTest::newRow("a slant's pieces, a step apart")
            << Rects{{0, 0, 16, 16}, {16, 16, 16, 16}} << Rects{{0, 0, 16, 16}, {16, 16, 16, 16}};
        QTest::newRow("a few pixels apart, small")
            << Rects{{0, 0, 8, 8}, {10, 0, 8, 8}} << Rects{{0, 0, 18, 8}};
        QTest::newRow("far apart") << Rects{{0, 0, 8, 8}, {300, 200, 8, 8}}
                                   << Rects{{0, 0, 8, 8}, {300, 200, 8, 8}};
        QTest::newRow("one pixel off the edge, long")
            << Rects{{0, 0, 200, 3}, {0, 4, 200, 3}} << Rects{{0, 0, 200, 3}, {0, 4, 200, 3}};
        QTest::newRow("empty") << Rects{{0, 0, 8, 8}, {4, 4, 0, 0}} << Rects{{0, 0, 8, 8}};
        // Only the latest few are tried: a rect touching one named long before stays apart.
        Rects many{{0, 0, 4, 4}}, kept{{0, 0, 4, 4}};
        for (int i = 1; i <= widgets::qt::repaintJoinLookBack; ++i) {
            many.push_back({100 * i, 100, 4, 4});
            kept.push_back({100 * i, 100, 4, 4});
        }
        many.push_back({4, 0, 4, 4});
        kept.push_back({4, 0, 4, 4});
        QTest::newRow("touching one named long before") << many << kept;
    }
    void repaintPartsJoinNearlyTouching()
    {
        using Rects = QList<QRect>;
        QFETCH(Rects, named);
        QFETCH(Rects, parts);
        std::vector<QRect> got;
        for (const QRect &r : named)
            widgets::qt::addRepaintPart(got, r);
        QCOMPARE(Rects(got.begin(), got.end()), parts);
        QRegion covered;
        for (const QRect &p : got)
            covered += p;
        for (const QRect &r : named)
            QVERIFY(r.isEmpty() || covered.contains(r));
    }

    // A step repaints scores of small rects, the nearly touching ones joined. After every step
    // the screen must show what a fresh paint shows: on the window and on the picture box over
    // a drawing, with lines, shapes and captions crossing one another and a text box above.
    void partRepaintsMatchFreshPaint()
    {
        FormFixture fx(640, 480, Qt::white);
        widgets::PictureBox box(fx.form);
        box.setGeometry(300, 40, 320, 260);
        box.setBackColor(widgets::Color::rgb(0xFFFFE0));
        box.setDrawWidth(3);
        widgets::TextBox time(fx.form);
        time.setGeometry(20, 400, 81, 33);
        time.setFont(widgets::gothicFont(18));
        time.setText("0.0");

        struct Lights {
            std::vector<std::unique_ptr<widgets::Line>> ticks;
            std::unique_ptr<widgets::Line> trace, guide;
            std::unique_ptr<widgets::Shape> marker;
            std::unique_ptr<widgets::Label> plain, clear;
        };
        auto lightsOn = [](widgets::Container &on) {
            Lights l;
            for (int i = 0; i < 10; ++i) {
                l.ticks.push_back(std::make_unique<widgets::Line>(on));
                l.ticks.back()->setBorderWidth(2);
                l.ticks.back()->setColor(widgets::Color::rgb(0x0000FF));
            }
            l.trace = std::make_unique<widgets::Line>(on);
            l.trace->setBorderWidth(4);
            l.trace->setColor(widgets::Color::rgb(0xFF0000));
            l.guide = std::make_unique<widgets::Line>(on);
            l.guide->setDashed(true);
            l.marker = std::make_unique<widgets::Shape>(on);
            l.marker->setKind(widgets::Shape::Kind::Circle);
            l.marker->setFill(widgets::Color::rgb(0x00C000));
            l.marker->setBorder(widgets::Color::rgb(0));
            l.plain = std::make_unique<widgets::Label>(on);
            l.plain->setFont(widgets::gothicFont(14.25, true));
            l.plain->setColors(widgets::Color::rgb(0xFFFF00), widgets::Color::rgb(0));
            l.plain->setAutoSize(true);
            l.clear = std::make_unique<widgets::Label>(on);
            l.clear->setFont(widgets::gothicFont(20.25));
            l.clear->setColors(widgets::Color{}, widgets::Color::rgb(0x800080));
            l.clear->setAutoSize(true);
            return l;
        };
        auto place = [](Lights &l, int step) {
            for (int i = 0; i < int(l.ticks.size()); ++i) {
                const float x = float(10 + 29 * i + step), y = float(20 + 23 * i + 2 * step);
                l.ticks[std::size_t(i)]->setEnds(x, y, x + 7, y);
            }
            l.trace->setEnds(5, 240, float(20 + 9 * step), float(230 - 7 * step));
            l.guide->setEnds(float(40 + 3 * step), 10, float(40 + 3 * step), 250);
            l.marker->setGeometry(float(30 + 5 * step), float(150 - 3 * step), 21, 21);
            l.plain->setGeometry(float(25 + 4 * step), float(170 - 2 * step), 10, 10);
            l.plain->setCaption(std::to_string(step * 7) + ".5m");
            l.clear->setGeometry(float(60 + 3 * step), float(120 - step), 10, 10);
            l.clear->setCaption(step % 2 ? "Ｃさん" : "太字");
        };
        Lights onForm = lightsOn(fx.form), onBox = lightsOn(box);
        place(onForm, 0);
        place(onBox, 0);
        for (int i = 0; i < 40; ++i)
            box.drawSegment(float(5 * i), float(3 * i), float(5 * i + 40), float(200 - 4 * i),
                            widgets::Color::rgb(0x00A0A0));
        QVERIFY(fx.show());
        QTest::qWait(30);
        QWidget *window = widgets::qt::windowOf(fx.form);
        PaintSpy spy(widgets::qt::surfaceOf(fx.form));
        for (int step = 1; step <= 12; ++step) {
            spy.painted = QRegion();
            place(onForm, step);
            place(onBox, step);
            time.setText(std::to_string(step) + ".0");
            QTRY_VERIFY(!spy.painted.isEmpty());
            QApplication::processEvents();
            // Many separate rects even after joining, as in a run.
            QVERIFY(spy.painted.rectCount() >= 8);
            const QImage shown = QGuiApplication::primaryScreen()
                                     ->grabWindow(window->winId())
                                     .toImage()
                                     .convertToFormat(QImage::Format_RGB32);
            widgets::qt::setPaintsThroughPictures(false);
            const QImage straight = fx.render();
            widgets::qt::setPaintsThroughPictures(true);
            QCOMPARE(shown, straight);
        }
    }

    // A trace grows from its origin a step at a time, its far end rounded to whole pixels, on
    // the window and on a picture box, across a grid line: the part repainted holds every
    // pixel that differs between a fresh paint before and after the step, and the screen then
    // shows what a fresh paint shows.
    void growingTraceRepaintsWhatDiffers_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("dy");
        QTest::addColumn<bool>("onBox");
        QTest::newRow("shallow, window") << 5 << 1.0 << -0.43 << false;
        QTest::newRow("steep, window") << 5 << 0.8 << -1.9 << false;
        QTest::newRow("diagonal, box") << 5 << 1.0 << -1.0 << true;
        QTest::newRow("wide, falling to the left, box") << 8 << -1.1 << 0.35 << true;
        QTest::newRow("thin, window") << 2 << 1.0 << -0.61 << false;
    }
    void growingTraceRepaintsWhatDiffers()
    {
        QFETCH(int, width);
        QFETCH(double, dx);
        QFETCH(double, dy);
        QFETCH(bool, onBox);
        FormFixture fx(420, 420, Qt::white);
        widgets::PictureBox box(fx.form);
        if (onBox)
            box.setGeometry(7, 9, 405, 405);
        else
            box.setGeometry(400, 400, 10, 10);
        box.setBackColor(widgets::Color::rgb(0xFFFFE0));
        widgets::Container &on = onBox ? static_cast<widgets::Container &>(box) : fx.form;
        widgets::Line grid(on);
        grid.setEnds(0, 200, 400, 200);
        widgets::Line trace(on);
        trace.setBorderWidth(std::int16_t(width));
        trace.setColor(widgets::Color::rgb(0xFF0000));
        const double ox = dx > 0 ? 20 : 380, oy = dy > 0 ? 20 : 380;
        auto end = [&](int step) {
            return widgets::Point{int(std::lround(ox + dx * step)), int(std::lround(oy + dy * step))};
        };
        const int first = 6;
        trace.setEnds(float(ox), float(oy), float(end(first).x), float(end(first).y));
        QVERIFY(fx.show());
        QTest::qWait(30);
        QWidget *window = widgets::qt::windowOf(fx.form);
        QWidget *surface = onBox ? widgets::qt::surfaceOf(box) : widgets::qt::surfaceOf(fx.form);
        const QPoint offset = surface->mapTo(window, QPoint(0, 0));
        PaintSpy spy(surface);
        QImage before = fx.render();
        for (int step = first + 1; step <= first + 200; step += step < first + 20 ? 1 : 7) {
            spy.painted = QRegion();
            trace.setEnds(float(ox), float(oy), float(end(step).x), float(end(step).y));
            QTRY_VERIFY(!spy.painted.isEmpty());
            const QRegion repainted = spy.painted; // before a fresh paint repaints it all
            const QImage shown = QGuiApplication::primaryScreen()
                                     ->grabWindow(window->winId())
                                     .toImage()
                                     .convertToFormat(QImage::Format_RGB32);
            const QImage fresh = fx.render();
            QCOMPARE(shown, fresh);
            for (int y = 0; y < fresh.height(); ++y)
                for (int x = 0; x < fresh.width(); ++x)
                    if (rgb(before, x, y) != rgb(fresh, x, y) && !repainted.contains(QPoint(x, y) - offset))
                        QFAIL(qPrintable(QStringLiteral("step %1: (%2, %3) changed, not repainted")
                                             .arg(step)
                                             .arg(x)
                                             .arg(y)));
            before = fresh;
        }
    }

    // A tag moves a pixel at every step and repaints its whole box, frame and all, copied
    // from a picture where what lies beneath its smoothed corners is as before: the screen
    // must show what a fresh paint shows, with lines and a caption passing beneath the
    // corners, with new texts and with the same text again, in the tags' sizes and colours.
    void movedTagMatchesFreshPaint()
    {
        FormFixture fx(400, 200, Qt::white);
        widgets::Line across(fx.form), down(fx.form);
        across.setColor(widgets::Color::rgb(0x0000FF));
        across.setBorderWidth(2);
        across.setEnds(0, 60, 399, 60);
        down.setColor(widgets::Color::rgb(0xFF0000));
        down.setBorderWidth(3);
        down.setEnds(150, 0, 150, 199);
        widgets::Label note(fx.form);
        note.setFont(widgets::gothicFont(14.25, true));
        note.setColors(widgets::Color::rgb(0xFFFF00), widgets::Color::rgb(0));
        note.setAutoSize(true);
        note.setGeometry(180, 80, 10, 10);
        note.setCaption("1600m");
        struct Tag {
            std::unique_ptr<widgets::TextBox> box;
            int width, height;
        };
        Tag tags[] = {{std::make_unique<widgets::TextBox>(fx.form), 65, 36},
                      {std::make_unique<widgets::TextBox>(fx.form), 65, 28}};
        tags[0].box->setFont(widgets::gothicFont(20.25));
        tags[0].box->setAlignment(widgets::Align::Right);
        tags[0].box->setColors(widgets::Color::rgb(0xFFFFFF), widgets::Color::rgb(0));
        tags[1].box->setFont(widgets::gothicFont(14.25, true));
        tags[1].box->setAlignment(widgets::Align::Center);
        tags[1].box->setColors(widgets::Color::rgb(0xC0FFFF), widgets::Color::rgb(0xFF0000));
        auto place = [&](int step) {
            tags[0].box->setGeometry(float(100 + step), 40, float(tags[0].width), float(tags[0].height));
            tags[1].box->setGeometry(float(120 + step), float(70 + step / 3), float(tags[1].width),
                                     float(tags[1].height));
            // A new text on most steps, the same text on some.
            tags[0].box->setText(std::to_string(step / 2) + ".0");
            tags[1].box->setText(std::to_string(step * 16 / 3));
        };
        place(0);
        QVERIFY(fx.show());
        // No text cursor blinking in either box, as in a run.
        for (const Tag &tag : tags)
            widgets::qt::widgetOf(*tag.box)->setFocusPolicy(Qt::NoFocus);
        widgets::qt::windowOf(fx.form)->setFocus();
        QTest::qWait(30);
        QWidget *window = widgets::qt::windowOf(fx.form);
        auto shown = [window] {
            return QGuiApplication::primaryScreen()
                ->grabWindow(window->winId())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        auto straight = [&fx] {
            widgets::qt::setPaintsThroughPictures(false);
            const QImage fresh = fx.render();
            widgets::qt::setPaintsThroughPictures(true);
            return fresh;
        };
        for (int step = 1; step <= 80; ++step) {
            place(step);
            QApplication::processEvents();
            // The screen's pixels against a fresh paint every few steps (a grab is slow), once
            // the step's paint has come: a wrong pixel stays wrong.
            if (step % 4 == 0)
                QTRY_COMPARE(shown(), straight());
        }
    }

    // The picture box's sunken border, repainted in part where something beside it changes
    // (a guide ends at its outer edge at every step), shows the same as a fresh paint.
    void borderRepaintedInPart_data()
    {
        QTest::addColumn<QRect>("part");
        QTest::newRow("across the left side") << QRect(40, 100, 20, 3);
        QTest::newRow("across the top side") << QRect(120, 46, 5, 8);
        QTest::newRow("across the right side") << QRect(345, 60, 10, 30);
        QTest::newRow("across the bottom side") << QRect(200, 255, 30, 10);
        QTest::newRow("over a corner") << QRect(345, 255, 10, 10);
        QTest::newRow("one pixel of the inner shadow") << QRect(51, 120, 1, 1);
    }
    void borderRepaintedInPart()
    {
        QFETCH(QRect, part);
        FormFixture fx;
        widgets::PictureBox box(fx.form);
        box.setGeometry(50, 50, 300, 210);
        QVERIFY(fx.show());
        QTest::qWait(30);
        QWidget *window = widgets::qt::windowOf(fx.form);
        fx.form.repaint(widgets::qt::fromQRect(part));
        QTest::qWait(30);
        QApplication::processEvents();
        const QImage onScreen = QGuiApplication::primaryScreen()
                                    ->grabWindow(window->winId())
                                    .toImage()
                                    .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(onScreen, fx.render());
    }

    // The teacher's pen shows at once: a stroke is painted as soon as its move has been
    // handled, however lately the last paint went out and even while the window owes a frame
    // to a change that waits for it; not a few milliseconds later, nor at the next 16-ms frame.
    void strokePaintedAtOnce_data()
    {
        QTest::addColumn<int>("sincePaintMs");
        QTest::addColumn<bool>("frameOwed");
        QTest::newRow("long after a paint") << 6 << false;
        QTest::newRow("right after a paint") << 0 << false;
        QTest::newRow("while a frame is owed") << 0 << true;
    }
    void strokePaintedAtOnce()
    {
        QFETCH(int, sincePaintMs);
        QFETCH(bool, frameOwed);
        FormFixture fx;
        widgets::PictureBox box(fx.form);
        box.setGeometry(10, 10, 300, 200);
        box.setDrawWidth(2);
        widgets::TextBox time(fx.form);
        time.setGeometry(320, 10, 60, 24);
        QVERIFY(fx.show());
        QTest::qWait(30);
        PaintSpy spy(widgets::qt::surfaceOf(box));
        PaintSpy timeSpy(widgets::qt::widgetOf(time));
        const widgets::Color red = widgets::Color::rgb(0xFF0000);

        fx.form.repaintNow();
        QThread::msleep(static_cast<unsigned long>(sincePaintMs));
        QElapsedTimer sincePaint;
        sincePaint.start();
        spy.painted = QRegion();
        timeSpy.painted = QRegion();
        if (frameOwed) {
            // A new time text right after a paint waits for the next frame.
            time.setText("1.5");
            QCoreApplication::sendPostedEvents();
            if (sincePaint.elapsed() < 10)
                QVERIFY(timeSpy.painted.isEmpty());
        }
        box.drawSegment(20, 20, 60, 40, red);
        QCoreApplication::sendPostedEvents();
        QVERIFY(spy.painted.contains(QRect(20, 20, 41, 21)));
        // What was owed goes out with the stroke.
        if (frameOwed)
            QVERIFY(!timeSpy.painted.isEmpty());
    }
};

int main(int argc, char *argv[])
{
    return widgets::qt::runTest<PaintingTest>(argc, argv);
}
#include "painting_test.moc"
