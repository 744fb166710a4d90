// A presenter remote and the keyboard in front of a class: PageDown, Right and Space step a
// manual run as "次" does, wherever the focus is (Right and Space not while typing in a text
// box); at other times every key does what it always did. Real key events go to the control
// with the focus, as the window system sends them; time is a hand-moved clock.

#include "tests/support/lessonfixture.h"
#include "walk/model.h"
#include "walk/presenterkeys.h"

#include <QTest>

#include <string>
#include <vector>

using lessontest::LessonWindow;

namespace {

// Where the focus is when the key comes.
enum class At { RunButton, Next, TimeBox, SpeedBox, Graph, Switch, Pen, Reset };

QWidget *widgetAt(lesson::Form1 &f, At at)
{
    switch (at) {
    case At::RunButton:
        return widgets::qt::widgetOf(f.Command4); // the manual run of walker A, clicked last
    case At::Next:
        return widgets::qt::widgetOf(f.Command6);
    case At::TimeBox:
        return widgets::qt::widgetOf(f.Text1);
    case At::SpeedBox:
        return widgets::qt::widgetOf(f.Combo1);
    case At::Graph:
        return widgets::qt::surfaceOf(f.gamen);
    case At::Switch:
        return widgets::qt::widgetOf(f.Check1);
    case At::Pen:
        return widgets::qt::widgetOf(f.Option1[4]); // the bold red pen; the thin red one is chosen
    case At::Reset:
        return widgets::qt::widgetOf(f.Command3);
    }
    return nullptr;
}

void focusOn(LessonWindow &w, At at)
{
    widgetAt(w.f, at)->setFocus(Qt::OtherFocusReason);
}

QWidget *focused(LessonWindow &w)
{
    return widgets::qt::windowOf(w.f.form)->focusWidget();
}

// One press and release, delivered to the control with the focus.
void press(LessonWindow &w, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(focused(w), key, modifiers);
}

// The same key once more while it is held down.
void pressRepeated(LessonWindow &w, Qt::Key key)
{
    QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(focused(w), &repeat);
}

// What a manual run's stops and steps showed. A stop is answered with "次" unless the test's
// own answer returns true: it has dealt with the stop (and, without stepping, wants to see
// the run wait on).
struct Watch {
    std::vector<std::string> stops, steps;
};

void watch(LessonWindow &w, Watch &log, std::function<bool(const std::string &)> atStop,
           std::function<void(const std::string &)> atStep = {})
{
    auto lastTenths = std::make_shared<float>(-1);
    w.clock.onIdle = [&w, &log, atStop, atStep, lastTenths](std::optional<widgets::Tick> deadline) {
        auto &f = w.f;
        if (deadline) {
            if (f.tenths != *lastTenths) {
                *lastTenths = f.tenths;
                log.steps.push_back(f.timeText);
                if (atStep)
                    atStep(f.timeText);
            }
            return;
        }
        log.stops.push_back(f.timeText);
        if (!atStop(f.timeText))
            f.Command6.click();
    };
}

std::vector<std::string> minutes(int from, int to)
{
    std::vector<std::string> out;
    for (int m = from; m <= to; ++m)
        out.push_back(walk::FormatTime(float(m * 10)));
    return out;
}

} // namespace

Q_DECLARE_METATYPE(At)

class PresenterKeysTest : public QObject {
    Q_OBJECT
private slots:
    // At the stop at minute 1 of the manual run of walker A, one key with the focus on one
    // control: either the run goes on to minute 2, or it keeps waiting at minute 1. Either
    // way nothing else happens: no run starts, no switch, pen or speed changes, the focus
    // stays, and the time box keeps its text unless the key was typed into it.
    void aKeyAtAManualStop_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<At>("at");
        QTest::addColumn<bool>("steps");
        QTest::addColumn<QString>("timeBox");
        QTest::addColumn<QString>("speedBox");
        const QString shown = QStringLiteral(" 1.0"), speed = QStringLiteral("20");
        const int none = Qt::NoModifier;
        for (At at : {At::RunButton, At::Next, At::TimeBox, At::SpeedBox, At::Graph, At::Switch, At::Pen})
            QTest::addRow("PageDown, focus %d", int(at))
                << int(Qt::Key_PageDown) << none << at << true << shown << speed;
        for (At at : {At::RunButton, At::Next, At::Graph, At::Switch, At::Pen}) {
            QTest::addRow("Right, focus %d", int(at))
                << int(Qt::Key_Right) << none << at << true << shown << speed;
            QTest::addRow("Space, focus %d", int(at))
                << int(Qt::Key_Space) << none << at << true << shown << speed;
        }
        // Typing in a text box keeps its meaning: the cursor moves, a blank is typed.
        QTest::newRow("Right in the time box")
            << int(Qt::Key_Right) << none << At::TimeBox << false << shown << speed;
        QTest::newRow("Space in the time box")
            << int(Qt::Key_Space) << none << At::TimeBox << false << " 1.0 " << speed;
        QTest::newRow("Right in the speed box")
            << int(Qt::Key_Right) << none << At::SpeedBox << false << shown << speed;
        QTest::newRow("Space in the speed box")
            << int(Qt::Key_Space) << none << At::SpeedBox << false << shown << "20 ";
        // Return clicks the focused button: on "次" it steps.
        QTest::newRow("Return on 次") << int(Qt::Key_Return) << none << At::Next << true << shown << speed;
        QTest::newRow("Return on a switch")
            << int(Qt::Key_Return) << none << At::Switch << false << shown << speed;
        // The remote's other keys answer nothing, and type nothing outside a text box.
        QTest::newRow("PageUp") << int(Qt::Key_PageUp) << none << At::RunButton << false << shown << speed;
        QTest::newRow("b on the run button")
            << int(Qt::Key_B) << none << At::RunButton << false << shown << speed;
        QTest::newRow("b on the graph") << int(Qt::Key_B) << none << At::Graph << false << shown << speed;
        QTest::newRow("full stop on a switch")
            << int(Qt::Key_Period) << none << At::Switch << false << shown << speed;
        QTest::newRow("b in the time box")
            << int(Qt::Key_B) << none << At::TimeBox << false << " 1.0b" << speed;
        QTest::newRow("Ctrl+PageDown")
            << int(Qt::Key_PageDown) << int(Qt::ControlModifier) << At::RunButton << false << shown << speed;
    }
    void aKeyAtAManualStop()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(At, at);
        QFETCH(bool, steps);
        QFETCH(QString, timeBox);
        QFETCH(QString, speedBox);
        LessonWindow w;
        auto &f = w.f;
        Watch log;
        int depth = 0;
        std::int16_t guides = -1;
        bool thinRed = false;
        std::string speed, text;
        QWidget *focusBefore = nullptr, *focusAfter = nullptr;
        watch(w, log, [&](const std::string &) {
            if (log.stops.size() != 1)
                return false;
            focusOn(w, at);
            focusBefore = focused(w);
            press(w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
            depth = f.runDepth;
            guides = f.Check1.Value();
            thinRed = f.Option1[0].Value();
            speed = f.Combo1.Text();
            text = f.Text1.Text();
            focusAfter = focused(w);
            return true;
        });
        w.click(f.Command4);
        QVERIFY(log.stops.size() >= 2);
        QCOMPARE(log.stops[1], std::string(steps ? " 2.0" : " 1.0"));
        QCOMPARE(depth, 1);
        QCOMPARE(guides, std::int16_t(0));
        QVERIFY(thinRed);
        QCOMPARE(QString::fromStdString(speed), speedBox);
        QCOMPARE(QString::fromStdString(text), timeBox);
        QCOMPARE(focusAfter, focusBefore);
        // The run went on to its end, every other stop answered once.
        QCOMPARE(log.stops.back(), std::string(" 9.0"));
        QCOMPARE(QString::fromStdString(f.Text1.Text()), QStringLiteral(" 10.0"));
    }

    // Pressed during a step, between two stops, the key raises the flag as "次" would: the
    // next stop ends after one pass. A key held down steps once.
    void aKeyBetweenStopsLetsTheNextStopPass()
    {
        LessonWindow w;
        auto &f = w.f;
        Watch log;
        watch(
            w, log, [](const std::string &) { return false; },
            [&](const std::string &shown) {
                if (shown == " 1.5") {
                    press(w, Qt::Key_PageDown); // the focus is on the run button
                    pressRepeated(w, Qt::Key_PageDown);
                    pressRepeated(w, Qt::Key_PageDown);
                }
            });
        w.click(f.Command4);
        std::vector<std::string> expected = minutes(1, 1);
        for (const std::string &m : minutes(3, 9))
            expected.push_back(m);
        QCOMPARE(log.stops, expected);
    }

    // Return on the focused "初期画面" at a stop resets the screen; the run then goes on from
    // the start and stops at minute 1 again.
    void returnOnTheResetButtonAtAStop()
    {
        LessonWindow w;
        auto &f = w.f;
        Watch log;
        watch(w, log, [&](const std::string &) {
            if (log.stops.size() != 1)
                return false;
            focusOn(w, At::Reset);
            press(w, Qt::Key_Return);
            return true;
        });
        w.click(f.Command4);
        QCOMPARE(log.stops[0], std::string(" 1.0"));
        QCOMPARE(log.stops[1], std::string(" 1.0"));
        QCOMPARE(std::count(log.steps.begin(), log.steps.end(), std::string("0.1")), 2);
    }

    // With "次" disabled (no manual run, or one that has ended) the keys do what they always
    // did: Space and Return click the focused button and toggle the focused box, Right moves
    // the focus on, PageDown and the remote's other keys do nothing outside a text box.
    void withNoManualStopTheKeysKeepTheirMeaning()
    {
        LessonWindow w;
        auto &f = w.f;
        QVERIFY(!f.Command6.Enabled());
        // As the window opens the time box has the focus, and typing goes into it.
        QCOMPARE(focused(w), widgets::qt::widgetOf(f.Text1));
        press(w, Qt::Key_B);
        press(w, Qt::Key_Period);
        QCOMPARE(f.Text1.Text(), std::string("0.0b."));
        focusOn(w, At::Switch);
        press(w, Qt::Key_Space);
        QCOMPARE(f.Check1.Value(), std::int16_t(1));
        press(w, Qt::Key_Right);
        QCOMPARE(focused(w), widgets::qt::widgetOf(f.Check2));
        for (Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_B, Qt::Key_Period})
            press(w, key);
        QCOMPARE(focused(w), widgets::qt::widgetOf(f.Check2));
        QCOMPARE(f.Check2.Value(), std::int16_t(0));
        QCOMPARE(f.Text1.Text(), std::string("0.0b."));
        // Space on a run button starts its run; Return on another starts that one.
        widgets::qt::widgetOf(f.Command1)->setFocus(Qt::OtherFocusReason);
        press(w, Qt::Key_Space);
        QCOMPARE(f.Text1.Text(), std::string(" 10.0"));
        QCOMPARE(f.Check7[0].Value(), std::int16_t(1));
        widgets::qt::widgetOf(f.Command8)->setFocus(Qt::OtherFocusReason);
        press(w, Qt::Key_Return);
        QCOMPARE(f.Text1.Text(), std::string(" 30.0"));
        QCOMPARE(f.Check7[1].Value(), std::int16_t(1));
    }

    // After a manual run has ended, "次" is disabled again and PageDown starts nothing.
    void afterAManualRunPageDownIsInert()
    {
        LessonWindow w;
        auto &f = w.f;
        Watch log;
        watch(w, log, [](const std::string &) { return false; });
        w.click(f.Command4);
        QCOMPARE(log.stops, minutes(1, 9));
        QVERIFY(!f.Command6.Enabled());
        QCOMPARE(focused(w), widgets::qt::widgetOf(f.Command4));
        const std::string before = f.Text1.Text();
        press(w, Qt::Key_PageDown);
        press(w, Qt::Key_Right); // moves the focus on, as before
        QCOMPARE(f.Text1.Text(), before);
        QCOMPARE(log.stops, minutes(1, 9));
        QVERIFY(focused(w) != widgets::qt::widgetOf(f.Command4));
    }

    // A platform that settles a key's own meaning before the program sees it (the browser)
    // asks PresenterKeyTaken: it must say what PresenterKey then does, for every key and
    // every set of flags, with "次" enabled and disabled.
    void askingWhetherAKeyIsTakenAgreesWithTakingIt()
    {
        LessonWindow w;
        auto &f = w.f;
        int taken = 0;
        for (bool enabled : {false, true}) {
            f.Command6.setEnabled(enabled);
            for (int k = 0; k <= int(widgets::Key::Tab); ++k)
                for (char32_t c : {U'\0', U' ', U'b', U'.', U'a', U'B'})
                    for (int flags = 0; flags < 8; ++flags) {
                        widgets::KeyPress p;
                        p.key = widgets::Key(k);
                        p.character = c;
                        p.modified = flags & 1;
                        p.repeat = flags & 2;
                        p.inTextField = flags & 4;
                        const bool asked = lesson::PresenterKeyTaken(f, p);
                        f.nextFlag = 0;
                        QCOMPARE(lesson::PresenterKey(f, p), asked);
                        // A key it does not take does nothing; a held one steps no more.
                        if (!asked || p.repeat)
                            QCOMPARE(f.nextFlag, std::int16_t(0));
                        taken += asked;
                    }
        }
        QVERIFY(taken > 0);
    }
};

int main(int argc, char *argv[])
{
    return widgets::qt::runTest<PresenterKeysTest>(argc, argv, lesson::WindowFont());
}
#include "presenterkeys_test.moc"
