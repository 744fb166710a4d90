#pragma once
// A Qt Test program's start-up through the Application, as the program starts; with the
// accessors to the widgets behind the controls.

#include "widgets/qt/access.h"
#include "widgets/qt/application.h"
#include "widgets/types.h"

#include <QTest>

#include <optional>

namespace widgets::qt {

// The main of a Qt Test program: the application started as the program starts it (with
// the window font when one is given), then the test object's slots.
template <class T>
int runTest(int argc, char *argv[], std::optional<Font> windowFont = std::nullopt)
{
    Application app(argc, argv, windowFont);
    T test;
    return QTest::qExec(&test, argc, argv);
}

} // namespace widgets::qt
