#pragma once
// The Qt widgets behind the layer's controls, for tests and benchmarks that need Qt itself
// (pixel grabs, QTest input).

#include "widgets/qt/convert.h"
#include "widgets/qt/fonts.h"

#include <QImage>
#include <QWidget>

namespace widgets {
class Container;
class Form;
class PictureBox;
class WindowedControl;
} // namespace widgets

namespace widgets::qt {

// The widget of a windowed control (for the picture box: its border, the client inside).
QWidget *widgetOf(const WindowedControl &control);
// The top-level window.
QWidget *windowOf(const Form &form);
// The widget on which a container paints its light controls (the picture box's client area).
QWidget *surfaceOf(const Container &container);
// The picture box's drawing, made blank first if nothing has been drawn yet.
const QImage &drawingOf(const PictureBox &box);
// Whether moving text boxes paint their panels from pictures of their own (the usual way) or
// draw them afresh, for tests that compare the two.
void setPaintsThroughPictures(bool through);

} // namespace widgets::qt
