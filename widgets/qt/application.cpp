#include "widgets/qt/application.h"

#include "widgets/qt/facefile.h"
#include "widgets/qt/fonts.h"
#include "widgets/qt/screenarea.h"
#include "widgets/windowscale.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QStyleFactory>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace widgets::qt {

double Application::ChooseScale(Size design, std::optional<double> requested, const StartDisplay &display)
{
    if (requested)
        return *requested;
    if (const auto workArea = display.workArea())
        return StartScale(*workArea, design);
    return 1;
}

Application::Application(int &argc, char **argv, std::optional<Font> windowFont, double scale)
{
    // The layout is in design pixels, made for 96 dots per inch: a desktop set to a larger font
    // resolution must neither make Qt draw the window larger nor make the controls' own parts
    // (the boxes' marks, the speed box's arrow) grow out of their design sizes. The one scale
    // is the program's own, for the room: Qt's global factor, which draws every line, text and
    // image at the screen's resolution while geometry stays in design pixels. Whatever the
    // user's environment says about Qt's scaling is replaced, so nothing scales on top of it.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qputenv("QT_FONT_DPI", "96");
    // Qt only enlarges: a smaller window is drawn through a view (QtToolkit's `shrink`).
    qputenv("QT_SCALE_FACTOR", QByteArray::number(std::max(scale, 1.0), 'g', 17));
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_USE_PHYSICAL_DPI");
    qunsetenv("QT_SCALE_FACTOR_ROUNDING_POLICY");
    qunsetenv("QT_DEVICE_PIXEL_RATIO");
    qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");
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
        useWindowFacesOnly();
    // Faces are read rather than mapped; naming the reading here also puts it into every
    // program that starts Qt through this class. Where it is not in effect, faces are mapped.
    readFacesWithoutMapping();
    m_app = std::make_unique<QApplication>(argc, argv);
    // Every mouse move is a point of the teacher's stroke. Qt would hand on only the last of
    // the moves that piled up while the program was busy (a step of a run, a loaded machine),
    // even across a release, and the stroke would cut its corners short. (The application
    // object turns this on as it is made.)
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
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
