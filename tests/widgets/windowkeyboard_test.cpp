// The keyboard on every way the window is shown (at Qt's own factor, smaller through the view,
// full screen): what is typed reaches the control with the focus at the start, after the
// combo box's list closed, and as Tab goes round. Keys go in as the window system delivers
// them, to the window on the screen; the list opens as a window of its own.

#include "widgets/checkbox.h"
#include "widgets/clock.h"
#include "widgets/form.h"
#include "widgets/qt/testsupport.h"
#include "widgets/qt/toolkit.h"
#include "widgets/runtime.h"
#include "widgets/textbox.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// Qt's own factor for the whole process, as the program sets it for a large screen; given
// in the environment, since it cannot change once the application exists.
double processScale()
{
    const char *given = std::getenv("LESSON_TEST_SCALE");
    return given ? std::atof(given) : 1.0;
}

// A form with a text box and a combo box, shown `shrink` times its design size.
struct Window {
    explicit Window(double shrink, bool withCheckBox = false) : toolkit(shrink)
    {
        form.setClientSize(400, 300);
        box.setGeometry(10, 10, 80, 25);
        combo.setGeometry(300, 250, 41, 21);
        combo.setList({"0", "5", "10", "20", "50"});
        combo.setText("20");
        if (withCheckBox) {
            check.emplace(form);
            check->setGeometry(20, 60, 17, 17);
        }
    }

    widgets::ManualClock clock;
    widgets::qt::QtToolkit toolkit;
    widgets::Runtime runtime{clock, toolkit};
    widgets::Form form{runtime};
    // The combo box first in the Tab order, the text box after it.
    widgets::ComboBox combo{form};
    widgets::TextBox box{form};
    // After the text box in the Tab order, where a row asks for it.
    std::optional<widgets::CheckBox> check;

    QComboBox *ours() const { return qobject_cast<QComboBox *>(widgets::qt::widgetOf(combo)); }
    // The view the window is drawn through, if it is.
    QGraphicsView *view() const
    {
        const QGraphicsProxyWidget *proxy = widgets::qt::windowOf(form)->graphicsProxyWidget();
        return proxy && !proxy->scene()->views().isEmpty() ? proxy->scene()->views().first() : nullptr;
    }
    // The window on the screen: the view, or the form's own window.
    QWidget *shown() const
    {
        QWidget *v = view();
        return v ? v : widgets::qt::windowOf(form);
    }
    QWindow *handle() const { return shown()->windowHandle(); }
    // Where a point of the form's design lies on the shown window.
    QPoint onScreen(QPoint design) const
    {
        if (QGraphicsView *v = view())
            return v->mapFromScene(widgets::qt::windowOf(form)->graphicsProxyWidget()->mapToScene(design));
        return design;
    }
    QString text() const { return QString::fromStdString(combo.Text()); }
    // An editable combo box holds the focus itself and passes the keys on to its field.
    QWidget *field() const { return ours(); }
};

// A key as the window system delivers it: to the open list's window while there is one (it
// holds the keyboard), otherwise to the window on the screen.
QWindow *keyboardWindow(const Window &w)
{
    QWidget *list = QApplication::activePopupWidget();
    return list ? list->windowHandle() : w.handle();
}
void press(Window &w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(keyboardWindow(w), key, modifiers);
}
void type(Window &w, const QString &text)
{
    for (QChar c : text)
        QTest::keyClick(keyboardWindow(w), c.toLatin1());
}

// How the list is opened, and how it is closed.
enum class Opening { AltDown, F4, Arrow };
enum class Closing { Return, Click, Escape, F4 };

bool listOpen()
{
    return QApplication::activePopupWidget() != nullptr;
}

} // namespace

class WindowKeyboardTest : public QObject {
    Q_OBJECT
private:
    // The window shown as the row asks and made the active one.
    void show(std::unique_ptr<Window> &w)
    {
        QFETCH(double, shrink);
        QFETCH(bool, full);
        if (!w)
            w = std::make_unique<Window>(shrink);
        w->form.show();
        QVERIFY(QTest::qWaitForWindowExposed(w->handle()));
        if (full) {
            press(*w, Qt::Key_F11);
            QVERIFY(w->view());
            QVERIFY(QTest::qWaitFor([&] { return w->shown()->isFullScreen(); }));
        }
        w->handle()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(w->handle()));
    }
    // The same, with the combo box focused by a click into its field.
    void open(std::unique_ptr<Window> &w)
    {
        show(w);
        if (QTest::currentTestFailed())
            return;
        QTest::mouseClick(w->handle(), Qt::LeftButton, {}, w->onScreen({310, 260}));
        QVERIFY(QTest::qWaitFor([&] { return w->field()->hasFocus(); }));
    }

    struct Way {
        QString name;
        double shrink;
        bool full;
    };
    // Every way of showing the window: at Qt's own factor for the process, smaller through
    // the view (only ever at factor 1), each also full screen.
    static std::vector<Way> ways(bool withFullScreen = true)
    {
        QTest::addColumn<double>("shrink");
        QTest::addColumn<bool>("full");
        const double scale = processScale();
        const QString at = QString::number(scale);
        std::vector<Way> all{{at, 1, false}};
        if (scale == 1)
            all.push_back({"0.75", 0.75, false});
        if (withFullScreen)
            for (std::size_t i = 0, n = all.size(); i < n; ++i)
                all.push_back({all[i].name + ", full screen", all[i].shrink, true});
        return all;
    }

    // Every way of showing the window, with every way of closing the list.
    static void table()
    {
        const std::vector<Way> shown = ways();
        QTest::addColumn<int>("opening");
        QTest::addColumn<int>("closing");
        const struct {
            Opening opening;
            Closing closing;
            const char *name;
        } uses[] = {
            {Opening::AltDown, Closing::Return, "Alt+Down, Return picks"},
            {Opening::F4, Closing::Return, "F4, Return picks"},
            {Opening::Arrow, Closing::Click, "the arrow, a click picks"},
            {Opening::F4, Closing::Escape, "F4, Escape closes"},
            {Opening::AltDown, Closing::F4, "Alt+Down, F4 closes"},
        };
        for (const Way &way : shown)
            for (const auto &use : uses)
                QTest::newRow(qPrintable(way.name + ": " + use.name))
                    << way.shrink << way.full << int(use.opening) << int(use.closing);
    }

private slots:
    // The list opened from the keyboard or by the arrow, an entry picked with the keyboard or
    // the mouse or none (Escape): the text is the entry picked, or stays; typing goes on in the
    // box, Tab moves on to the next control, and full screen stays as it was.
    void theBoxKeepsTheKeyboardAfterItsList_data() { table(); }
    void theBoxKeepsTheKeyboardAfterItsList()
    {
        QFETCH(bool, full);
        QFETCH(int, opening);
        QFETCH(int, closing);
        std::unique_ptr<Window> w;
        open(w);
        if (QTest::currentTestFailed())
            return;
        press(*w, Qt::Key_End);
        switch (Opening(opening)) {
        case Opening::AltDown:
            press(*w, Qt::Key_Down, Qt::AltModifier);
            break;
        case Opening::F4:
            press(*w, Qt::Key_F4);
            break;
        case Opening::Arrow:
            QTest::mouseClick(w->handle(), Qt::LeftButton, {}, w->onScreen({300 + 41 - 6, 260}));
            break;
        }
        QVERIFY(QTest::qWaitFor(listOpen));
        QAbstractItemView *list = w->ours()->view();
        press(*w, Qt::Key_Down);
        QString expected = list->currentIndex().data().toString();
        QVERIFY(!expected.isEmpty() && expected != "20");
        switch (Closing(closing)) {
        case Closing::Return:
            press(*w, Qt::Key_Return);
            break;
        case Closing::F4:
            // Qt's list closes on F4 as on Escape, without picking.
            press(*w, Qt::Key_F4);
            expected = "20";
            break;
        case Closing::Click: {
            // Where the entry shows on the screen, in the list's own window.
            const QRect entry = list->visualRect(list->currentIndex());
            QWidget *window = list->window();
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                              list->viewport()->mapTo(window, entry.center()));
            break;
        }
        case Closing::Escape:
            press(*w, Qt::Key_Escape);
            expected = "20";
            break;
        }
        QVERIFY(QTest::qWaitFor([] { return !listOpen(); }));
        QCOMPARE(w->shown()->isFullScreen(), full);
        QCOMPARE(w->text(), expected);
        QVERIFY(w->field()->hasFocus());
        type(*w, "7");
        QCOMPARE(w->text(), expected + "7");

        press(*w, Qt::Key_Tab);
        QVERIFY(!w->field()->hasFocus());
        QVERIFY(widgets::qt::widgetOf(w->box)->hasFocus());
        type(*w, "8");
        QCOMPARE(QString::fromStdString(w->box.Text()), QString("8"));
        QCOMPARE(w->text(), expected + "7");
        QCOMPARE(w->shown()->isFullScreen(), full);
    }

    // Escape on the open list that reaches the window on the screen, as a key typed before the
    // list has taken the keyboard does, closes the list and does nothing else: full screen
    // stays, and typing goes on in the box.
    void escapeReachingTheWindowOnlyClosesTheList_data()
    {
        for (const Way &way : ways())
            QTest::newRow(qPrintable(way.name)) << way.shrink << way.full;
    }
    void escapeReachingTheWindowOnlyClosesTheList()
    {
        QFETCH(bool, full);
        std::unique_ptr<Window> w;
        open(w);
        if (QTest::currentTestFailed())
            return;
        press(*w, Qt::Key_End);
        press(*w, Qt::Key_F4);
        QVERIFY(QTest::qWaitFor(listOpen));
        QTest::keyClick(w->handle(), Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([] { return !listOpen(); }));
        QCOMPARE(w->shown()->isFullScreen(), full);
        QVERIFY(w->field()->hasFocus());
        type(*w, "7");
        QCOMPARE(w->text(), QString("207"));
        // The next Escape is the window's again.
        press(*w, Qt::Key_Escape);
        QVERIFY(QTest::qWaitFor([&] { return !w->shown()->isFullScreen(); }));
    }

    // At the start the control given the focus before the window was shown has it once the
    // window is the active one, or the first control in the Tab order where none was given.
    void theFocusAtTheStart_data()
    {
        const std::vector<Way> shown = ways(false);
        QTest::addColumn<bool>("given");
        for (const Way &way : shown) {
            QTest::newRow(qPrintable(way.name + ": the text box given it")) << way.shrink << way.full << true;
            QTest::newRow(qPrintable(way.name + ": none given")) << way.shrink << way.full << false;
        }
    }
    void theFocusAtTheStart()
    {
        QFETCH(double, shrink);
        QFETCH(bool, given);
        auto w = std::make_unique<Window>(shrink);
        if (given)
            w->box.setFocus();
        show(w);
        if (QTest::currentTestFailed())
            return;
        QWidget *holder = given ? widgets::qt::widgetOf(w->box) : w->field();
        QVERIFY(QTest::qWaitFor([&] { return holder->hasFocus(); }));
        press(*w, Qt::Key_End);
        type(*w, "7");
        QCOMPARE(given ? QString::fromStdString(w->box.Text()) : w->text(),
                 given ? QString("7") : QString("207"));
    }

    // A check box reached by Tab shows its focus frame, through the view too: it draws the
    // frame only once the focus has moved by the keyboard.
    void aCheckBoxReachedByTabShowsItsFocus_data()
    {
        for (const Way &way : ways())
            QTest::newRow(qPrintable(way.name)) << way.shrink << way.full;
    }
    void aCheckBoxReachedByTabShowsItsFocus()
    {
        QFETCH(double, shrink);
        auto w = std::make_unique<Window>(shrink, true);
        show(w);
        if (QTest::currentTestFailed())
            return;
        QTest::mouseClick(w->handle(), Qt::LeftButton, {}, w->onScreen({50, 22}));
        QVERIFY(QTest::qWaitFor([&] { return widgets::qt::widgetOf(w->box)->hasFocus(); }));
        // The box and 4 design pixels around it, as the screen shows them: how many are blue.
        const auto blue = [&] {
            const QPoint from = w->onScreen({16, 56}), to = w->onScreen({41, 81});
            const QImage seen = w->shown()->grab(QRect(from, to)).toImage();
            int n = 0;
            for (int y = 0; y < seen.height(); ++y)
                for (int x = 0; x < seen.width(); ++x) {
                    const QColor c = seen.pixelColor(x, y);
                    n += c.blue() > c.red() + 48 && c.blue() > c.green() + 16;
                }
            return n;
        };
        QCOMPARE(blue(), 0);
        press(*w, Qt::Key_Tab);
        QVERIFY(widgets::qt::widgetOf(*w->check)->hasFocus());
        QTRY_VERIFY(blue() > 20);
    }

    // Tab goes round: from the last control to the first, Shift+Tab from the first to the last.
    void tabGoesRound_data()
    {
        for (const Way &way : ways())
            QTest::newRow(qPrintable(way.name)) << way.shrink << way.full;
    }
    void tabGoesRound()
    {
        std::unique_ptr<Window> w;
        open(w);
        if (QTest::currentTestFailed())
            return;
        QWidget *box = widgets::qt::widgetOf(w->box);
        press(*w, Qt::Key_Tab);
        QVERIFY(box->hasFocus());
        press(*w, Qt::Key_Tab);
        QVERIFY(w->field()->hasFocus());
        press(*w, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(box->hasFocus());
        type(*w, "8");
        QCOMPARE(QString::fromStdString(w->box.Text()), QString("8"));
        press(*w, Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(w->field()->hasFocus());
        type(*w, "9");
        // Coming in by Tab selects the whole text, as on the plain window.
        QCOMPARE(w->text(), QString("9"));
    }
};

int main(int argc, char *argv[])
{
    widgets::qt::Application app(argc, argv, std::nullopt, processScale());
    WindowKeyboardTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "windowkeyboard_test.moc"
