/*
 * Reaches the Qt objects behind the layer's controls by run-time casts from their native
 * interfaces. Where a native object has no WidgetHolder part, the widget lookups give null.
 */
#include "widgets/qt/access.h"

#include "widgets/container.h"
#include "widgets/form.h"
#include "widgets/picturebox.h"
#include "widgets/qt/controls.h"
#include "widgets/qt/native.h"
#include "widgets/windowedcontrol.h"

namespace widgets::qt {

QWidget *widgetOf(const WindowedControl &control)
{
    auto *holder = dynamic_cast<WidgetHolder *>(&control.native());
    return holder ? holder->widget() : nullptr;
}

QWidget *windowOf(const Form &form)
{
    auto *holder = dynamic_cast<WidgetHolder *>(&form.native());
    return holder ? holder->widget() : nullptr;
}

QWidget *surfaceOf(const Container &container)
{
    return surfaceWidget(container.nativeSurface());
}

const QImage &drawingOf(const PictureBox &box)
{
    // The inner call picks the NativePicture overload, so this does not recurse.
    return *drawingOf(dynamic_cast<NativePicture &>(box.native()));
}

} // namespace widgets::qt
