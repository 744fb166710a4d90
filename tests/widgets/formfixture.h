#pragma once
// A small window built from the widget layer alone, on a hand-moved clock: the tests of
// widgets/ put a few controls on it and read back what the screen shows.

#include "widgets/clock.h"
#include "widgets/form.h"
#include "widgets/runtime.h"

#include <QApplication>
#include <QImage>
#include <QStyleFactory>
#include <QTest>
#include <QWindow>

namespace widgetstest {

inline void prepareApplication()
{
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
}

// Controls placed on the form must be declared after the fixture, so that they go before
// the window that holds them.
struct FormFixture {
    explicit FormFixture(int width = 400, int height = 300, QColor back = QColor(0xC0FFC0))
    {
        form.setClientSize(width, height);
        form.setBackColor(back);
    }

    widgets::ManualClock clock;
    widgets::Runtime runtime{clock};
    widgets::Form form{runtime};

    // Shows the window and waits until it can take input events.
    bool show()
    {
        form.show();
        return QTest::qWaitForWindowExposed(form.window());
    }
    QWindow *handle() const { return form.window()->windowHandle(); }

    QImage render()
    {
        QApplication::processEvents();
        return form.window()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    QRgb pixel(int x, int y) { return render().pixel(x, y) & 0xFFFFFF; }
};

inline QRgb rgb(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

} // namespace widgetstest
