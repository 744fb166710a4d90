#pragma once
// A small window built from the widget layer alone, on a hand-moved clock: the tests of
// widgets/ put a few controls on it and read back what the screen shows.

#include "widgets/clock.h"
#include "widgets/form.h"
#include "widgets/qt/testsupport.h"
#include "widgets/qt/toolkit.h"
#include "widgets/runtime.h"

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QWindow>

namespace widgetstest {

// Controls placed on the form must be declared after the fixture, so that they go before
// the window that holds them.
struct FormFixture {
    explicit FormFixture(int width = 400, int height = 300, QColor back = QColor(0xC0FFC0))
    {
        form.setClientSize(width, height);
        form.setBackColor(widgets::qt::fromQColor(back));
    }

    widgets::ManualClock clock;
    widgets::qt::QtToolkit toolkit;
    widgets::Runtime runtime{clock, toolkit};
    widgets::Form form{runtime};

    // Shows the window and waits until it can take input events.
    bool show()
    {
        form.show();
        return QTest::qWaitForWindowExposed(widgets::qt::windowOf(form));
    }
    QWindow *handle() const { return widgets::qt::windowOf(form)->windowHandle(); }

    QImage render()
    {
        QApplication::processEvents();
        return widgets::qt::windowOf(form)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QRgb pixel(int x, int y) { return render().pixel(x, y) & 0xFFFFFF; }
};

inline QRgb rgb(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

} // namespace widgetstest
