// The window's layout as the program builds it: the graph frame's lines, the window's size
// and margins, captions, the keyboard order, resizing and typing.

#include "tests/support/lessonfixture.h"

#include <QAbstractButton>
#include <QTest>

#include <map>
#include <vector>

using lessontest::LessonWindow;

namespace {

// QRgb without an alpha byte, so it only compares equal to values that went through at(), which
// clears alpha.
constexpr QRgb lawn = 0xC0FFC0;

QRgb at(const QImage &image, int x, int y)
{
    // QImage::pixel() returns alpha in the top byte: an opaque lawn pixel reads 0xFFC0FFC0, and
    // the mask turns it into 0xC0FFC0.
    return image.pixel(x, y) & 0xFFFFFF;
}

// Qt delivers keyboard focus only within an active window, so tests that read the focus or type
// call this first. It returns false when the wait times out, which the callers turn into a failure
// through QVERIFY.
bool activate(LessonWindow &w)
{
    QWidget *window = widgets::qt::windowOf(w.f.form);
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

// Whether the keyboard focus is on a control (on its own widget or one inside it).
bool hasFocus(widgets::WindowedControl &c)
{
    // With no focus widget in the application the pointer is null and the answer is simply false.
    QWidget *focus = QApplication::focusWidget();
    return focus && (focus == widgets::qt::widgetOf(c) || widgets::qt::widgetOf(c)->isAncestorOf(focus));
}

// Describes the focused widget for failure messages only; no check depends on its wording.
QString focusName(lesson::Form1 &f)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return QStringLiteral("nothing");
    // Only a direct child of gamen's widget gets the short name. A widget is not its own ancestor,
    // so gamen's own widget falls through to the general description.
    if (widgets::qt::widgetOf(f.gamen)->isAncestorOf(focus) &&
        focus->parentWidget() == widgets::qt::widgetOf(f.gamen))
        return QStringLiteral("gamen");
    // A widget class without a "text" property yields an invalid QVariant, which prints as an
    // empty pair of quotes.
    const QVariant text = focus->property("text");
    return QStringLiteral("%1 \"%2\" at %3,%4")
        .arg(QString::fromLatin1(focus->metaObject()->className()), text.toString())
        .arg(focus->x())
        .arg(focus->y());
}

} // namespace

// Each test builds its own LessonWindow, so clicks, typing and resizing in one test cannot leak
// into the next. Functions ending in _data fill the table that Qt Test feeds, row by row, to the
// function of the same name.
class LayoutTest : public QObject {
    Q_OBJECT
private slots:
    // The graph frame: 18 horizontal and 8 vertical lines, all shown; the axes 4 px, the grid
    // lines 2 px as element 0 was when they were loaded, all silver.
    void graphFrameLines()
    {
        LessonWindow w;
        auto &f = w.f;
        // The counts are checked before the loops, which index exactly these ranges.
        QCOMPARE(f.Line7.count(), 18);
        QCOMPARE(f.Line8.count(), 8);
        for (std::int16_t i = 0; i < 18; ++i) {
            QVERIFY(f.Line7[i].isVisible());
            QCOMPARE(f.Line7[i].BorderWidth(), std::int16_t(i == 0 ? 4 : 2));
            QCOMPARE(widgets::qt::toQColor(f.Line7[i].color()), QColor(0xC0C0C0));
            QCOMPARE(f.Line7[i].X1(), 79.0f);
            QCOMPARE(f.Line7[i].X2(), 430.0f);
            // Element 0 is the time axis at 375. The others climb from the bottom in steps of 41:
            // element 1 at 662, element 2 at 621, element 17 at 662 - 656 = 6.
            const float y = i == 0 ? 375.0f : float(662 - 41 * (i - 1));
            QCOMPARE(f.Line7[i].Y1(), y);
            QCOMPARE(f.Line7[i].Y2(), y);
            // Compares identity: the line has to sit in this very gamen object. The cast gives
            // both sides of QCOMPARE the same pointer type.
            QCOMPARE(&f.Line7[i].container(), static_cast<widgets::Container *>(&f.gamen));
        }
        for (std::int16_t i = 0; i < 8; ++i) {
            QVERIFY(f.Line8[i].isVisible());
            QCOMPARE(f.Line8[i].BorderWidth(), std::int16_t(i == 0 ? 4 : 2));
            QCOMPARE(widgets::qt::toQColor(f.Line8[i].color()), QColor(0xC0C0C0));
            // Element 0 is the distance axis at 80, then one line every 50 up to element 7 at 430,
            // where the horizontal lines end too. Y1 is the lower end, since y grows downwards.
            QCOMPARE(f.Line8[i].X1(), float(80 + 50 * i));
            QCOMPARE(f.Line8[i].X2(), float(80 + 50 * i));
            QCOMPARE(f.Line8[i].Y1(), 662.0f);
            QCOMPARE(f.Line8[i].Y2(), 6.0f);
        }
        // 662 - 41 * 7 = 375, so element 8 lies exactly on element 0.
        QCOMPARE(f.Line7[8].Y1(), f.Line7[0].Y1()); // a grid line on the time axis
    }

    // 1024 x 687 of client area; gamen 7 px from the right edge and 6 px from the bottom,
    // its client area at window (450, 10), 565 x 669.
    void windowSizeAndMargins()
    {
        LessonWindow w;
        auto &f = w.f;
        QWidget *window = widgets::qt::windowOf(f.form);
        QCOMPARE(window->size(), QSize(1024, 687));
        QCOMPARE(window->windowTitle(), QStringLiteral("４.比例と反比例 (by z.Quorin)"));
        const QRect outer = widgets::qt::widgetOf(f.gamen)->geometry();
        QCOMPARE(outer, QRect(448, 8, 569, 673));
        // 448 + 569 = 1017 leaves 7 px on the right; 8 + 673 = 681 leaves 6 px below.
        QCOMPARE(1024 - (outer.x() + outer.width()), 7);
        QCOMPARE(687 - (outer.y() + outer.height()), 6);
        QWidget *client = widgets::qt::surfaceOf(f.gamen);
        // The client area is the outer rectangle less a 2 px border on each side: 448 + 2 = 450
        // across, 569 - 4 = 565 wide, 673 - 4 = 669 high. mapTo() gives its origin in window
        // coordinates.
        QCOMPARE(QRect(client->mapTo(window, QPoint(0, 0)), client->size()), QRect(450, 10, 565, 669));
        const QImage frame = w.render();
        // The margins have to show as plain lawn in the picture too: all 7 columns right of gamen
        // in sampled rows, then all 6 rows below it in sampled columns.
        for (int y = 20; y < 680; y += 60)
            for (int x = 1017; x < 1024; ++x)
                QCOMPARE(at(frame, x, y), lawn);
        for (int x = 460; x < 1024; x += 50)
            for (int y = 681; y < 687; ++y)
                QCOMPARE(at(frame, x, y), lawn);
    }

    // The complete-graph boxes show their names; the six overlay switches are boxes only.
    void checkBoxCaptions()
    {
        LessonWindow w;
        auto &f = w.f;
        const QImage frame = w.render();
        const QString names[] = {QStringLiteral("Ａさん"), QStringLiteral("Ｂさん"),
                                 QStringLiteral("Ｃさん")};
        for (std::int16_t i = 0; i < 3; ++i) {
            auto &box = f.Check7[i];
            // The caption is read from the Qt widget, not from the wrapper, so the cast relies on
            // that widget being a QAbstractButton.
            QCOMPARE(qobject_cast<QAbstractButton *>(widgets::qt::widgetOf(box))->text(), names[i]);
            QCOMPARE(widgets::qt::widgetOf(box)->geometry(), QRect(176, 176 + 24 * i, 63, 17));
            // Counts dark pixels from 20 px right of the box's left edge, so that the check square
            // itself is not taken for text. For Left 176 these are columns 196 to 238.
            int ink = 0;
            for (int y = int(box.Top()); y < int(box.Top()) + 17; ++y)
                for (int x = int(box.Left()) + 20; x < int(box.Left()) + 63; ++x)
                    ink += qGray(frame.pixel(x, y)) < 0x60 ? 1 : 0;
            QVERIFY2(ink > 30, qPrintable(QString::number(ink)));
        }
        for (widgets::CheckBox *box : {&f.Check1, &f.Check2, &f.Check3, &f.Check4, &f.Check5, &f.Check6})
            QCOMPARE(widgets::qt::widgetOf(*box)->size(), QSize(17, 17));
        QCOMPARE(f.Check5.Value(), std::int16_t(1));
    }

    // Every check box and pen takes a click anywhere on its visible part, past its caption too.
    void boxesTakeClicksOnTheirWholeArea()
    {
        LessonWindow w;
        auto &f = w.f;
        QWidget *window = widgets::qt::windowOf(f.form);
        // Clicks one pixel inside the left or right end of the visible region. The event goes to
        // the native window, so Qt itself picks the widget under the point; a control covering the
        // box would get the click and the test would fail.
        auto clickAt = [&](widgets::WindowedControl &c, bool farEnd) {
            QWidget *b = widgets::qt::widgetOf(c);
            const QRect visible = b->visibleRegion().boundingRect();
            const QPoint p(farEnd ? visible.right() - 1 : visible.left() + 1, visible.center().y());
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, b->mapTo(window, p));
        };
        std::vector<widgets::CheckBox *> boxes = {&f.Check1, &f.Check2, &f.Check3,
                                                  &f.Check4, &f.Check5, &f.Check6};
        for (std::int16_t i = 0; i < 3; ++i)
            boxes.push_back(&f.Check7[i]);
        for (widgets::CheckBox *box : boxes)
            for (bool farEnd : {false, true}) {
                // Each click must flip the value between 0 and 1, so the two clicks together leave
                // the box as it was.
                const std::int16_t before = box->Value();
                clickAt(*box, farEnd);
                QCOMPARE(box->Value(), std::int16_t(1 - before));
            }
        for (std::int16_t i = 11; i >= 0; --i)
            for (bool farEnd : {true, false}) {
                // Another pen is chosen first (pen 1 for pen 0, otherwise pen 0). Without this, a
                // pen still chosen from the previous click would pass even if the click missed it.
                f.Option1[i == 0 ? 1 : 0].setValue(true);
                clickAt(f.Option1[i], farEnd);
                QVERIFY2(f.Option1[i].Value(), qPrintable(QStringLiteral("Option1(%1)").arg(i)));
            }
    }

    // Text1 holds the focus when the window opens; Tab walks the controls in the lesson's
    // order, skipping the disabled "次", the pens as one stop, and comes back to Text1.
    void keyboardOrder()
    {
        LessonWindow w;
        auto &f = w.f;
        QVERIFY(activate(w));
        QVERIFY2(hasFocus(f.Text1), qPrintable(focusName(f)));
        QVERIFY(!f.Command6.Enabled());
        // The first entry is only the starting point: the loop begins at index 1 and uses the
        // entry before it in the failure message. The repeated Text1 at the end checks that the
        // walk closes into a ring.
        std::vector<std::pair<const char *, widgets::WindowedControl *>> order = {
            {"Text1", &f.Text1},
            {"Command3", &f.Command3},
            {"Check1", &f.Check1},
            {"Check2", &f.Check2},
            {"Check3", &f.Check3},
            {"Check4", &f.Check4},
            {"Check5", &f.Check5},
            {"Check6", &f.Check6},
            {"Command1", &f.Command1},
            {"Command2", &f.Command2},
            {"Command4", &f.Command4},
            {"Command5", &f.Command5},
            {"gamen", &f.gamen},
            {"Option1(0)", &f.Option1[0]},
            {"Text3", &f.Text3},
            {"Text2", &f.Text2},
            {"Check7(0)", &f.Check7[0]},
            {"Check7(1)", &f.Check7[1]},
            {"end", &f.end},
            {"Combo1", &f.Combo1},
            {"Check7(2)", &f.Check7[2]},
            {"Command8", &f.Command8},
            {"Command9", &f.Command9},
            {"Command7", &f.Command7},
            {"Command10", &f.Command10},
            {"Command11", &f.Command11},
            {"Text1 again", &f.Text1},
        };
        QWindow *window = widgets::qt::windowOf(f.form)->windowHandle();
        for (std::size_t i = 1; i < order.size(); ++i) {
            QTest::keyClick(window, Qt::Key_Tab);
            QVERIFY2(hasFocus(*order[i].second),
                     qPrintable(QStringLiteral("expected %1 after %2, focus on %3")
                                    .arg(QString::fromLatin1(order[i].first),
                                         QString::fromLatin1(order[i - 1].first), focusName(f))));
        }
        // The pens are one stop: the chosen one takes the focus.
        f.Option1[7].setValue(true);
        // Starting from Command5 needs just two Tabs: gamen, then pen 7 in place of the pen 0 seen
        // in the full walk.
        widgets::qt::widgetOf(f.Command5)->setFocus();
        QTest::keyClick(window, Qt::Key_Tab);
        QVERIFY2(hasFocus(f.gamen), qPrintable(focusName(f)));
        QTest::keyClick(window, Qt::Key_Tab);
        QVERIFY2(hasFocus(f.Option1[7]), qPrintable(focusName(f)));
        // With "次" enabled it has its place after Command5.
        f.Command6.setEnabled(true);
        widgets::qt::widgetOf(f.Command5)->setFocus();
        QTest::keyClick(window, Qt::Key_Tab);
        QVERIFY2(hasFocus(f.Command6), qPrintable(focusName(f)));
        QTest::keyClick(window, Qt::Key_Tab);
        QVERIFY2(hasFocus(f.gamen), qPrintable(focusName(f)));
    }

    // Resizing the window moves nothing: what was on screen stays where it was.
    void resizingKeepsPositions_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("smaller") << QSize(800, 500);
        QTest::newRow("larger") << QSize(1400, 900);
        QTest::newRow("tiny") << QSize(120, 80);
    }
    void resizingKeepsPositions()
    {
        QFETCH(QSize, size);
        LessonWindow w;
        auto &f = w.f;
        widgets::qt::widgetOf(f.Command3)->setFocus(); // no blinking text cursor in the pictures
        const QImage before = w.render();
        widgets::qt::windowOf(f.form)->resize(size);
        // Lets the pending resize and layout events run, so that the next picture shows their
        // result.
        QApplication::processEvents();
        const QImage after = w.render();
        QCOMPARE(after.size(), size);
        // Only the area common to both pictures can be compared: 800 x 500 for "smaller", the
        // original 1024 x 687 for "larger".
        const QRect kept = QRect(QPoint(), size) & before.rect();
        QCOMPARE(after.copy(kept), before.copy(kept));
        // Runs only for the 1400 px wide row: the strip gained on the right must be lawn over the
        // full new height.
        for (int x = 1024; x < size.width(); x += 37)
            for (int y = 0; y < size.height(); y += 41)
                QCOMPARE(at(after, x, y), lawn);
        // Two probes guard against both pictures being equally blank: a marker's fill, and the
        // distance axis at gamen (80, 100).
        if (size.width() >= 1024) {
            QCOMPARE(at(after, 295, 384), QRgb(0xFF80FF));
            QCOMPARE(at(after, 450 + 80, 10 + 100), QRgb(0xC0C0C0));
        }
        // And back: the picture is as it was.
        widgets::qt::windowOf(f.form)->resize(1024, 687);
        QApplication::processEvents();
        QCOMPARE(w.render(), before);
        QCOMPARE(f.Shape1[0].Top(), 368.0f);
        QCOMPARE(widgets::qt::widgetOf(f.gamen)->geometry(), QRect(448, 8, 569, 673));
    }

    // Every text field takes what is typed, and typing runs nothing.
    void typingIntoTextFields_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        // The names double as keys of the map in typingIntoTextFields(), where at() throws for an
        // unknown one, so a new field has to be added in both places.
        for (const char *field : {"Text1", "Text2", "Text3", "Combo1"}) {
            QTest::addRow("%s, a number", field) << QString::fromLatin1(field) << QStringLiteral("100");
            QTest::addRow("%s, text", field) << QString::fromLatin1(field) << QStringLiteral("abc 12.5 xyz");
            QTest::addRow("%s, long", field) << QString::fromLatin1(field) << QString(300, QLatin1Char('9'));
        }
    }
    void typingIntoTextFields()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        LessonWindow w;
        auto &f = w.f;
        QVERIFY(activate(w));
        const std::map<QString, widgets::WindowedControl *> fields = {
            {"Text1", &f.Text1}, {"Text2", &f.Text2}, {"Text3", &f.Text3}, {"Combo1", &f.Combo1}};
        widgets::WindowedControl &c = *fields.at(field);
        const QImage before = w.render();
        w.type(c, typed);
        // The cast to TextBox is unchecked. Combo1 is read through its own member, and a further
        // field of another type would need its own branch as well.
        const std::string text =
            field == "Combo1" ? f.Combo1.Text() : static_cast<widgets::TextBox &>(c).Text();
        // The field must end up with the typed text alone, although Text1 starts with "0.0" and
        // Combo1 with "20".
        QCOMPARE(QString::fromStdString(text), typed);
        // Nothing else changed: the time, the run state, the other fields.
        QCOMPARE(f.tenths, 0.0f);
        QCOMPARE(QString::fromStdString(f.timeText), QStringLiteral("0.0"));
        if (field != "Text1")
            QCOMPARE(QString::fromStdString(f.Text1.Text()), QStringLiteral("0.0"));
        if (field != "Combo1")
            QCOMPARE(QString::fromStdString(f.Combo1.Text()), QStringLiteral("20"));
        const QImage after = w.render();
        const QRect box(widgets::qt::widgetOf(c)->mapTo(widgets::qt::windowOf(f.form), QPoint(0, 0)),
                        widgets::qt::widgetOf(c)->size());
        // The stored text alone is not enough: the field's pixels must have changed, while the
        // window's leftmost 100 columns must not have.
        QVERIFY(after.copy(box) != before.copy(box));
        QCOMPARE(after.copy(0, 0, 100, 687), before.copy(0, 0, 100, 687));
    }
};

// The .moc include after main() is needed because a Q_OBJECT class defined in a .cpp file has its
// meta-object code compiled there; without it the program does not link.
int main(int argc, char *argv[])
{
    return widgets::qt::runTest<LayoutTest>(argc, argv, lesson::WindowFont());
}
#include "layout_test.moc"
