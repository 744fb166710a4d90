#pragma once
// Qt's start-up, in one place for the program, the tests and the benchmarks: what must be set
// before the application object exists, the object itself, and the look of every control.

#include "widgets/types.h"

#include <memory>
#include <optional>

class QApplication;

namespace widgets::qt {

class StartDisplay;

class Application {
public:
    // `argc` must outlive the application (Qt keeps a reference to it). With a window font,
    // every control that has no font of its own uses it, and fonts come only from the installed
    // font folders: a program that names its faces needs no substitution rules. Everything is
    // drawn `scale` times larger on the screen than its design pixels, at the screen's own
    // resolution; whatever the environment asks of Qt's scaling counts for nothing.
    Application(int &argc, char **argv, std::optional<Font> windowFont = std::nullopt, double scale = 1);
    ~Application();
    Application(const Application &) = delete;
    Application &operator=(const Application &) = delete;

    // Serves the window's events until the program ends.
    int exec();

    // The scale for a window of `design` size: `requested` where there is one, otherwise the
    // one for the work area of the screen it opens on, asked of `display` (1 where that cannot
    // be known). Call before an Application exists.
    static double ChooseScale(Size design, std::optional<double> requested, const StartDisplay &display);

private:
    std::unique_ptr<QApplication> m_app;
};

} // namespace widgets::qt
