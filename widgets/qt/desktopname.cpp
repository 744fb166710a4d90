/*
 * Hands the application's name, version and desktop file name to Qt through static setters, which
 * need no application object.
 */
#include "widgets/desktopname.h"

#include "widgets/qt/convert.h"

#include <QGuiApplication>

namespace widgets {

void announceDesktopName(const DesktopName &name)
{
    QCoreApplication::setApplicationName(qt::toQString(name.applicationName));
    QCoreApplication::setApplicationVersion(qt::toQString(name.version));
    QGuiApplication::setDesktopFileName(qt::toQString(name.desktopFileName));
}

} // namespace widgets
