// The main of a portable lesson test on the desktop: the application started as the program
// starts it, with the window font, then every GoogleTest case.
#include "screen/layout.h"
#include "widgets/qt/application.h"

#include <gtest/gtest.h>

int main(int argc, char *argv[])
{
    testing::InitGoogleTest(&argc, argv);
    widgets::qt::Application app(argc, argv, lesson::WindowFont());
    return RUN_ALL_TESTS();
}
