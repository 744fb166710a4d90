#include "widgets/qt/application.h"

#include "widgets/qt/fonts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QStyleFactory>

#include <filesystem>
#include <system_error>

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
    // was started in. (The program itself carries a qt.conf naming Qt's own folders, so one
    // placed beside it is never read.) Qt adds the program's folder to the plugin folders as
    // the application object is made, and looks into it for the window system's plugin before
    // any code of ours runs again; of the folders it started with, it drops those the program
    // has replaced, among them the ones named in QT_PLUGIN_PATH. Naming the program's folder
    // there is what makes Qt drop it before it looks.
    std::error_code unknown;
    const auto programFolder = std::filesystem::canonical("/proc/self/exe", unknown).parent_path();
    if (!unknown)
        qputenv("QT_PLUGIN_PATH", QByteArray::fromStdString(programFolder.string()));
    QCoreApplication::setLibraryPaths({QLibraryInfo::path(QLibraryInfo::PluginsPath)});
    if (windowFont)
        useInstalledFontsOnly();
    m_app = std::make_unique<QApplication>(argc, argv);
    // The plugin folders are settled once the application object exists.
    qunsetenv("QT_PLUGIN_PATH");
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
