// Keys in the widget layer: the window's key hook sees each press once, before the control
// with the focus, and can keep it from that control; Return clicks the focused button.

#include "tests/widgets/formfixture.h"
#include "widgets/checkbox.h"
#include "widgets/commandbutton.h"
#include "widgets/frame.h"
#include "widgets/picturebox.h"
#include "widgets/textbox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTest>

#include <vector>

using widgetstest::FormFixture;

namespace {

// A key pressed and released as the window system delivers it: to the window's focus widget.
void keyClick(FormFixture &fx, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *window = widgets::qt::windowOf(fx.form);
    QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, key, modifiers);
}

// A press that the keyboard repeats while the key is held.
void repeatedPress(FormFixture &fx, Qt::Key key)
{
    QWidget *target = widgets::qt::windowOf(fx.form)->focusWidget();
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(target, &press);
}

} // namespace

class KeysTest : public QObject {
    Q_OBJECT
private slots:
    // What the hook is told: the key, the character it types, whether it is held with a
    // modifier or repeated, and whether the focus is where typing edits a text.
    void theHookDescribesEachPress_data()
    {
        QTest::addColumn<int>(
            "focus"); // 0 a button, 1 a text box, 2 the combo box, 3 a check box, 4 the picture box
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("character");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("inTextField");
        using K = widgets::Key;
        QTest::newRow("PageDown on a button")
            << 0 << int(Qt::Key_PageDown) << 0 << int(K::PageDown) << 0 << false << false;
        QTest::newRow("PageUp in a text box")
            << 1 << int(Qt::Key_PageUp) << 0 << int(K::PageUp) << 0 << false << true;
        QTest::newRow("Right in the combo box")
            << 2 << int(Qt::Key_Right) << 0 << int(K::Right) << 0 << false << true;
        QTest::newRow("Space on a check box")
            << 3 << int(Qt::Key_Space) << 0 << int(K::Space) << int(U' ') << false << false;
        QTest::newRow("b on the picture box")
            << 4 << int(Qt::Key_B) << 0 << int(K::Other) << int(U'b') << false << false;
        QTest::newRow("full stop in a text box")
            << 1 << int(Qt::Key_Period) << 0 << int(K::Other) << int(U'.') << false << true;
        QTest::newRow("Return on a button")
            << 0 << int(Qt::Key_Return) << 0 << int(K::Return) << 0 << false << false;
        QTest::newRow("keypad Enter")
            << 0 << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << int(K::Return) << 0 << false << false;
        QTest::newRow("Shift+Right") << 3 << int(Qt::Key_Right) << int(Qt::ShiftModifier) << int(K::Right)
                                     << 0 << true << false;
        QTest::newRow("Ctrl+PageDown") << 0 << int(Qt::Key_PageDown) << int(Qt::ControlModifier)
                                       << int(K::PageDown) << 0 << true << false;
        QTest::newRow("Escape") << 4 << int(Qt::Key_Escape) << 0 << int(K::Escape) << 0 << false << false;
    }
    void theHookDescribesEachPress()
    {
        QFETCH(int, focus);
        QFETCH(int, qtKey);
        QFETCH(int, modifiers);
        QFETCH(int, key);
        QFETCH(int, character);
        QFETCH(bool, modified);
        QFETCH(bool, inTextField);
        FormFixture fx;
        widgets::PictureBox box(fx.form);
        box.setGeometry(200, 10, 100, 100);
        widgets::Frame frame(fx.form); // a button inside a container, as the run buttons are
        frame.setGeometry(10, 150, 120, 60);
        widgets::CommandButton button(frame);
        button.setGeometry(10, 20, 80, 30);
        widgets::TextBox text(fx.form);
        text.setGeometry(10, 10, 80, 30);
        widgets::ComboBox combo(fx.form);
        combo.setGeometry(10, 50, 80, 25);
        widgets::CheckBox check(fx.form);
        check.setGeometry(10, 90, 17, 17);
        QVERIFY(fx.show());
        std::vector<widgets::KeyPress> seen;
        fx.form.onKeyPress = [&](const widgets::KeyPress &p) {
            seen.push_back(p);
            return false;
        };
        QWidget *targets[] = {widgets::qt::widgetOf(button), widgets::qt::widgetOf(text),
                              widgets::qt::widgetOf(combo), widgets::qt::widgetOf(check),
                              widgets::qt::surfaceOf(box)};
        targets[focus]->setFocus(Qt::TabFocusReason);
        keyClick(fx, Qt::Key(qtKey), Qt::KeyboardModifiers(modifiers));
        // A key nobody takes goes on from the focus widget to each of its parents: it is
        // still offered to the hook once. (A modifier goes down first, as a key of its own.)
        std::vector<widgets::KeyPress> pressed;
        for (const widgets::KeyPress &p : seen)
            if (int(p.key) == key && int(p.character) == character)
                pressed.push_back(p);
        QCOMPARE(int(pressed.size()), 1);
        QCOMPARE(pressed[0].modified, modified);
        QCOMPARE(pressed[0].repeat, false);
        QCOMPARE(pressed[0].inTextField, inTextField);
        QCOMPARE(int(seen.size()), modifiers & ~Qt::KeypadModifier ? 2 : 1);
    }

    // A key the hook takes never reaches the focused control; one it leaves does.
    void theHookCanKeepAKeyFromTheFocusedControl()
    {
        FormFixture fx;
        widgets::TextBox text(fx.form);
        text.setGeometry(10, 10, 80, 30);
        widgets::CheckBox check(fx.form);
        check.setGeometry(10, 90, 17, 17);
        int clicks = 0;
        check.onClick = [&] { ++clicks; };
        QVERIFY(fx.show());
        bool keep = true;
        fx.form.onKeyPress = [&](const widgets::KeyPress &) { return keep; };
        text.setFocus();
        text.setText("0.0");
        keyClick(fx, Qt::Key_B);
        QCOMPARE(text.Text(), std::string("0.0"));
        keep = false;
        keyClick(fx, Qt::Key_B);
        QCOMPARE(text.Text(), std::string("0.0b"));
        widgets::qt::widgetOf(check)->setFocus(Qt::TabFocusReason);
        keep = true;
        keyClick(fx, Qt::Key_Space);
        QCOMPARE(clicks, 0);
        QCOMPARE(check.Value(), std::int16_t(0));
        keep = false;
        keyClick(fx, Qt::Key_Space);
        QCOMPARE(clicks, 1);
        QCOMPARE(check.Value(), std::int16_t(1));
    }

    void aRepeatedPressSaysSo()
    {
        FormFixture fx;
        widgets::CommandButton button(fx.form);
        button.setGeometry(10, 10, 80, 30);
        QVERIFY(fx.show());
        std::vector<widgets::KeyPress> seen;
        fx.form.onKeyPress = [&](const widgets::KeyPress &p) {
            seen.push_back(p);
            return true;
        };
        widgets::qt::widgetOf(button)->setFocus(Qt::TabFocusReason);
        repeatedPress(fx, Qt::Key_PageDown);
        QCOMPARE(int(seen.size()), 1);
        QVERIFY(seen[0].repeat);
    }

    // Return and keypad Enter on the focused button click it, once per press; never when
    // the button is disabled, and not when another control has the focus.
    void returnClicksTheFocusedButton()
    {
        FormFixture fx;
        widgets::CommandButton button(fx.form), other(fx.form);
        button.setGeometry(10, 10, 80, 30);
        other.setGeometry(10, 50, 80, 30);
        int clicks = 0, otherClicks = 0;
        button.onClick = [&] { ++clicks; };
        other.onClick = [&] { ++otherClicks; };
        QVERIFY(fx.show());
        widgets::qt::widgetOf(button)->setFocus(Qt::TabFocusReason);
        keyClick(fx, Qt::Key_Return);
        QCOMPARE(clicks, 1);
        keyClick(fx, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(clicks, 2);
        repeatedPress(fx, Qt::Key_Return); // the key held down: the press counted already
        QCOMPARE(clicks, 2);
        keyClick(fx, Qt::Key_Space); // Space keeps working
        QCOMPARE(clicks, 3);
        keyClick(fx, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(clicks, 3);
        QCOMPARE(otherClicks, 0);
        button.setEnabled(false);
        widgets::qt::widgetOf(other)->setFocus(Qt::TabFocusReason);
        keyClick(fx, Qt::Key_Return);
        QCOMPARE(otherClicks, 1);
        QCOMPARE(clicks, 3);
    }

    // A speed box offers a few values in its list but holds exactly what is typed into it: a
    // "2" is two milliseconds, not the list's "20" completed behind the teacher's back.
    void aComboBoxHoldsWhatIsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("start of one entry") << "2";
        QTest::newRow("start of two entries") << "5";
        QTest::newRow("start of an entry, then more") << "15";
        QTest::newRow("an entry") << "50";
    }
    void aComboBoxHoldsWhatIsTyped()
    {
        QFETCH(QString, typed);
        FormFixture fx;
        widgets::ComboBox combo(fx.form);
        combo.setGeometry(10, 50, 80, 25);
        combo.setList({"0", "5", "10", "20", "50"});
        combo.setText("20");
        QVERIFY(fx.show());
        widgets::qt::widgetOf(combo)->setFocus(Qt::TabFocusReason);
        keyClick(fx, Qt::Key_End);
        for (int i = 0; i < 2; ++i)
            keyClick(fx, Qt::Key_Backspace);
        QTest::keyClicks(widgets::qt::windowOf(fx.form)->focusWidget(), typed);
        QCOMPARE(QString::fromStdString(combo.Text()), typed);
        keyClick(fx, Qt::Key_Return);
        QCOMPARE(QString::fromStdString(combo.Text()), typed);
    }

    // A document copied by mistake and pasted into a box is cut to what a box holds, and the
    // paste is one step of undo: Ctrl+Z gives back what was typed before it.
    void aLongPasteIsCutAndUndoneAsOneStep_data()
    {
        QTest::addColumn<bool>("combo");
        QTest::newRow("text box") << false;
        QTest::newRow("speed box") << true;
    }
    void aLongPasteIsCutAndUndoneAsOneStep()
    {
        QFETCH(bool, combo);
        FormFixture fx;
        widgets::TextBox box(fx.form);
        widgets::ComboBox speed(fx.form);
        box.setGeometry(10, 10, 80, 25);
        speed.setGeometry(10, 50, 80, 25);
        speed.setList({"0", "5", "10", "20", "50"});
        speed.setText("");
        QVERIFY(fx.show());
        widgets::qt::widgetOf(combo ? static_cast<widgets::WindowedControl &>(speed) : box)
            ->setFocus(Qt::TabFocusReason);
        const auto text = [&] { return QString::fromStdString(combo ? speed.Text() : box.Text()); };
        QTest::keyClicks(widgets::qt::windowOf(fx.form)->focusWidget(), "12");
        QCOMPARE(text(), QString("12"));

        QString digits;
        for (int i = 0; i < 10000; ++i)
            digits += QStringLiteral("3456789012");
        QGuiApplication::clipboard()->setText(digits);
        keyClick(fx, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(text().size(), widgets::longestText);
        QCOMPARE(text(), QString("12") + digits.left(widgets::longestText - 2));
        keyClick(fx, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(text().size(), widgets::longestText);

        keyClick(fx, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(text(), QString("12"));
    }

    // click() is the user's click: it runs the handler of an enabled button only.
    void aClickFromTheProgramRespectsEnabled()
    {
        FormFixture fx;
        widgets::CommandButton button(fx.form);
        int clicks = 0;
        button.onClick = [&] { ++clicks; };
        button.click();
        QCOMPARE(clicks, 1);
        button.setEnabled(false);
        button.click();
        QCOMPARE(clicks, 1);
    }
};

int main(int argc, char *argv[])
{
    return widgets::qt::runTest<KeysTest>(argc, argv);
}
#include "keys_test.moc"
