/*
 * Builds the lesson's window and ties its controls to the functions that do the work. OpenLesson
 * creates the form, wires the handlers, runs Load and only then shows the window, so the first
 * frame is already the initial screen. The handlers hold the form by reference, and all state they
 * share lives in that one Form1.
 */
#include "app/lesson.h"

#include "app/identity.h"
#include "app/windowicon.h"
#include "pad/pens.h"
#include "pad/strokes.h"
#include "screen/graphframe.h"
#include "screen/initialscreen.h"
#include "walk/presenterkeys.h"
#include "walk/runs.h"
#include "walk/switches.h"
#include "widgets/desktopname.h"

namespace lesson {

void AnnounceDesktopName()
{
    // The same names as the installed desktop entry's, so a dock shows the lesson's own entry
    // and icon for its window instead of an unknown program.
    widgets::announceDesktopName({programName, appId, version});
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
    // Each handler keeps a reference to its row, so the table behind Runs() must outlive the form.
    // The row's button is a pointer to member, which picks the control out of this form.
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
    // The index is captured by value, since the loop variable is gone by the time a pen is
    // clicked.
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
    f.form.takesKey = [&f](const widgets::KeyPress &press) { return PresenterKeyTaken(f, press); };
}

std::unique_ptr<Form1> OpenLesson(widgets::Runtime &runtime, bool show)
{
    // The form lives on the heap so that its address stays the same when the pointer is handed on;
    // the handlers' captured references rely on that.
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
