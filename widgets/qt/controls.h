#pragma once
// Native parts of every windowed kind, made on a parent surface's widget.

#include "widgets/qt/native.h"

#include <memory>

namespace widgets::qt {

std::unique_ptr<NativeButton> createButton(QWidget *parent);
std::unique_ptr<NativeToggle> createToggle(QWidget *parent, NativeToggle::Kind kind);
std::unique_ptr<NativeTextField> createTextField(QWidget *parent, bool withList);
std::unique_ptr<NativeFrame> createFrame(QWidget *parent);
std::unique_ptr<NativePicture> createPicture(QWidget *parent);
std::unique_ptr<NativeWindow> createWindow();

// The widget of a surface made by this implementation.
QWidget *surfaceWidget(NativeSurface &surface);
// The drawing of a picture box made by this implementation, made blank if nothing is drawn yet.
const QImage *drawingOf(NativePicture &picture);

} // namespace widgets::qt
