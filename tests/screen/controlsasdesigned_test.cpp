// The windowed controls as the lesson's layout places them, read off the start-up picture:
// where each one shows, the face of each graphical button, and the size of every font in
// pixels. The layout is written out here from the design, not read from the program's own
// tables, so that a wrong entry there shows.

#include "tests/support/designnames.h"
#include "tests/support/lessonfixture.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>

#include <map>

using lessontest::LessonWindow;

namespace {

// The containers' client origins in the window: gamen inside its 2-px border, the two run
// frames at their corners.
enum class In { Window, Gamen, Frame1, Frame2 };
QPoint origin(In in)
{
    switch (in) {
    case In::Gamen:
        return {450, 10};
    case In::Frame1:
        return {136, 416};
    case In::Frame2:
        return {8, 416};
    case In::Window:
        break;
    }
    return {0, 0};
}

// How a control shows on the picture. A block paints up to its edges (buttons, text boxes,
// the combo box, the picture box); a frame from its caption down; a tick box shows its mark
// at its left edge, centred in its height, with its caption, if any, after it.
enum class Kind { Block, Frame, Tick };

// Points to pixels at the window's 96 dpi, as the design's sizes come out on the screen.
struct Size {
    double points;
    int pixels;
};
constexpr Size pt9{9, 12}, pt9_75{9.75, 13}, pt12{12, 16}, pt14_25{14.25, 19}, pt18{18, 24},
    pt20_25{20.25, 27}, pt21{21, 28}, pt21_75{21.75, 29};

struct Windowed {
    const char *name;
    Kind kind;
    In in;
    int left, top, width, height;
    Size font;
    bool bold = false;
    QRgb face = 0; // graphical buttons: the colour of the face; 0 for the other controls
};

const Windowed windowed[] = {
    {"gamen", Kind::Block, In::Window, 448, 8, 569, 673, pt9},
    // Left panel.
    {"Text1", Kind::Block, In::Window, 104, 56, 81, 33, pt18},
    {"Command3", Kind::Block, In::Window, 24, 136, 89, 33, pt12, false, 0x80FF80},
    {"Check7(0)", Kind::Tick, In::Window, 176, 176, 63, 17, pt12},
    {"Check7(1)", Kind::Tick, In::Window, 176, 200, 63, 17, pt12},
    {"Check7(2)", Kind::Tick, In::Window, 176, 224, 63, 17, pt12},
    {"Check5", Kind::Tick, In::Window, 104, 272, 17, 17, pt9},
    {"Check1", Kind::Tick, In::Window, 232, 272, 17, 17, pt9},
    {"Check2", Kind::Tick, In::Window, 104, 336, 17, 17, pt9},
    {"Check3", Kind::Tick, In::Window, 232, 336, 17, 17, pt9},
    {"Check6", Kind::Tick, In::Window, 104, 368, 17, 17, pt9},
    {"Check4", Kind::Tick, In::Window, 232, 368, 17, 17, pt9},
    {"Frame2", Kind::Frame, In::Window, 8, 416, 121, 257, pt12},
    {"Command4", Kind::Block, In::Frame2, 24, 24, 81, 33, pt12, false, 0xFFC0FF},
    {"Command5", Kind::Block, In::Frame2, 8, 64, 105, 33, pt12, false, 0xC0C0FF},
    {"Command10", Kind::Block, In::Frame2, 24, 104, 81, 33, pt12, false, 0xFFE0C0},
    {"Command11", Kind::Block, In::Frame2, 8, 144, 105, 33, pt12, false, 0xC0FFFF},
    {"Command6", Kind::Block, In::Frame2, 56, 200, 49, 41, pt12, false, 0xFFC080},
    {"Frame1", Kind::Frame, In::Window, 136, 416, 121, 193, pt12},
    {"Command1", Kind::Block, In::Frame1, 16, 24, 81, 33, pt12, false, 0xFFC0FF},
    {"Command2", Kind::Block, In::Frame1, 8, 64, 105, 33, pt12, false, 0xC0C0FF},
    {"Command8", Kind::Block, In::Frame1, 16, 104, 81, 33, pt12, false, 0xFFE0C0},
    {"Command9", Kind::Block, In::Frame1, 8, 144, 105, 33, pt12, false, 0xC0FFFF},
    // Inside gamen: the pens, "CLS", the tags, the speed box and "終了".
    {"Option1(4)", Kind::Tick, In::Gamen, 528, 8, 41, 17, pt9},
    {"Option1(5)", Kind::Tick, In::Gamen, 480, 32, 41, 17, pt9},
    {"Option1(6)", Kind::Tick, In::Gamen, 528, 32, 41, 17, pt9},
    {"Option1(10)", Kind::Tick, In::Gamen, 480, 56, 41, 17, pt9},
    {"Option1(11)", Kind::Tick, In::Gamen, 528, 56, 41, 17, pt9},
    {"Option1(7)", Kind::Tick, In::Gamen, 480, 80, 65, 17, pt9},
    {"Option1(0)", Kind::Tick, In::Gamen, 528, 112, 41, 17, pt9},
    {"Option1(1)", Kind::Tick, In::Gamen, 480, 136, 41, 17, pt9},
    {"Option1(2)", Kind::Tick, In::Gamen, 528, 136, 41, 17, pt9},
    {"Option1(8)", Kind::Tick, In::Gamen, 480, 160, 41, 17, pt9},
    {"Option1(9)", Kind::Tick, In::Gamen, 528, 160, 41, 17, pt9},
    {"Option1(3)", Kind::Tick, In::Gamen, 480, 184, 65, 17, pt9},
    {"Command7", Kind::Block, In::Gamen, 480, 208, 81, 25, pt12},
    {"Text2", Kind::Block, In::Gamen, 496, 240, 65, 36, pt20_25},
    {"Text3", Kind::Block, In::Gamen, 496, 280, 65, 28, pt14_25, true},
    {"Combo1", Kind::Block, In::Gamen, 512, 592, 41, 21, pt9_75},
    {"end", Kind::Block, In::Gamen, 472, 624, 81, 33, pt12, false, 0xC0C0FF},
};

const Windowed &row(const QString &name)
{
    for (const Windowed &w : windowed)
        if (name == QLatin1String(w.name))
            return w;
    qFatal("no row %s", qPrintable(name));
}

QRect placeOf(const Windowed &w)
{
    return QRect(w.left, w.top, w.width, w.height).translated(origin(w.in));
}

QString str(const QRect &r)
{
    return QStringLiteral("(%1, %2) %3 x %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The pixels that differ between two pictures, as one bounding rectangle.
QRect difference(const QImage &a, const QImage &b)
{
    QRect changed;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    return changed;
}

// The colour found most often in a rectangle.
QRgb commonColour(const QImage &image, QRect r)
{
    std::map<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[image.pixel(x, y) & 0xFFFFFF];
    return std::max_element(counts.begin(), counts.end(),
                            [](auto &a, auto &b) { return a.second < b.second; })
        ->first;
}

} // namespace

class ControlsAsDesignedTest : public QObject {
    Q_OBJECT

    LessonWindow *w = nullptr;
    QImage frame;

    // The start-up picture with nothing holding the focus, so that no text cursor blinks
    // and no focus mark moves when a control is hidden.
    QImage picture()
    {
        if (QWidget *focus = QApplication::focusWidget())
            focus->clearFocus();
        return w->render();
    }

private slots:
    void initTestCase()
    {
        w = new LessonWindow;
        frame = picture();
        QCOMPARE(frame.size(), QSize(1024, 687));
    }
    void cleanupTestCase() { delete w; }

    void everyControlShowsWhereTheLayoutPutsIt_data()
    {
        QTest::addColumn<QString>("name");
        for (const Windowed &c : windowed)
            QTest::newRow(c.name) << QString::fromLatin1(c.name);
    }
    // What a control adds to the picture, found by hiding it: it must lie in the control's
    // place and, for a block, reach every edge of it.
    void everyControlShowsWhereTheLayoutPutsIt()
    {
        QFETCH(QString, name);
        const Windowed &c = row(name);
        widgets::WindowedControl &control = lessontest::windowedControl(w->f, name.toStdString());
        control.setVisible(false);
        const QImage without = picture();
        control.setVisible(true);
        QCOMPARE(picture(), frame);
        const QRect place = placeOf(c), shown = difference(frame, without);
        const QString seen = QStringLiteral("shows at %1, placed at %2").arg(str(shown), str(place));
        QVERIFY2(place.contains(shown), qPrintable(seen));
        switch (c.kind) {
        case Kind::Block:
            QVERIFY2(shown == place, qPrintable(seen));
            break;
        case Kind::Frame:
            // The etched edge runs down from the middle of the caption.
            QVERIFY2(shown.left() == place.left() && shown.right() == place.right() &&
                         shown.bottom() == place.bottom() && shown.top() - place.top() <= 2,
                     qPrintable(seen));
            break;
        case Kind::Tick:
            QVERIFY2(shown.left() - place.left() <= 1 &&
                         std::abs((shown.top() + shown.bottom()) - (place.top() + place.bottom())) <= 1,
                     qPrintable(seen));
            break;
        }
    }

    void graphicalButtonFaces_data()
    {
        QTest::addColumn<QString>("name");
        for (const Windowed &c : windowed)
            if (QLatin1String(c.name).startsWith(QLatin1String("Command")) || QLatin1String(c.name) == "end")
                QTest::newRow(c.name) << QString::fromLatin1(c.name);
    }
    // A graphical button shows its colour on its face; "CLS" has the standard grey face.
    void graphicalButtonFaces()
    {
        QFETCH(QString, name);
        const Windowed &c = row(name);
        const QRgb face = commonColour(frame, placeOf(c).adjusted(2, 2, -2, -2));
        if (c.face)
            QCOMPARE(QString::number(face, 16), QString::number(c.face, 16));
        else
            QVERIFY2(qRed(face) == qGreen(face) && qGreen(face) == qBlue(face) && qGray(face) > 0xC0 &&
                         qGray(face) < 0xFF,
                     qPrintable(QString::number(face, 16)));
    }

    void windowedControlFontsInPixels_data()
    {
        QTest::addColumn<QString>("name");
        for (const Windowed &c : windowed)
            QTest::newRow(c.name) << QString::fromLatin1(c.name);
    }
    void windowedControlFontsInPixels()
    {
        QFETCH(QString, name);
        const Windowed &c = row(name);
        const QFont font = widgets::qt::widgetOf(lessontest::windowedControl(w->f, name.toStdString()))->font();
        QVERIFY2(QFontInfo(font).pixelSize() == c.font.pixels,
                 qPrintable(QStringLiteral("%1 pt came out as %2 px, not %3")
                                .arg(c.font.points)
                                .arg(QFontInfo(font).pixelSize())
                                .arg(c.font.pixels)));
        QCOMPARE(font.bold(), c.bold);
    }

    // An auto-size label is as wide as its caption in its font: measured here with the
    // window's face at the design's size in pixels.
    void autoSizeLabelFontsInPixels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("points");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<bool>("bold");
        const struct {
            const char *name;
            Size font;
            bool bold;
        } labels[] = {
            {"Label6", pt21_75, false},     {"Label1", pt21_75, false},     {"Label2", pt21_75, false},
            {"Label11", pt14_25, false},    {"Label7", pt14_25, false},     {"Label8", pt14_25, false},
            {"Label9", pt14_25, false},     {"Label12", pt14_25, false},    {"Label10", pt14_25, false},
            {"Label4(0)", pt14_25, true},   {"Label4(3)", pt14_25, true},   {"Label5", pt14_25, true},
            {"Label4(2)", pt9, true},       {"Label4(1)", pt9, false},      {"Label3", pt12, false},
            {"Label13(0)", pt21, false},    {"Label13(1)", pt21, false},    {"Label13(2)", pt21, false},
            {"Label14", pt18, false},       {"Label15", pt21, false},       {"Label16(0)", pt20_25, false},
            {"Label16(1)", pt20_25, false}, {"Label16(2)", pt20_25, false}, {"Label16(3)", pt20_25, false},
            {"Label16(4)", pt20_25, false}, {"Label16(5)", pt20_25, false}, {"Label16(6)", pt20_25, false},
            {"Label17", pt18, false},
        };
        for (const auto &l : labels)
            QTest::newRow(l.name) << QString::fromLatin1(l.name) << l.font.points << l.font.pixels << l.bold;
    }
    void autoSizeLabelFontsInPixels()
    {
        QFETCH(QString, name);
        QFETCH(double, points);
        QFETCH(int, pixels);
        QFETCH(bool, bold);
        const widgets::Label &l = lessontest::label(w->f, name.toStdString());
        QFont font(QFontInfo(widgets::qt::widgetOf(w->f.Command3)->font()).family());
        font.setPixelSize(pixels);
        font.setBold(bold);
        const int width = QFontMetrics(font).horizontalAdvance(QString::fromStdString(l.Caption()));
        QVERIFY2(l.Width() == float(width),
                 qPrintable(QStringLiteral("\"%1\" at %2 pt is %3 px wide, not %4 (%5 px)")
                                .arg(QString::fromStdString(l.Caption()))
                                .arg(points)
                                .arg(l.Width())
                                .arg(width)
                                .arg(pixels)));
    }

    // Kanji are one em wide, so a caption of kanji alone is as wide as the design says in
    // any proportional gothic face.
    void kanjiCaptionsAreWholeEms_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("width");
        QTest::newRow("Label2 \"分\", 21.75 pt") << "Label2" << 29;
        QTest::newRow("Label1 \"時間\", 21.75 pt") << "Label1" << 58;
        QTest::newRow("Label12 \"値\", 14.25 pt") << "Label12" << 19;
        QTest::newRow("Label10 \"値\", 14.25 pt") << "Label10" << 19;
        QTest::newRow("Label3 \"表示速度\", 12 pt") << "Label3" << 64;
        QTest::newRow("Label4(1) \"細字\", 9 pt") << "Label4(1)" << 24;
    }
    void kanjiCaptionsAreWholeEms()
    {
        QFETCH(QString, name);
        QFETCH(int, width);
        QCOMPARE(lessontest::label(w->f, name.toStdString()).Width(), float(width));
    }
};

int main(int argc, char *argv[])
{
    return widgets::qt::runTest<ControlsAsDesignedTest>(argc, argv, lesson::WindowFont());
}
#include "controlsasdesigned_test.moc"
