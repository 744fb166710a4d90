#include "app/lesson.h"
#include "app/identity.h"
#include "app/windowicon.h"
#include "widgets/desktopname.h"
#include "widgets/font.h"
#include "pad/pens.h"
#include "pad/strokes.h"
#include "screen/graphframe.h"
#include "screen/initialscreen.h"
#include "walk/presenterkeys.h"
#include "walk/runs.h"
#include "walk/switches.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QStyleFactory>
#include <filesystem>
#include <system_error>

namespace lesson {

void PrepareToolkit()
{
    // The same names as the installed desktop entry's, so a dock shows the lesson's own entry
    // and icon for its window instead of an unknown program.
    widgets::announceDesktopName({programName, appId, version});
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
    widgets::useInstalledFontsOnly();
}

void StyleApplication()
{
    // The plugin folders are settled once the application object exists.
    qunsetenv("QT_PLUGIN_PATH");
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    // Every control that has no font of its own uses the window's; set before any control
    // exists, so no other face is ever loaded.
    QApplication::setFont(widgets::gothicFont(12));
}

void Load(Form1 &f)
{
    f.form.setScaleMode(widgets::ScaleMode::Pixels);
    f.gamen.setScaleMode(widgets::ScaleMode::Pixels);
    DrawGraphFrame(f);
    InitialScreen(f);
}

void WireHandlers(Form1 &f)
{
    f.Command3.onClick = [&f] { InitialScreen(f); };
    f.end.onClick = [&f] { Quit(f); };
    for (const RunRow &run : Runs())
        (f.*run.button).onClick = [&f, &run] { Run(f, run); };
    f.Command6.onClick = [&f] { Next(f); };
    f.Check1.onClick = [&f] { GuidesSwitch(f); };
    f.Check2.onClick = [&f] { DifferenceSwitch(f); };
    f.Check3.onClick = [&f] { CursorSwitch(f); };
    f.Check4.onClick = [&f] { TimeTagSwitch(f); };
    f.Check6.onClick = [&f] { DifferenceTagSwitch(f); };
    for (std::int16_t i = 0; i < 3; ++i)
        f.Check7[i].onClick = [&f] { CompleteGraphs(f); };
    for (std::int16_t i = 0; i < static_cast<std::int16_t>(pens.size()); ++i)
        f.Option1[i].onClick = [&f, i] { PenChoice(f, i); };
    f.gamen.onMouseDown = [&f](std::int16_t b, std::int16_t s, float x, float y) {
        GamenMouseDown(f, b, s, x, y);
    };
    f.gamen.onMouseMove = [&f](std::int16_t b, std::int16_t s, float x, float y) {
        GamenMouseMove(f, b, s, x, y);
    };
    f.gamen.onMouseUp = [&f](std::int16_t b, std::int16_t s, float x, float y) {
        GamenMouseUp(f, b, s, x, y);
    };
    f.Command7.onClick = [&f] { ClearDrawing(f); };
    f.form.onKeyPress = [&f](const widgets::KeyPress &press) { return PresenterKey(f, press); };
}

std::unique_ptr<Form1> OpenLesson(widgets::Runtime &runtime, bool show)
{
    auto f = std::make_unique<Form1>(runtime);
    f->form.setIcon(WindowIconImages());
    WireHandlers(*f);
    Load(*f);
    f->Text1.setFocus();
    if (show)
        f->form.show();
    return f;
}

} // namespace lesson
