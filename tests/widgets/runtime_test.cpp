// The run time: the palette, the wrapping tick counter, processing pending events, waits on
// the real and on the hand-moved clock, and ending the program from inside a wait.

#include "tests/support/lessonfixture.h"
#include "tests/widgets/formfixture.h"
#include "widgets/commandbutton.h"
#include "widgets/palette.h"

#include <QMouseEvent>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/timerfd.h>
#include <thread>
#include <unistd.h>

using widgetstest::FormFixture;

namespace {

double wallMs(std::chrono::steady_clock::time_point since)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - since).count();
}

// Processor time of this thread so far.
double cpuMs()
{
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

} // namespace

class RuntimeTest : public QObject {
    Q_OBJECT
private slots:
    void palette_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QRgb>("colour");
        const QRgb table[16] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080,
                                0x808000, 0xC0C0C0, 0x808080, 0x0000FF, 0x00FF00, 0x00FFFF,
                                0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};
        for (int i = 0; i < 16; ++i)
            QTest::addRow("%d", i) << i << table[i];
    }
    void palette()
    {
        QFETCH(int, index);
        QFETCH(QRgb, colour);
        QCOMPARE(widgets::paletteColor(index).value(), colour);
        QCOMPARE(widgets::qt::toQColor(widgets::paletteColor(index)).alpha(), 255);
    }

    // Milliseconds between two readings of a counter that wraps at 2^32, as a signed number:
    // a wait that crosses 2^31 or 2^32 still measures what passed.
    void ticksBetween_data()
    {
        QTest::addColumn<widgets::Tick>("from");
        QTest::addColumn<widgets::Tick>("to");
        QTest::addColumn<int>("between");
        QTest::newRow("plain") << widgets::Tick(1000) << widgets::Tick(1020) << 20;
        QTest::newRow("backwards") << widgets::Tick(1020) << widgets::Tick(1000) << -20;
        QTest::newRow("same") << widgets::Tick(7) << widgets::Tick(7) << 0;
        QTest::newRow("across 2^31") << widgets::Tick(0x7FFFFFF0u) << widgets::Tick(0x80000010u) << 32;
        QTest::newRow("back across 2^31") << widgets::Tick(0x80000010u) << widgets::Tick(0x7FFFFFF0u) << -32;
        QTest::newRow("across 2^32") << widgets::Tick(0xFFFFFFF0u) << widgets::Tick(0x10u) << 32;
        QTest::newRow("back across 2^32") << widgets::Tick(0x10u) << widgets::Tick(0xFFFFFFF0u) << -32;
        QTest::newRow("to the last tick") << widgets::Tick(0) << widgets::Tick(0xFFFFFFFFu) << -1;
        QTest::newRow("a run of an hour across 2^32")
            << widgets::Tick(0xFFFF0000u) << widgets::Tick(0x0035AEC0u) << (0x10000 + 0x0035AEC0);
    }
    void ticksBetween()
    {
        QFETCH(widgets::Tick, from);
        QFETCH(widgets::Tick, to);
        QFETCH(int, between);
        QCOMPARE(widgets::ticksBetween(from, to), std::int32_t(between));
    }

    // Processing pending events runs the handlers of what is pending, then returns.
    void processPendingEventsRunsWhatIsPending()
    {
        FormFixture fx;
        widgets::CommandButton button(fx.form);
        button.setGeometry(10, 10, 80, 30);
        QVERIFY(fx.show());
        int clicks = 0, queued = 0;
        bool processing = false, clickedInside = false;
        button.onClick = [&] {
            ++clicks;
            clickedInside = processing;
        };
        lessontest::postClick(widgets::qt::widgetOf(button));
        QMetaObject::invokeMethod(
            qApp, [&] { ++queued; }, Qt::QueuedConnection);
        QCOMPARE(clicks, 0);
        processing = true;
        fx.runtime.processPendingEvents();
        processing = false;
        QCOMPARE(clicks, 1);
        QVERIFY(clickedInside);
        QCOMPARE(queued, 1);
    }

    void processPendingEventsReturnsAtOnceWhenNothingIsPending()
    {
        widgets::SteadyClock clock;
        widgets::qt::QtToolkit toolkit;
        widgets::Runtime runtime(clock, toolkit);
        QApplication::processEvents();
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 200; ++i)
            runtime.processPendingEvents();
        QVERIFY2(wallMs(start) < 500, qPrintable(QString::number(wallMs(start))));
        QCOMPARE(runtime.passes(), std::uint64_t(200));
    }

    // On the real clock a wait blocks until its deadline without using the processor, and a
    // window event ends it sooner, its handler run inside the wait.
    void waitOnSteadyClock()
    {
        widgets::SteadyClock clock;
        widgets::qt::QtToolkit toolkit;
        widgets::Runtime runtime(clock, toolkit);
        QApplication::processEvents();
        auto start = std::chrono::steady_clock::now();
        double cpu = cpuMs();
        runtime.waitForEvents(clock.now() + 200);
        const double waited = wallMs(start), used = cpuMs() - cpu;
        QVERIFY2(waited >= 180 && waited < 2000, qPrintable(QString::number(waited)));
        QVERIFY2(used < 0.25 * waited,
                 qPrintable(QStringLiteral("%1 ms of processor in %2 ms").arg(used).arg(waited)));

        int fired = 0;
        QTimer::singleShot(30, [&] { ++fired; });
        start = std::chrono::steady_clock::now();
        for (int i = 0; i < 50 && !fired; ++i)
            runtime.waitForEvents(clock.now() + 1000);
        QCOMPARE(fired, 1);
        QVERIFY2(wallMs(start) < 900, qPrintable(QString::number(wallMs(start))));

        // A deadline already gone: one pass and back.
        start = std::chrono::steady_clock::now();
        runtime.waitForEvents(clock.now() - 50);
        QVERIFY2(wallMs(start) < 100, qPrintable(QString::number(wallMs(start))));
    }

    // On the hand-moved clock a wait moves time to its deadline, or to the first scheduled
    // user action before it, which then happens inside the wait. An action due exactly at the
    // deadline happens in the first wait after it, at that same time.
    void waitOnManualClock_data()
    {
        QTest::addColumn<widgets::Tick>("start");
        QTest::addColumn<int>("delay");
        QTest::addColumn<int>("actionAfter"); // ms after start; -1: none
        QTest::addColumn<int>("runsInWait");  // 1 this wait, 2 the next one, 0 neither
        QTest::addColumn<int>("endsAfter");
        QTest::newRow("nothing scheduled") << widgets::Tick(5000) << 20 << -1 << 0 << 20;
        QTest::newRow("click inside the delay") << widgets::Tick(5000) << 20 << 7 << 1 << 7;
        QTest::newRow("click due before the wait") << widgets::Tick(5000) << 20 << 0 << 1 << 0;
        QTest::newRow("click at the deadline") << widgets::Tick(5000) << 20 << 20 << 2 << 20;
        QTest::newRow("click after the delay") << widgets::Tick(5000) << 20 << 50 << 2 << 20;
        QTest::newRow("delay across 2^32") << widgets::Tick(0xFFFFFFF0u) << 100 << -1 << 0 << 100;
        QTest::newRow("click across 2^32") << widgets::Tick(0xFFFFFFF0u) << 100 << 40 << 1 << 40;
        QTest::newRow("delay across 2^31") << widgets::Tick(0x7FFFFFFFu) << 50 << -1 << 0 << 50;
    }
    void waitOnManualClock()
    {
        QFETCH(widgets::Tick, start);
        QFETCH(int, delay);
        QFETCH(int, actionAfter);
        QFETCH(int, runsInWait);
        QFETCH(int, endsAfter);
        FormFixture fx;
        widgets::CommandButton button(fx.form);
        button.setGeometry(10, 10, 80, 30);
        QVERIFY(fx.show());
        fx.clock.set(start);
        int clicks = 0, wait = 0, clickedInWait = 0;
        widgets::Tick clickedAt = 0;
        button.onClick = [&] {
            ++clicks;
            clickedInWait = wait;
            clickedAt = fx.clock.now();
        };
        if (actionAfter >= 0)
            fx.clock.at(start + widgets::Tick(actionAfter),
                        [&] { lessontest::postClick(widgets::qt::widgetOf(button)); });
        wait = 1;
        fx.runtime.waitForEvents(start + widgets::Tick(delay));
        wait = 0;
        QCOMPARE(clicks, runsInWait == 1 ? 1 : 0);
        QCOMPARE(fx.clock.now(), start + widgets::Tick(endsAfter));
        QCOMPARE(fx.clock.pending(), runsInWait == 2 ? 1 : 0);

        // The next step's delay.
        wait = 2;
        fx.runtime.waitForEvents(start + widgets::Tick(delay + 100));
        wait = 0;
        QCOMPARE(clicks, runsInWait ? 1 : 0);
        QCOMPARE(clickedInWait, runsInWait);
        if (runsInWait)
            QCOMPARE(clickedAt, start + widgets::Tick(actionAfter));
        QCOMPARE(fx.clock.pending(), 0);
        QCOMPARE(fx.clock.stalls, 0);
    }

    // A wait for any event with nothing scheduled would hang on a real machine: the test clock
    // counts it and returns.
    void waitForAnyEventOnManualClock()
    {
        FormFixture fx;
        fx.clock.set(100);
        fx.runtime.waitForAnyEvent();
        QCOMPARE(fx.clock.stalls, 1);
        int ran = 0;
        fx.clock.at(400, [&] { ++ran; });
        fx.runtime.waitForAnyEvent();
        QCOMPARE(ran, 1);
        QCOMPARE(fx.clock.now(), widgets::Tick(400));
        QCOMPARE(fx.clock.stalls, 1);
    }

    // Where the kernel gives no timer descriptor (too many open files, a tight sandbox), a wait
    // falls back on the toolkit's precise timer. Every pass starts a timer of its own and stops
    // it, nested passes as well, so once the waits are over nothing wakes the program.
    void noTimerRunsAtRestWithoutATimerDescriptor()
    {
        widgets::SteadyClock clock;
        std::unique_ptr<widgets::qt::QtToolkit> toolkit;
        std::unique_ptr<widgets::Runtime> runtime;
        {
            // The limit of open files set to the lowest free number: no descriptor can be made.
            const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
            QVERIFY(lowestFree >= 0);
            ::close(lowestFree);
            rlimit usual{};
            QCOMPARE(getrlimit(RLIMIT_NOFILE, &usual), 0);
            rlimit tight = usual;
            tight.rlim_cur = rlim_t(lowestFree);
            QCOMPARE(setrlimit(RLIMIT_NOFILE, &tight), 0);
            toolkit = std::make_unique<widgets::qt::QtToolkit>();
            runtime = std::make_unique<widgets::Runtime>(clock, *toolkit);
            const int probe = timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
            QCOMPARE(setrlimit(RLIMIT_NOFILE, &usual), 0);
            if (probe >= 0)
                ::close(probe);
            QCOMPARE(probe, -1);
        }

        // Waits nested inside waits, as runs started during a run's delay make them.
        int nested = 0;
        std::function<void(int)> waitInside = [&](int depth) {
            ++nested;
            if (depth < 3)
                QTimer::singleShot(2, [&, depth] { waitInside(depth + 1); });
            for (int step = 0; step < 5; ++step)
                runtime->waitForEvents(clock.now() + 3);
        };
        QTimer::singleShot(2, [&] { waitInside(1); });
        for (int step = 0; step < 5; ++step)
            runtime->waitForEvents(clock.now() + 3);
        QCOMPARE(nested, 3);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        runtime->processPendingEvents();

        // At rest: the program sleeps until another thread wakes it 300 ms later. Every pass
        // before that one, and every timer event, is a wake-up with nothing to do.
        struct TimerCount : QObject {
            int events = 0;
            bool eventFilter(QObject *, QEvent *e) override
            {
                events += e->type() == QEvent::Timer;
                return false;
            }
        } timers;
        QCoreApplication::instance()->installEventFilter(&timers);
        std::atomic<bool> woken = false;
        std::thread waker([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [&] { woken = true; }, Qt::QueuedConnection);
        });
        const std::uint64_t before = runtime->passes();
        while (!woken)
            runtime->waitForAnyEvent();
        waker.join();
        QCoreApplication::instance()->removeEventFilter(&timers);
        const auto wakeUps = runtime->passes() - before - 1;
        QVERIFY2(wakeUps == 0 && timers.events == 0,
                 qPrintable(QStringLiteral("%1 wake-ups and %2 timer events in 300 ms at rest")
                                .arg(wakeUps)
                                .arg(timers.events)));
    }

    // "終了" pressed, or the window closed, while the lesson waits between steps ends the
    // program at once with status 0; the wait never returns.
    void endingInsideAWait_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("quit button") << QStringLiteral("end");
        QTest::newRow("window closed") << QStringLiteral("close");
    }
    void endingInsideAWait()
    {
        QFETCH(QString, how);
        QProcess helper;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        helper.setProcessEnvironment(env);
        helper.start(QStringLiteral(NESTED_END_HELPER), {how});
        QVERIFY(helper.waitForFinished(60000));
        const QString out = QString::fromLocal8Bit(helper.readAllStandardOutput());
        QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
        QVERIFY2(out.contains(QStringLiteral("waiting")), qPrintable(out));
        QVERIFY2(!out.contains(QStringLiteral("resumed")), qPrintable(out));
        QCOMPARE(helper.exitCode(), 0);
    }
};

int main(int argc, char *argv[])
{
    return widgets::qt::runTest<RuntimeTest>(argc, argv);
}
#include "runtime_test.moc"
