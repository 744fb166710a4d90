// The window for a teacher who cannot see it or uses no mouse: every control that can take
// the focus has a name of its own for a screen reader, and the focus on the graph area shows.

#include "tests/support/lessonfixture.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <map>
#include <set>

using lessontest::LessonWindow;

namespace {

QString nameOf(QWidget *w)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

// Every widget of the window that can take the focus: by Tab, by a click, or (the pens
// other than the chosen one) by the arrow keys within their group.
std::vector<QWidget *> focusable(QWidget *window)
{
    std::vector<QWidget *> out;
    for (QWidget *w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain())
        if (w->focusPolicy() != Qt::NoFocus && w->isVisibleTo(window))
            out.push_back(w);
    return out;
}

bool activate(LessonWindow &w)
{
    QApplication::setActiveWindow(widgets::qt::windowOf(w.f.form));
    return QTest::qWaitForWindowActive(widgets::qt::windowOf(w.f.form));
}

// Dark pixels along the four sides of gamen's client area, one pixel inside it.
int darkOnFocusRing(LessonWindow &w)
{
    const QImage image = w.render();
    int dark = 0;
    auto look = [&](int x, int y) { dark += qGray(image.pixel(450 + x, 10 + y)) < 0x60; };
    for (int x = 1; x <= 563; ++x) {
        look(x, 1);
        look(x, 667);
    }
    for (int y = 2; y < 667; ++y) {
        look(1, y);
        look(563, y);
    }
    return dark;
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void everyFocusableControlHasANameOfItsOwn()
    {
        LessonWindow w;
        const auto stops = focusable(widgets::qt::windowOf(w.f.form));
        QCOMPARE(int(stops.size()), 39); // 26 controls, the 12 pens, the field inside the speed box
        std::map<QString, int> seen;
        for (QWidget *stop : stops) {
            const QString name = nameOf(stop);
            QVERIFY2(!name.trimmed().isEmpty(), stop->metaObject()->className());
            QVERIFY2(!name.startsWith(QStringLiteral("Check")), qPrintable(name)); // no design captions
            ++seen[name];
        }
        for (const auto &[name, count] : seen)
            QVERIFY2(count == 1, qPrintable(name + QStringLiteral(" is said for %1 controls").arg(count)));
    }

    // The names that tell apart what the captions alone do not.
    void namesSayWhatTheCaptionsLeaveOut_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QString>("name");
        int i = 0;
        for (const char *name : {"自動 Ａさん",   "自動 Ａさん・Ｂさん",
                                 "自動 Ｂさん",   "自動 Ｂさん・Ｃさん",
                                 "手動 Ａさん",   "手動 Ａさん・Ｂさん",
                                 "手動 Ｂさん",   "手動 Ｂさん・Ｃさん",
                                 "グラフ",        "位置",
                                 "2人の差",       "時間",
                                 "2人の差の値",   "時間の値",
                                 "太字 赤",       "太字 消しゴム",
                                 "細字 赤",       "細字 紫",
                                 "細字 消しゴム", "表示速度",
                                 "時間（分）",    "グラフ（描画面）"})
            QTest::addRow("%s", name) << i++ << QString::fromUtf8(name);
    }
    void namesSayWhatTheCaptionsLeaveOut()
    {
        QFETCH(int, which);
        QFETCH(QString, name);
        LessonWindow w;
        auto &f = w.f;
        QWidget *controls[] = {
            widgets::qt::widgetOf(f.Command1),   widgets::qt::widgetOf(f.Command2),
            widgets::qt::widgetOf(f.Command8),   widgets::qt::widgetOf(f.Command9),
            widgets::qt::widgetOf(f.Command4),   widgets::qt::widgetOf(f.Command5),
            widgets::qt::widgetOf(f.Command10),  widgets::qt::widgetOf(f.Command11),
            widgets::qt::widgetOf(f.Check5),     widgets::qt::widgetOf(f.Check1),
            widgets::qt::widgetOf(f.Check2),     widgets::qt::widgetOf(f.Check3),
            widgets::qt::widgetOf(f.Check6),     widgets::qt::widgetOf(f.Check4),
            widgets::qt::widgetOf(f.Option1[4]), widgets::qt::widgetOf(f.Option1[7]),
            widgets::qt::widgetOf(f.Option1[0]), widgets::qt::widgetOf(f.Option1[9]),
            widgets::qt::widgetOf(f.Option1[3]), widgets::qt::widgetOf(f.Combo1),
            widgets::qt::widgetOf(f.Text1),      widgets::qt::surfaceOf(f.gamen),
        };
        QCOMPARE(nameOf(controls[which]), name);
    }

    // A screen reader reads the time box's text, and hears what the graph area is for.
    void theTimeBoxReadsItsTextAndTheGraphAreaIsDescribed()
    {
        LessonWindow w;
        auto &f = w.f;
        QAccessibleInterface *time = QAccessible::queryAccessibleInterface(widgets::qt::widgetOf(f.Text1));
        QVERIFY(time && time->textInterface());
        QCOMPARE(time->textInterface()->text(0, time->textInterface()->characterCount()),
                 QStringLiteral("0.0"));
        f.Text1.setText(" 1.5");
        QCOMPARE(time->textInterface()->text(0, time->textInterface()->characterCount()),
                 QStringLiteral(" 1.5"));
        for (QWidget *described : {static_cast<QWidget *>(widgets::qt::surfaceOf(f.gamen)),
                                   widgets::qt::widgetOf(f.Command6), widgets::qt::widgetOf(f.Command7)})
            QVERIFY(
                !QAccessible::queryAccessibleInterface(described)->text(QAccessible::Description).isEmpty());
    }

    // Reached with Tab, the graph area shows a dotted rectangle inside its border; it goes
    // with the focus, and a mouse press that gives the area the focus shows none.
    void theFocusOnTheGraphAreaShows()
    {
        LessonWindow w;
        auto &f = w.f;
        QVERIFY(activate(w));
        QCOMPARE(darkOnFocusRing(w), 0);
        widgets::qt::widgetOf(f.Command5)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(widgets::qt::widgetOf(f.Command5), Qt::Key_Tab); // "次" is disabled: on to gamen
        QCOMPARE(QApplication::focusWidget(), widgets::qt::surfaceOf(f.gamen));
        const int ring = darkOnFocusRing(w);
        QVERIFY2(ring > 500 && ring < 1300,
                 qPrintable(QString::number(ring))); // dotted: one pixel in three
        QTest::keyClick(widgets::qt::surfaceOf(f.gamen), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), widgets::qt::widgetOf(f.Command5));
        QCOMPARE(darkOnFocusRing(w), 0);
        QTest::mouseClick(widgets::qt::surfaceOf(f.gamen), Qt::LeftButton, {}, QPoint(300, 200));
        QCOMPARE(QApplication::focusWidget(), widgets::qt::surfaceOf(f.gamen));
        QCOMPARE(darkOnFocusRing(w), 0);
    }
};

int main(int argc, char *argv[])
{
    return widgets::qt::runTest<AccessibilityTest>(argc, argv, lesson::WindowFont());
}
#include "accessibility_test.moc"
