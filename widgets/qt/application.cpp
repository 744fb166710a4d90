#include "widgets/qt/application.h"

#include "widgets/qt/fonts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QStyleFactory>

namespace widgets::qt {

Application::Application(int &argc, char **argv, std::optional<Font> windowFont)
{
    // The layout is in screen pixels, made for 96 dots per inch and not scaled for other screen
    // resolutions: a desktop set to a larger font resolution must neither make Qt draw the
    // window larger nor make the controls' own parts (the boxes' marks, the speed box's arrow)
    // grow out of their design sizes.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_FONT_DPI", "96");
    // Plugins come from Qt's own folder only, never from beside the program or the folder it
    // was started in.
    QCoreApplication::setLibraryPaths({QLibraryInfo::path(QLibraryInfo::PluginsPath)});
    if (windowFont)
        useInstalledFontsOnly();
    m_app = std::make_unique<QApplication>(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Set before any control exists, so no other face is ever loaded.
    if (windowFont)
        QApplication::setFont(toQFont(*windowFont));
}

Application::~Application() = default;

int Application::exec()
{
    return QApplication::exec();
}

} // namespace widgets::qt
