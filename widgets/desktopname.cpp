/*
 * Passes the three names, decoded from UTF-8, to Qt's application-wide properties.
 */
#include "widgets/desktopname.h"

#include <QGuiApplication>
#include <QString>

namespace widgets {

namespace {

QString fromUtf8(std::string_view text)
{
    // The length goes along because a string_view need not end in a null character.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

void announceDesktopName(const DesktopName &name)
{
    QCoreApplication::setApplicationName(fromUtf8(name.applicationName));
    QCoreApplication::setApplicationVersion(fromUtf8(name.version));
    QGuiApplication::setDesktopFileName(fromUtf8(name.desktopFileName));
}

} // namespace widgets
