// Windowed controls and control arrays: when Click handlers run (a user's click, a key, or a
// handler setting a value), what a disabled button does, and what a loaded array element is.

#include "tests/widgets/formfixture.h"
#include "widgets/checkbox.h"
#include "widgets/commandbutton.h"
#include "widgets/controlarray.h"
#include "widgets/frame.h"
#include "widgets/label.h"
#include "widgets/line.h"
#include "widgets/qt/scaledview.h"
#include "widgets/shape.h"
#include "widgets/textbox.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGraphicsProxyWidget>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

#include <functional>
#include <map>
#include <string>
#include <vector>

using widgetstest::FormFixture;

namespace {

bool shownChecked(widgets::WindowedControl &c)
{
    return qobject_cast<QAbstractButton *>(widgets::qt::widgetOf(c))->isChecked();
}

// Where a control's middle lies in its window's coordinates, for input through the window.
QPoint middleInWindow(widgets::WindowedControl &c)
{
    QWidget *w = widgets::qt::widgetOf(c);
    return w->mapTo(w->window(), w->rect().center());
}

// The far end of a control, past a short caption: still the control on the desktop.
QPoint rightEndInWindow(widgets::WindowedControl &c)
{
    QWidget *w = widgets::qt::widgetOf(c);
    return w->mapTo(w->window(), QPoint(w->width() - 2, w->height() / 2));
}

// What the window shows of a control: painted with the whole window around it, as on the
// screen, not on its own.
QImage shownIn(QWidget *w)
{
    const QImage window = w->window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return window.copy(QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()));
}

// The same, with the focus given first as the Tab key gives it: only then does the style draw
// the focus frame. A null picture when the focus never arrives.
QImage shownWithFocus(QWidget *w, bool focus)
{
    if (focus) {
        w->window()->setAttribute(Qt::WA_KeyboardFocusChange);
        w->setFocus(Qt::TabFocusReason);
        if (!QTest::qWaitFor([&] { return w->hasFocus(); }))
            return QImage();
    }
    return shownIn(w);
}

bool activate(FormFixture &fx)
{
    if (!fx.show())
        return false;
    QApplication::setActiveWindow(widgets::qt::windowOf(fx.form));
    return QTest::qWaitForWindowActive(widgets::qt::windowOf(fx.form));
}

} // namespace

class ControlsTest : public QObject {
    Q_OBJECT
private slots:
    // A handler setting a check box's value runs the box's Click handler at once, nested,
    // before the assignment returns, and only when the value changes.
    void checkBoxSetValue_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("runs");
        QTest::newRow("clear to checked") << 0 << 1 << 1;
        QTest::newRow("checked to clear") << 1 << 0 << 1;
        QTest::newRow("clear stays clear") << 0 << 0 << 0;
        QTest::newRow("checked stays checked") << 1 << 1 << 0;
    }
    void checkBoxSetValue()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, runs);
        FormFixture fx;
        widgets::CheckBox box(fx.form);
        box.setGeometry(10, 10, 120, 20);
        box.setCaption("switch");
        box.setValue(static_cast<std::int16_t>(from)); // no handler yet
        QVERIFY(fx.show());

        bool assigning = false;
        int ran = 0, ranInside = 0;
        std::int16_t seen = -1;
        bool seenShown = false;
        box.onClick = [&] {
            ++ran;
            ranInside += assigning ? 1 : 0;
            seen = box.Value();
            seenShown = shownChecked(box);
        };
        assigning = true;
        box.setValue(static_cast<std::int16_t>(to));
        assigning = false;
        QCOMPARE(ran, runs);
        QCOMPARE(ranInside, runs);
        if (runs) {
            QCOMPARE(seen, std::int16_t(to));
            QCOMPARE(seenShown, to != 0);
        }
        // Qt's own signals stay quiet: nothing runs later from the same change.
        QApplication::processEvents();
        QCOMPARE(ran, runs);
        QCOMPARE(box.Value(), std::int16_t(to));
        QCOMPARE(shownChecked(box), to != 0);
    }

    // The end of a run checks a complete-graph box from inside another handler: the inner
    // handler runs in the middle of the outer one.
    void checkBoxHandlersNest()
    {
        FormFixture fx;
        widgets::CheckBox outer(fx.form), inner(fx.form);
        outer.setGeometry(10, 10, 100, 20);
        inner.setGeometry(10, 40, 100, 20);
        std::vector<std::string> log;
        outer.onClick = [&] {
            log.push_back("outer in");
            inner.setValue(1);
            log.push_back(inner.Value() == 1 ? "outer sees inner checked" : "outer sees inner clear");
        };
        inner.onClick = [&] {
            log.push_back(outer.Value() == 1 ? "inner sees outer checked" : "inner sees outer clear");
        };
        outer.setValue(1);
        const std::vector<std::string> expected = {"outer in", "inner sees outer checked",
                                                   "outer sees inner checked"};
        QCOMPARE(log, expected);
    }

    // A user's click always toggles the box and runs the handler after the change, also on
    // the 17 px boxes that show no caption.
    void checkBoxUserClick_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("throughWindow");
        QTest::addColumn<bool>("rightEnd");
        QTest::newRow("captioned, clear") << 120 << 0 << false << false;
        QTest::newRow("captioned, checked") << 120 << 1 << false << false;
        QTest::newRow("captioned, past the caption") << 120 << 0 << true << true;
        QTest::newRow("17 px, clear") << 17 << 0 << true << false;
        QTest::newRow("17 px, checked") << 17 << 1 << true << false;
    }
    void checkBoxUserClick()
    {
        QFETCH(int, width);
        QFETCH(int, start);
        QFETCH(bool, throughWindow);
        QFETCH(bool, rightEnd);
        FormFixture fx;
        widgets::CheckBox box(fx.form);
        box.setGeometry(20, 20, static_cast<float>(width), 17);
        box.setCaption("Check5");
        box.setValue(static_cast<std::int16_t>(start));
        QVERIFY(fx.show());
        std::vector<int> seen;
        box.onClick = [&] { seen.push_back(box.Value()); };
        auto click = [&] {
            if (throughWindow)
                QTest::mouseClick(fx.handle(), Qt::LeftButton, {},
                                  rightEnd ? rightEndInWindow(box) : middleInWindow(box));
            else
                QTest::mouseClick(widgets::qt::widgetOf(box), Qt::LeftButton);
        };
        click();
        click();
        const std::vector<int> expected = {1 - start, start};
        QCOMPARE(seen, expected);
        QCOMPARE(box.Value(), std::int16_t(start));
        QCOMPARE(shownChecked(box), start != 0);
    }

    // A check box looks exactly as Qt's own check box with the same caption, font and place:
    // also a box as narrow as its mark (an overlay switch, whose caption lies beyond its
    // edge), one that shows part of its caption, and either of them checked or with the focus.
    void checkBoxLooksAsQtDrawsIt_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("focus");
        for (const int width : {17, 18, 19, 21, 26, 80})
            for (const int value : {0, 1})
                for (const bool focus : {false, true})
                    QTest::newRow(qPrintable(QStringLiteral("%1 px, %2%3")
                                                 .arg(width)
                                                 .arg(value ? "checked" : "clear")
                                                 .arg(focus ? ", focus" : "")))
                        << width << value << focus;
    }
    void checkBoxLooksAsQtDrawsIt()
    {
        QFETCH(int, width);
        QFETCH(int, value);
        QFETCH(bool, focus);
        FormFixture fx;
        widgets::CheckBox box(fx.form);
        box.setGeometry(20, 20, static_cast<float>(width), 17);
        box.setCaption("Check5");
        box.setValue(static_cast<std::int16_t>(value));
        QVERIFY(activate(fx));
        QWidget *ours = widgets::qt::widgetOf(box);
        QCheckBox plain(QStringLiteral("Check5"), ours->parentWidget());
        plain.setStyle(ours->style());
        plain.setFont(ours->font());
        plain.setPalette(ours->palette());
        plain.setGeometry(20, 60, width, 17);
        plain.setChecked(value != 0);
        plain.setFocusPolicy(ours->focusPolicy());
        plain.show();
        auto look = [&](QWidget *w) { return shownWithFocus(w, focus); };
        const QImage expected = look(&plain), seen = look(ours);
        QVERIFY(!expected.isNull() && !seen.isNull());
        QCOMPARE(seen, expected);
        // Painted again, as when the window repaints beneath it.
        QCOMPARE(look(ours), expected);
    }

    // An option button too, with the pens' caption, font and colours or the window's, and
    // twelve of them as the pens stand, which share the pictures of their marks.
    void optionButtonLooksAsQtDrawsIt_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("value");
        QTest::addColumn<bool>("focus");
        QTest::addColumn<bool>("ownColours");
        for (const int width : {17, 41, 65})
            for (const bool value : {false, true})
                for (const bool focus : {false, true})
                    for (const bool own : {false, true})
                        QTest::newRow(qPrintable(QStringLiteral("%1 px, %2%3%4")
                                                     .arg(width)
                                                     .arg(value ? "selected" : "clear")
                                                     .arg(focus ? ", focus" : "")
                                                     .arg(own ? ", white" : "")))
                            << width << value << focus << own;
    }
    void optionButtonLooksAsQtDrawsIt()
    {
        QFETCH(int, width);
        QFETCH(bool, value);
        QFETCH(bool, focus);
        QFETCH(bool, ownColours);
        FormFixture fx(400, 400);
        widgets::ControlArray<widgets::OptionButton> pens;
        for (std::int16_t i = 0; i < 12; ++i) {
            widgets::OptionButton &o = pens.create(i, fx.form);
            o.setGeometry(20 + 100 * (i % 3), 20 + 24 * (i / 3), static_cast<float>(width), 17);
            o.setCaption("消しゴム");
            o.setFont({"ＭＳ Ｐゴシック", 9});
            if (ownColours)
                o.setColors(widgets::Color{0xFF, 0xFF, 0xFF}, widgets::Color{0, 0, 0});
        }
        pens[3].setValue(value);
        QVERIFY(activate(fx));
        QWidget *ours = widgets::qt::widgetOf(pens[3]);
        QRadioButton plain(QStringLiteral("消しゴム"), ours->parentWidget());
        plain.setStyle(ours->style());
        plain.setFont(ours->font());
        plain.setPalette(ours->palette());
        plain.setAutoFillBackground(ownColours);
        plain.setGeometry(20, 300, width, 17);
        plain.setChecked(value);
        plain.setFocusPolicy(ours->focusPolicy());
        plain.show();
        auto look = [&](QWidget *w) { return shownWithFocus(w, focus); };
        const QImage expected = look(&plain);
        QVERIFY(!expected.isNull());
        QCOMPARE(look(ours), expected);
        QCOMPARE(look(ours), expected);
        // The other clear pens, whose marks are copies of one picture.
        if (!focus)
            for (std::int16_t i : {0, 4, 11}) {
                QWidget *other = widgets::qt::widgetOf(pens[i]);
                if (!value) {
                    QCOMPARE(look(other), expected);
                } else {
                    plain.setChecked(false);
                    QCOMPARE(look(other), look(&plain));
                    plain.setChecked(true);
                }
            }
    }

    // On a window shown through the view (smaller than its design, or full screen) the speed
    // box's list opens as a window of its own at full size: drawn into the view, it would be
    // cut off at the window's edge and keep the keys from the box once closed.
    void comboBoxListIsAWindowOfItsOwnOnAScaledWindow()
    {
        FormFixture fx;
        widgets::ComboBox combo(fx.form);
        combo.setGeometry(20, 260, 41, 21);
        combo.setFont({"ＭＳ Ｐゴシック", 9.75});
        combo.setList({"0", "5", "10", "20", "50"});
        combo.setText("20");
        widgets::qt::ScaledView view(widgets::qt::windowOf(fx.form), 0.75, Qt::white);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        auto *ours = qobject_cast<QComboBox *>(widgets::qt::widgetOf(combo));
        QVERIFY(ours);
        ours->showPopup();
        QWidget *list = nullptr;
        QVERIFY(QTest::qWaitFor([&] { return (list = QApplication::activePopupWidget()) != nullptr; }));
        QCOMPARE(list, ours->view()->window());
        QVERIFY(list->isWindow());
        QCOMPARE(list->graphicsProxyWidget(), nullptr);
        QVERIFY(list->windowHandle() && list->windowHandle()->isVisible());
        QCOMPARE(ours->view()->font(), ours->font());
        ours->hidePopup();
        QVERIFY(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
        view.release();
    }

    // The speed box and its list look exactly as Qt's own editable combo box and its list, with
    // the same font, colours and place: the list, as it opens from the box's arrow, shows the
    // box's font and entries, and the entry picked from it becomes the box's text.
    void comboBoxLooksAsQtDrawsIt()
    {
        FormFixture fx;
        widgets::ComboBox combo(fx.form);
        combo.setGeometry(20, 20, 41, 21);
        combo.setFont({"ＭＳ Ｐゴシック", 9.75});
        combo.setColors(widgets::Color{0xC0, 0xC0, 0xC0}, widgets::Color{0, 0, 0});
        combo.setList({"0", "5", "10", "20", "50"});
        combo.setText("20");
        QVERIFY(activate(fx));
        auto *ours = qobject_cast<QComboBox *>(widgets::qt::widgetOf(combo));
        QVERIFY(ours);
        QComboBox plain(ours->parentWidget());
        plain.setStyle(ours->style());
        plain.setEditable(true);
        plain.setCompleter(nullptr);
        plain.setMaxVisibleItems(5);
        plain.setFont(ours->font());
        plain.setPalette(ours->palette());
        plain.setGeometry(20, 120, 41, 21);
        for (const char *entry : {"0", "5", "10", "20", "50"})
            plain.addItem(QString::fromLatin1(entry));
        plain.setEditText(QStringLiteral("20"));
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        // Without the focus, which only one of them can hold. (Leaving the field picks the entry
        // that equals its text, as the list then shows.)
        ours->clearFocus();
        plain.setCurrentIndex(ours->currentIndex());
        QCOMPARE(ours->grab().toImage(), plain.grab().toImage());
        QVERIFY(!ours->completer() && !ours->lineEdit()->completer());

        // Each list as it opens from its arrow, and the picture it shows.
        auto openList = [](QComboBox *box) -> QWidget * {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->width() - 6, box->height() / 2));
            QWidget *list = nullptr;
            if (!QTest::qWaitFor([&] { return (list = QApplication::activePopupWidget()) != nullptr; }))
                return nullptr;
            return list;
        };
        QWidget *plainList = openList(&plain);
        QVERIFY(plainList);
        const QImage expected = plainList->grab().toImage();
        plain.hidePopup();
        QVERIFY(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
        QWidget *list = openList(ours);
        QVERIFY(list);
        QCOMPARE(list, ours->view()->window());
        QVERIFY(list->windowFlags() & Qt::BypassGraphicsProxyWidget);
        QCOMPARE(ours->view()->font(), ours->font());
        QCOMPARE(list->grab().toImage(), expected);

        QCOMPARE(ours->view()->currentIndex().row(), 3);
        QTest::keyClick(ours->view(), Qt::Key_Down);
        QTest::keyClick(ours->view(), Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));
        QCOMPARE(QString::fromStdString(combo.Text()), QStringLiteral("50"));
    }

    void checkBoxSpaceKey()
    {
        FormFixture fx;
        widgets::CheckBox box(fx.form), other(fx.form);
        box.setGeometry(20, 20, 17, 17);
        other.setGeometry(20, 60, 17, 17);
        QVERIFY(activate(fx));
        std::vector<int> seen;
        box.onClick = [&] { seen.push_back(box.Value()); };
        widgets::qt::widgetOf(box)->setFocus();
        QCOMPARE(QApplication::focusWidget(), widgets::qt::widgetOf(box));
        QTest::keyClick(fx.handle(), Qt::Key_Space);
        QTest::keyClick(fx.handle(), Qt::Key_Space);
        const std::vector<int> expected = {1, 0};
        QCOMPARE(seen, expected);
    }

    // Option buttons: selecting one from a handler clears the selected one without running
    // anything for it, and runs its own handler once, unless it was selected already.
    void optionSetValue_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<int>("runs");
        QTest::newRow("another one selected") << 4 << 0 << 1;
        QTest::newRow("already selected") << 0 << 0 << 0;
        QTest::newRow("last of the group") << 0 << 5 << 1;
    }
    void optionSetValue()
    {
        QFETCH(int, selected);
        QFETCH(int, chosen);
        QFETCH(int, runs);
        FormFixture fx;
        widgets::ControlArray<widgets::OptionButton> pens;
        for (std::int16_t i = 0; i < 6; ++i) {
            auto &o = pens.create(i, fx.form);
            o.setGeometry(10, 10 + 24 * i, 80, 17);
            o.setCaption(std::to_string(i));
        }
        // A button of another container is a group of its own.
        widgets::Frame frame(fx.form);
        frame.setGeometry(200, 10, 150, 100);
        widgets::OptionButton elsewhere(frame);
        elsewhere.setGeometry(10, 30, 80, 17);
        elsewhere.setValue(true);
        pens[static_cast<std::int16_t>(selected)].setValue(true);
        QVERIFY(fx.show());

        std::vector<int> ran(6, 0);
        bool assigning = false, ranInside = false, chosenSeenSelected = false, formerSeenClear = false;
        pens.forEach([&](std::int16_t index, widgets::OptionButton &o) {
            o.onClick = [&, index] {
                ++ran[static_cast<std::size_t>(index)];
                ranInside = assigning;
                chosenSeenSelected = pens[index].Value();
                formerSeenClear = index == selected || !pens[static_cast<std::int16_t>(selected)].Value();
            };
        });
        int elsewhereRan = 0;
        elsewhere.onClick = [&] { ++elsewhereRan; };

        assigning = true;
        pens[static_cast<std::int16_t>(chosen)].setValue(true);
        assigning = false;
        QApplication::processEvents();

        for (int i = 0; i < 6; ++i) {
            QCOMPARE(ran[static_cast<std::size_t>(i)], i == chosen ? runs : 0);
            QCOMPARE(pens[static_cast<std::int16_t>(i)].Value(), i == chosen);
            QCOMPARE(shownChecked(pens[static_cast<std::int16_t>(i)]), i == chosen);
        }
        if (runs) {
            QVERIFY(ranInside);
            QVERIFY(chosenSeenSelected);
            QVERIFY(formerSeenClear);
        }
        QVERIFY(elsewhere.Value());
        QCOMPARE(elsewhereRan, 0);
    }

    // A user's click on an option button selects it and runs its handler, whether or not it
    // was selected before.
    void optionUserClick()
    {
        FormFixture fx;
        widgets::ControlArray<widgets::OptionButton> pens;
        std::vector<int> log;
        for (std::int16_t i = 0; i < 3; ++i) {
            auto &o = pens.create(i, fx.form);
            o.setGeometry(10, 10 + 24 * i, 80, 17);
            o.setCaption(std::to_string(i));
        }
        pens[0].setValue(true);
        pens.forEach([&](std::int16_t index, widgets::OptionButton &o) {
            o.onClick = [&, index] {
                QVERIFY(pens[index].Value());
                log.push_back(index);
            };
        });
        QVERIFY(fx.show());
        QTest::mouseClick(fx.handle(), Qt::LeftButton, {}, rightEndInWindow(pens[2]));
        QVERIFY(pens[2].Value());
        QVERIFY(!pens[0].Value());
        QTest::mouseClick(fx.handle(), Qt::LeftButton, {}, middleInWindow(pens[2]));
        QTest::mouseClick(widgets::qt::widgetOf(pens[1]), Qt::LeftButton);
        const std::vector<int> expected = {2, 2, 1};
        QCOMPARE(log, expected);
        QVERIFY(pens[1].Value());
        QVERIFY(!pens[2].Value());
    }

    // A disabled button is no button: neither the mouse nor the keyboard reaches its handler.
    void commandButtonEnabled_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("runs");
        QTest::newRow("enabled") << true << 3;
        QTest::newRow("disabled") << false << 0;
    }
    void commandButtonEnabled()
    {
        QFETCH(bool, enabled);
        QFETCH(int, runs);
        FormFixture fx;
        widgets::CommandButton next(fx.form);
        next.setGeometry(56, 200, 49, 41);
        next.setCaption("次");
        next.setColors(widgets::Color::rgb(0xFFC080), widgets::Color{});
        QVERIFY(activate(fx));
        widgets::qt::widgetOf(next)->setFocus();
        next.setEnabled(enabled);
        QCOMPARE(next.Enabled(), enabled);
        int ran = 0;
        next.onClick = [&] { ++ran; };
        QTest::mouseClick(fx.handle(), Qt::LeftButton, {}, middleInWindow(next));
        QTest::mouseClick(widgets::qt::widgetOf(next), Qt::LeftButton);
        QTest::keyClick(widgets::qt::widgetOf(next), Qt::Key_Space);
        QCOMPARE(ran, runs);
        // Enabled again, it works again.
        next.setEnabled(true);
        QTest::mouseClick(fx.handle(), Qt::LeftButton, {}, middleInWindow(next));
        QCOMPARE(ran, runs + 1);
    }

    // Control arrays are indexed by any 16-bit number, and only existing elements answer.
    void arrayIndices()
    {
        FormFixture fx;
        widgets::ControlArray<widgets::Line> lines;
        const std::int16_t indices[] = {-32768, -1, 0, 17, 32767};
        for (std::int16_t i : indices)
            lines.create(i, fx.form).setX1(static_cast<float>(i));
        QCOMPARE(lines.count(), 5);
        for (std::int16_t i : indices) {
            QVERIFY(lines.contains(i));
            QCOMPARE(lines[i].X1(), static_cast<float>(i));
        }
        QVERIFY(!lines.contains(1));
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, lines[1]);
        QVERIFY_THROWS_EXCEPTION(std::logic_error, lines.create(17, fx.form));
    }

    // A loaded element is element 0 as it was at the moment of loading, and stays hidden
    // until shown; what happens to element 0 later does not reach it.
    void arrayLoadCopiesElementZero()
    {
        FormFixture fx(400, 300, Qt::white);
        widgets::ControlArray<widgets::Line> grid;
        widgets::Line &first = grid.create(0, fx.form);
        first.setColor(widgets::Color::rgb(0xC0C0C0));
        first.setBorderWidth(2);
        first.setEnds(20, 30, 300, 30);

        widgets::Line &copy = grid.load(9);
        QCOMPARE(&copy.container(), &first.container());
        QCOMPARE(copy.X1(), 20.0f);
        QCOMPARE(copy.Y1(), 30.0f);
        QCOMPARE(copy.X2(), 300.0f);
        QCOMPARE(copy.Y2(), 30.0f);
        QCOMPARE(copy.BorderWidth(), std::int16_t(2));
        QCOMPARE(widgets::qt::toQColor(copy.color()), QColor(0xC0C0C0));
        QVERIFY(!copy.isVisible());

        copy.setY1(120);
        copy.setY2(120);
        first.setBorderWidth(4);
        first.setColor(widgets::Color::rgb(0xFF0000));
        first.setX1(100);
        QVERIFY(fx.show());
        QImage frame = fx.render();
        QCOMPARE(widgetstest::rgb(frame, 150, 120), QRgb(0xFFFFFF)); // loaded, not shown yet
        QCOMPARE(widgetstest::rgb(frame, 150, 30), QRgb(0xFF0000));

        copy.setVisible(true);
        frame = fx.render();
        QCOMPARE(copy.BorderWidth(), std::int16_t(2));
        QCOMPARE(copy.X1(), 20.0f);
        QCOMPARE(widgets::qt::toQColor(copy.color()), QColor(0xC0C0C0));
        int silverRows = 0;
        for (int y = 110; y <= 130; ++y)
            silverRows += widgetstest::rgb(frame, 150, y) == 0xC0C0C0 ? 1 : 0;
        QCOMPARE(silverRows, 2);
        QCOMPARE(widgetstest::rgb(frame, 40, 120), QRgb(0xC0C0C0)); // still from x 20
        QCOMPARE(widgetstest::rgb(frame, 40, 30), QRgb(0xFFFFFF));  // element 0 now starts at 100
    }

    // A position or size reads back as the single-precision number last written, whatever
    // pixel it is drawn at.
    void propertiesReadBackAsWritten_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<float>("value");
        const char *properties[] = {"Line.X1",     "Line.Y1",      "Line.X2",     "Line.Y2",
                                    "Shape.Left",  "Shape.Top",    "Shape.Width", "Label.Left",
                                    "Label.Top",   "TextBox.Left", "TextBox.Top", "CommandButton.Left",
                                    "CheckBox.Top"};
        const float values[] = {364.720001f, 0.1f, -12.345f, 384.5f};
        for (const char *p : properties)
            for (float v : values)
                QTest::addRow("%s = %g", p, double(v)) << QString::fromLatin1(p) << v;
    }
    void propertiesReadBackAsWritten()
    {
        QFETCH(QString, property);
        QFETCH(float, value);
        FormFixture fx;
        widgets::Line line(fx.form);
        widgets::Shape shape(fx.form);
        widgets::Label label(fx.form);
        label.setAutoSize(true);
        label.setCaption("x");
        widgets::TextBox text(fx.form);
        widgets::CommandButton button(fx.form);
        widgets::CheckBox check(fx.form);
        const std::map<QString, std::pair<std::function<void(float)>, std::function<float()>>> access = {
            {"Line.X1", {[&](float v) { line.setX1(v); }, [&] { return line.X1(); }}},
            {"Line.Y1", {[&](float v) { line.setY1(v); }, [&] { return line.Y1(); }}},
            {"Line.X2", {[&](float v) { line.setX2(v); }, [&] { return line.X2(); }}},
            {"Line.Y2", {[&](float v) { line.setY2(v); }, [&] { return line.Y2(); }}},
            {"Shape.Left", {[&](float v) { shape.setLeft(v); }, [&] { return shape.Left(); }}},
            {"Shape.Top", {[&](float v) { shape.setTop(v); }, [&] { return shape.Top(); }}},
            {"Shape.Width", {[&](float v) { shape.setWidth(v); }, [&] { return shape.Width(); }}},
            {"Label.Left", {[&](float v) { label.setLeft(v); }, [&] { return label.Left(); }}},
            {"Label.Top", {[&](float v) { label.setTop(v); }, [&] { return label.Top(); }}},
            {"TextBox.Left", {[&](float v) { text.setLeft(v); }, [&] { return text.Left(); }}},
            {"TextBox.Top", {[&](float v) { text.setTop(v); }, [&] { return text.Top(); }}},
            {"CommandButton.Left", {[&](float v) { button.setLeft(v); }, [&] { return button.Left(); }}},
            {"CheckBox.Top", {[&](float v) { check.setTop(v); }, [&] { return check.Top(); }}},
        };
        const auto &[set, get] = access.at(property);
        set(value);
        QCOMPARE(get(), value);
        // Writing it again, and writing something else in between, changes nothing.
        set(value);
        QCOMPARE(get(), value);
        set(value + 1.0f);
        set(value);
        QCOMPARE(get(), value);
    }
};

int main(int argc, char *argv[])
{
    return widgets::qt::runTest<ControlsTest>(argc, argv);
}
#include "controls_test.moc"
