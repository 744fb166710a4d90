#include "widgets/font.h"

#include <QFontDatabase>
#include <fontconfig/fontconfig.h>
#include <QStringList>
#include <cmath>

namespace widgets {

// The proportional face the layout was made with, else its metric-compatible twin, else any
// Japanese gothic the machine has. Looked up once: asking the font system to try a list of
// names for every size costs more than the rest of the window's start.
static QString gothicFamily()
{
    static const QString family = [] {
        const QStringList preferred = {
            QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),       QStringLiteral("IPAPGothic"),
            QStringLiteral("IPAGothic"),       QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic"),
            QStringLiteral("TakaoPGothic"),
        };
        // Looked up in the list of installed families: asking for a missing name by itself
        // sends the font system through its whole table of substitutes.
        const QStringList installed = QFontDatabase::families();
        for (const QString &name : preferred)
            if (installed.contains(name))
                return name;
        for (const QString &name : QFontDatabase::families(QFontDatabase::Japanese))
            if (!QFontDatabase::isFixedPitch(name) && !name.contains(QStringLiteral("Mincho"), Qt::CaseInsensitive))
                return name;
        return QString();
    }();
    return family;
}

bool hasGothicFace()
{
    return !gothicFamily().isEmpty();
}

QFont gothicFont(double points, bool bold)
{
    QFont font;
    const QString family = gothicFamily();
    if (!family.isEmpty())
        font.setFamily(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    return font;
}

bool useInstalledFontsOnly()
{
    static const char configuration[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
</fontconfig>
)";
    FcConfig *config = FcConfigCreate();
    if (!config)
        return false;
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(configuration), FcTrue) ||
        !FcConfigBuildFonts(config) || !FcConfigSetCurrent(config)) {
        FcConfigDestroy(config);
        return false;
    }
    FcConfigDestroy(config); // the font system keeps its own reference to the current one
    return true;
}

} // namespace widgets
