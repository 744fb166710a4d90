#include "app/lesson.h"
#include "screen/graphframe.h"
#include "screen/initialscreen.h"

namespace lesson {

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
}

std::unique_ptr<Form1> OpenLesson(widgets::Runtime &runtime, bool show)
{
    auto f = std::make_unique<Form1>(runtime);
    WireHandlers(*f);
    Load(*f);
    f->Text1.setFocus();
    if (show)
        f->form.show();
    return f;
}

} // namespace lesson
