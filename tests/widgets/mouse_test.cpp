// Mouse routing in a picture box, with input sent through the window as the window system
// sends it: labels swallow presses, lines and shapes let them through, and a press that the
// box received holds the mouse until the last button is released.

#include "tests/widgets/formfixture.h"
#include "widgets/checkbox.h"
#include "widgets/commandbutton.h"
#include "widgets/font.h"
#include "widgets/frame.h"
#include "widgets/label.h"
#include "widgets/line.h"
#include "widgets/picturebox.h"
#include "widgets/shape.h"
#include "widgets/textbox.h"

#include <QApplication>
#include <QTest>

#include <vector>

using widgetstest::FormFixture;

namespace {

struct MouseEvent {
    char kind; // 'D'own, 'M'ove, 'U'p
    int button, shift;
    float x, y;
    bool operator==(const MouseEvent &o) const
    {
        return kind == o.kind && button == o.button && shift == o.shift && x == o.x && y == o.y;
    }
};

} // namespace

namespace QTest {
template <>
char *toString(const MouseEvent &e)
{
    return qstrdup(qPrintable(QStringLiteral("%1 button %2 shift %3 at (%4, %5)")
                                  .arg(e.kind)
                                  .arg(e.button)
                                  .arg(e.shift)
                                  .arg(double(e.x))
                                  .arg(double(e.y))));
}
} // namespace QTest

namespace {

// A window with a picture box whose client area starts at window (102, 52) and measures
// 200 x 150, holding a label, a line, a shape and one windowed control of every kind.
struct Pad {
    static constexpr int originX = 100 + widgets::PictureBox::border,
                         originY = 50 + widgets::PictureBox::border;
    FormFixture fx{400, 300};
    widgets::PictureBox box{fx.form};
    widgets::Label label{box};
    widgets::Line line{box};
    widgets::Shape shape{box};
    widgets::CommandButton button{box};
    widgets::OptionButton option{box}, otherOption{box};
    widgets::CheckBox check{box};
    widgets::TextBox text{box};
    widgets::ComboBox combo{box};
    widgets::Frame frame{box};
    std::vector<MouseEvent> events;
    int buttonClicks = 0, optionClicks = 0;

    Pad()
    {
        box.setGeometry(100, 50, 204, 154);
        box.setBackColor(widgets::Color::rgb(0xFFFFFF));
        label.setFont(widgets::gothicFont(18));
        label.setAutoSize(true);
        label.setGeometry(20, 20, 10, 10);
        label.setCaption("(m)");
        line.setColor(widgets::Color::rgb(0xC0C0C0));
        line.setBorderWidth(4);
        line.setEnds(100, 6, 100, 140);
        shape.setKind(widgets::Shape::Kind::Circle);
        shape.setBorder(widgets::Color{});
        shape.setGeometry(140, 90, 33, 25);
        button.setGeometry(150, 10, 40, 25);
        button.onClick = [this] { ++buttonClicks; };
        option.setGeometry(10, 50, 60, 17);
        option.setCaption("A");
        option.onClick = [this] { ++optionClicks; };
        otherOption.setGeometry(10, 130, 60, 17);
        otherOption.setCaption("B");
        otherOption.setValue(true);
        check.setGeometry(10, 75, 60, 17);
        check.setCaption("C");
        text.setGeometry(10, 96, 60, 20);
        text.setText("text");
        combo.setGeometry(110, 125, 60, 21);
        combo.setList({"0", "5"});
        combo.setText("20");
        frame.setGeometry(112, 40, 84, 40);
        frame.setCaption("F");
        box.onMouseDown = [this](std::int16_t b, std::int16_t s, float x, float y) {
            events.push_back({'D', b, s, x, y});
        };
        box.onMouseMove = [this](std::int16_t b, std::int16_t s, float x, float y) {
            events.push_back({'M', b, s, x, y});
        };
        box.onMouseUp = [this](std::int16_t b, std::int16_t s, float x, float y) {
            events.push_back({'U', b, s, x, y});
        };
    }
    bool show() { return fx.show(); }
    // Window positions of a point given in the box's client pixels.
    static QPoint at(int x, int y) { return QPoint(originX + x, originY + y); }
    // A press or release where the pointer is not yet comes after a move there, as from a
    // real mouse; Qt would make up that move itself.
    void press(Qt::MouseButton b, QPoint p, Qt::KeyboardModifiers m = {})
    {
        moveIfElsewhere(p);
        QTest::mousePress(fx.handle(), b, m, p);
    }
    void release(Qt::MouseButton b, QPoint p, Qt::KeyboardModifiers m = {})
    {
        moveIfElsewhere(p);
        QTest::mouseRelease(fx.handle(), b, m, p);
    }
    void move(QPoint p)
    {
        QTest::mouseMove(fx.handle(), p);
        pointer = p;
    }
    void moveIfElsewhere(QPoint p)
    {
        if (p != pointer)
            move(p);
    }
    // Moves the pointer to p and forgets what the box heard so far.
    void startAt(QPoint p)
    {
        move(p);
        events.clear();
    }
    QPoint pointer{-1, -1};
};

} // namespace

class MouseTest : public QObject {
    Q_OBJECT
private slots:
    // A press over the bare surface, a line or a shape reaches MouseDown in client pixels.
    void pressReachesTheBox_data()
    {
        QTest::addColumn<QPoint>("where");
        QTest::newRow("bare surface") << QPoint(60, 120);
        QTest::newRow("over a line") << QPoint(100, 70);
        QTest::newRow("over a shape") << QPoint(156, 102);
        QTest::newRow("on the outline of a shape") << QPoint(140, 102);
    }
    void pressReachesTheBox()
    {
        QFETCH(QPoint, where);
        Pad pad;
        QVERIFY(pad.show());
        pad.startAt(Pad::at(where.x(), where.y()));
        pad.press(Qt::LeftButton, Pad::at(where.x(), where.y()));
        pad.release(Qt::LeftButton, Pad::at(where.x(), where.y()));
        const float x = float(where.x()), y = float(where.y());
        const std::vector<MouseEvent> expected = {{'D', 1, 0, x, y}, {'U', 1, 0, x, y}};
        QCOMPARE(pad.events, expected);
    }

    // A press over a label goes to the label: nothing reaches the box, neither the press nor
    // the moves and the release that follow while the button is held, wherever they go.
    void labelSwallowsPressAndWhatFollows()
    {
        Pad pad;
        QVERIFY(pad.show());
        pad.startAt(Pad::at(24, 28));
        pad.press(Qt::LeftButton, Pad::at(24, 28));
        pad.move(Pad::at(60, 120));
        pad.move(Pad::at(-50, -30));
        pad.press(Qt::RightButton, Pad::at(60, 120));
        pad.release(Qt::RightButton, Pad::at(60, 120));
        pad.release(Qt::LeftButton, Pad::at(60, 120));
        QCOMPARE(pad.events, std::vector<MouseEvent>{});
        // Afterwards the box hears the mouse again.
        pad.startAt(Pad::at(60, 121));
        pad.press(Qt::LeftButton, Pad::at(60, 121));
        QCOMPARE(pad.events, (std::vector<MouseEvent>{{'D', 1, 0, 60, 121}}));
        pad.release(Qt::LeftButton, Pad::at(60, 120));
    }

    // A press over a windowed control inside the box goes to that control.
    void pressOverButtonGoesToButton()
    {
        Pad pad;
        QVERIFY(pad.show());
        QTest::mouseClick(pad.fx.handle(), Qt::LeftButton, {}, Pad::at(170, 22));
        QCOMPARE(pad.buttonClicks, 1);
        QCOMPARE(pad.events, std::vector<MouseEvent>{});
    }

    // Every mouse event over a windowed control inside the box belongs to that control, whatever
    // the button and whether or not the control has a use for it: a right or middle press or a
    // right double click on a button, a move with no button over an option button, a drag that
    // began on the control and leaves it. None of them reaches the box's handlers.
    void windowedControlKeepsItsMouse_data()
    {
        QTest::addColumn<QPoint>("where");
        QTest::addColumn<QString>("action");
        const std::pair<const char *, QPoint> controls[] = {
            {"command button", {170, 22}}, {"option button", {40, 58}},     {"check box", {40, 83}},
            {"text box", {40, 105}},       {"combo box field", {125, 135}}, {"combo box arrow", {165, 135}},
            {"frame", {150, 65}},
        };
        for (const char *action :
             {"right press", "right double click", "middle press", "left press", "move", "left drag"})
            for (auto [name, where] : controls)
                QTest::addRow("%s, %s", name, action) << where << QString::fromLatin1(action);
    }
    void windowedControlKeepsItsMouse()
    {
        QFETCH(QPoint, where);
        QFETCH(QString, action);
        Pad pad;
        QVERIFY(pad.show());
        const QPoint on = Pad::at(where.x(), where.y());
        const QPoint surface = Pad::at(85, 60), farther = Pad::at(60, 125);
        pad.startAt(action == "move" ? surface : on);
        if (action == "move") {
            pad.move(on);
            pad.move(on + QPoint(2, 1));
        } else if (action == "left drag") {
            pad.press(Qt::LeftButton, on);
            pad.move(on + QPoint(3, 0));
            pad.move(surface);
            pad.move(farther);
            pad.release(Qt::LeftButton, farther);
        } else if (action == "right double click") {
            QTest::mouseDClick(pad.fx.handle(), Qt::RightButton, {}, on);
        } else {
            const Qt::MouseButton b = action == "right press"    ? Qt::RightButton
                                      : action == "middle press" ? Qt::MiddleButton
                                                                 : Qt::LeftButton;
            pad.press(b, on);
            pad.release(b, on);
        }
        // What a control opens for itself (a context menu, the combo box's list) is its own
        // business; close it so that the next row starts alike.
        QApplication::processEvents();
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        QCOMPARE(pad.events, std::vector<MouseEvent>{});
        // The box still hears the mouse over its own surface afterwards.
        pad.move(surface);
        QCOMPARE(pad.events, (std::vector<MouseEvent>{{'M', 0, 0, 85, 60}}));
    }

    // Every mouse event over a windowed control inside the box belongs to that control,
    // whether or not it has a use for it (a right or middle press on a button, a move over
    // it): none reaches the box, though the toolkit hands the unused ones on to it.
    void eventsOverWindowedControlStayThere_data()
    {
        QTest::addColumn<QPoint>("over"); // a point of the control, in the box's pixels
        QTest::addColumn<int>("button");  // none: the pointer only moves across the control
        const QPoint button(160, 22), option(30, 58);
        QTest::newRow("right press on a button") << button << int(Qt::RightButton);
        QTest::newRow("middle press on a button") << button << int(Qt::MiddleButton);
        QTest::newRow("moves over a button") << button << int(Qt::NoButton);
        QTest::newRow("right press on an option button") << option << int(Qt::RightButton);
        QTest::newRow("moves over an option button") << option << int(Qt::NoButton);
    }
    void eventsOverWindowedControlStayThere()
    {
        QFETCH(QPoint, over);
        QFETCH(int, button);
        Pad pad;
        QVERIFY(pad.show());
        pad.startAt(Pad::at(over.x() - 5, over.y() - 2));
        const auto b = Qt::MouseButton(button);
        if (b != Qt::NoButton) {
            pad.press(b, Pad::at(over.x(), over.y()));
            pad.move(Pad::at(over.x() + 5, over.y() + 3));
            pad.release(b, Pad::at(over.x() + 5, over.y() + 3));
        } else {
            pad.move(Pad::at(over.x(), over.y()));
            pad.move(Pad::at(over.x() + 10, over.y() + 4));
        }
        QCOMPARE(pad.events, std::vector<MouseEvent>{});
        QCOMPARE(pad.buttonClicks, 0);
        QCOMPARE(pad.optionClicks, 0);
        // Off the button the box hears the mouse again.
        pad.move(Pad::at(60, 120));
        QCOMPARE(pad.events, (std::vector<MouseEvent>{{'M', 0, 0, 60, 120}}));
    }

    // A press that the box received holds the mouse across a windowed control too.
    void boxHoldsTheMouseAcrossAButton()
    {
        Pad pad;
        QVERIFY(pad.show());
        pad.startAt(Pad::at(85, 60));
        pad.press(Qt::LeftButton, Pad::at(85, 60));
        pad.move(Pad::at(160, 22));
        pad.release(Qt::LeftButton, Pad::at(160, 22));
        const std::vector<MouseEvent> expected = {
            {'D', 1, 0, 85, 60}, {'M', 1, 0, 160, 22}, {'U', 1, 0, 160, 22}};
        QCOMPARE(pad.events, expected);
        QCOMPARE(pad.buttonClicks, 0);
    }

    // After a press on the box it keeps the mouse: moves outside its client area report
    // positions outside it, negative or beyond its size, until the last button goes up.
    void boxHoldsTheMouseUntilLastRelease()
    {
        Pad pad;
        QVERIFY(pad.show());
        pad.startAt(Pad::at(50, 120));
        pad.press(Qt::LeftButton, Pad::at(50, 120));
        pad.move(Pad::at(24, 28));                    // across the label
        pad.move(QPoint(10, 10));                     // left of and above the box
        pad.move(QPoint(390, 290));                   // right of and below it
        pad.press(Qt::RightButton, QPoint(390, 290)); // a second button
        pad.move(QPoint(380, 5));
        pad.release(Qt::LeftButton, QPoint(380, 5)); // the first goes up, the second still held
        pad.move(QPoint(5, 295));
        pad.release(Qt::RightButton, QPoint(5, 295)); // the last one
        pad.move(QPoint(10, 10));                     // no longer the box's
        const float ox = Pad::originX, oy = Pad::originY;
        const std::vector<MouseEvent> expected = {
            {'D', 1, 0, 50, 120},
            {'M', 1, 0, 24, 28},
            {'M', 1, 0, 10 - ox, 10 - oy},
            {'M', 1, 0, 390 - ox, 290 - oy},
            {'D', 2, 0, 390 - ox, 290 - oy},
            {'M', 3, 0, 380 - ox, 5 - oy},
            {'U', 1, 0, 380 - ox, 5 - oy},
            {'M', 2, 0, 5 - ox, 295 - oy},
            {'U', 2, 0, 5 - ox, 295 - oy},
        };
        QCOMPARE(pad.events, expected);
        QVERIFY(10 - ox < 0 && 390 - ox > 200 && 290 - oy > 150);
    }

    // Moves with no button go to what lies under the pointer: nowhere over a label.
    void movesWithoutButtonOverLabelGoNowhere()
    {
        Pad pad;
        QVERIFY(pad.show());
        pad.startAt(Pad::at(10, 10));
        pad.move(Pad::at(24, 28));
        pad.move(Pad::at(30, 30));
        QCOMPARE(pad.events, std::vector<MouseEvent>{});
        pad.move(Pad::at(100, 70)); // over the line: the box's
        pad.move(Pad::at(60, 120));
        const std::vector<MouseEvent> expected = {{'M', 0, 0, 100, 70}, {'M', 0, 0, 60, 120}};
        QCOMPARE(pad.events, expected);
    }

    // Buttons are 1 left, 2 right, 4 middle; Shift, Ctrl and Alt are 1, 2 and 4.
    void buttonAndShiftCodes_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("buttonCode");
        QTest::addColumn<int>("shiftCode");
        QTest::newRow("left") << int(Qt::LeftButton) << 0 << 1 << 0;
        QTest::newRow("right") << int(Qt::RightButton) << 0 << 2 << 0;
        QTest::newRow("middle") << int(Qt::MiddleButton) << 0 << 4 << 0;
        QTest::newRow("left, shift") << int(Qt::LeftButton) << int(Qt::ShiftModifier) << 1 << 1;
        QTest::newRow("left, ctrl") << int(Qt::LeftButton) << int(Qt::ControlModifier) << 1 << 2;
        QTest::newRow("right, alt") << int(Qt::RightButton) << int(Qt::AltModifier) << 2 << 4;
        QTest::newRow("left, shift+ctrl+alt")
            << int(Qt::LeftButton) << int(Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier) << 1
            << 7;
    }
    void buttonAndShiftCodes()
    {
        QFETCH(int, button);
        QFETCH(int, modifiers);
        QFETCH(int, buttonCode);
        QFETCH(int, shiftCode);
        Pad pad;
        QVERIFY(pad.show());
        const auto b = Qt::MouseButton(button);
        const auto m = Qt::KeyboardModifiers(modifiers);
        pad.startAt(Pad::at(60, 120));
        pad.press(b, Pad::at(60, 120), m);
        pad.release(b, Pad::at(60, 120), m);
        QCOMPARE(pad.events.size(), std::size_t(2));
        QCOMPARE(pad.events[0], (MouseEvent{'D', buttonCode, shiftCode, 60, 120}));
        QCOMPARE(pad.events[1], (MouseEvent{'U', buttonCode, shiftCode, 60, 120}));
    }
};

int main(int argc, char *argv[])
{
    return widgets::qt::runTest<MouseTest>(argc, argv);
}
#include "mouse_test.moc"
