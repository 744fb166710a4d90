#pragma once
// Qt's start-up, in one place for the program, the tests and the benchmarks: what must be set
// before the application object exists, the object itself, and the look of every control.

#include "widgets/types.h"

#include <memory>
#include <optional>

class QApplication;

namespace widgets::qt {

class Application {
public:
    // `argc` must outlive the application (Qt keeps a reference to it). With a window font,
    // every control that has no font of its own uses it, and fonts come only from the installed
    // font folders: a program that names its faces needs no substitution rules.
    Application(int &argc, char **argv, std::optional<Font> windowFont = std::nullopt);
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // Serves the window's events until the program ends.
    int exec();

private:
    std::unique_ptr<QApplication> m_app;
};

} // namespace widgets::qt
