// The reset to the starting picture, from whatever state the lesson was left in.

#include "screen/initialscreen.h"
#include "tests/support/lessonfixture.h"

#include <QTest>
#include <vector>

using lessontest::LessonWindow;

class InitialScreenTest : public QObject {
    Q_OBJECT
private slots:
    void resetReturnsEveryControlAndVariableHome()
    {
        LessonWindow w;
        auto &f = w.f;
        // Leave the lesson in a thoroughly changed state.
        f.Option1[7].setValue(true); // bold eraser, no handler wired for pens yet is fine
        f.Check7[1].setValue(1);
        f.Check3.setValue(1);
        f.tenths = 57;
        f.timeText = " 5.7";
        f.nextFlag = 0;
        f.Text1.setText(" 5.7");
        f.Command6.setEnabled(true);
        f.Shape1[0].setTop(100);
        f.Shape1[2].setTop(600);
        f.Shape3.setVisible(true);
        f.Text2.setText(" 5.7");
        f.Text2.setLeft(107);
        f.Text2.setTop(378);
        f.Text3.setText(" 912");
        f.Text3.setLeft(142);
        f.Text3.setTop(300);
        f.Line6.setEnds(137, 6, 137, 662);
        f.Line9.setEnds(80, 375, 137, 188);
        f.Line3[0].setEnds(293, 250, 448, 250);
        f.Combo1.setText("50");

        w.click(f.Command3);

        QCOMPARE(QString::fromStdString(f.Text1.Text()), QStringLiteral("0.0"));
        QCOMPARE(f.nextFlag, std::int16_t(1));
        QVERIFY(f.Option1[0].Value());
        QVERIFY(!f.Option1[7].Value());
        QCOMPARE(f.penColor, std::int16_t(12));
        for (std::int16_t i = 0; i < 3; ++i) {
            QCOMPARE(f.Check7[i].Value(), std::int16_t(0));
            QCOMPARE(f.Shape1[i].Top(), 368.0f);
        }
        QCOMPARE(QString::fromStdString(f.timeText), QStringLiteral("0.0"));
        QCOMPARE(f.tenths, 0.0f);
        QVERIFY(!f.Command6.Enabled());
        QVERIFY(!f.Shape3.isVisible());
        QCOMPARE(f.Text2.Left(), 496.0f);
        QCOMPARE(f.Text2.Top(), 240.0f);
        QCOMPARE(f.Text3.Left(), 496.0f);
        QCOMPARE(f.Text3.Top(), 280.0f);
        // The tags keep the texts they last showed; the switches and the speed stay as chosen.
        QCOMPARE(QString::fromStdString(f.Text2.Text()), QStringLiteral(" 5.7"));
        QCOMPARE(QString::fromStdString(f.Text3.Text()), QStringLiteral(" 912"));
        QCOMPARE(f.Check3.Value(), std::int16_t(1));
        QCOMPARE(QString::fromStdString(f.Combo1.Text()), QStringLiteral("50"));
        QCOMPARE(f.Line6.X1(), 528.0f);
        QCOMPARE(f.Line6.Y2(), 392.0f);
        QCOMPARE(f.Line9.X2(), 512.0f);
        QCOMPARE(f.Line9.Y1(), 328.0f);
        QCOMPARE(f.Line3[0].X1(), 144.0f);
        QCOMPARE(f.Line3[0].Y1(), 304.0f);
    }

    // Right after start-up the thin red pen is already chosen: "初期画面" runs no pen handler
    // and the design pen width 2 stays. Once another pen was chosen, the reset selects the
    // thin red pen again and runs the pen handler, once, for element 0.
    void resetRunsThePenHandlerOnlyAfterAnotherPen()
    {
        LessonWindow w;
        auto &f = w.f;
        QCOMPARE(f.gamen.DrawWidth(), std::int16_t(2));
        std::vector<int> ran;
        for (std::int16_t i = 0; i < 12; ++i)
            f.Option1[i].onClick = [&ran, i] { ran.push_back(i); };

        w.click(f.Command3);
        QCOMPARE(ran, std::vector<int>{});
        QCOMPARE(f.gamen.DrawWidth(), std::int16_t(2));
        QVERIFY(f.Option1[0].Value());

        for (std::int16_t other : {4, 3, 11}) {
            ran.clear();
            f.Option1[other].setValue(true);
            QVERIFY(!f.Option1[0].Value());
            w.click(f.Command3);
            QCOMPARE(ran, (std::vector<int>{other, 0}));
            QVERIFY(f.Option1[0].Value());
            QVERIFY(!f.Option1[other].Value());
        }
        // A teacher's click on a pen, then the reset.
        ran.clear();
        QWidget *pen = widgets::qt::widgetOf(f.Option1[9]);
        QTest::mouseClick(
            widgets::qt::windowOf(f.form)->windowHandle(), Qt::LeftButton, {},
            pen->mapTo(widgets::qt::windowOf(f.form), QPoint(33, pen->height() / 2))); // past its caption
        QVERIFY(f.Option1[9].Value());
        w.click(f.Command3);
        QCOMPARE(ran, (std::vector<int>{9, 0}));
    }

    void parkedOverlaysShowAsLegendOnScreen()
    {
        LessonWindow w;
        QCOMPARE(w.gamenPixel(500, 328), QRgb(0xFF00FF)); // walker A's trace swatch
        QCOMPARE(w.gamenPixel(540, 392), QRgb(0x808080)); // time cursor swatch
        QCOMPARE(w.windowPixel(156, 304), QRgb(0xC000C0)); // walker A's guide, road part
        QCOMPARE(w.gamenPixel(300, 100), QRgb(0xFFFFFF));
    }
};

int main(int argc, char *argv[])
{
    return widgets::qt::runTest<InitialScreenTest>(argc, argv, lesson::WindowFont());
}
#include "initialscreen_test.moc"
