#include "widgets/font.h"

#include <QFontDatabase>
#include <fontconfig/fontconfig.h>
#include <QStringList>
#include <cmath>

namespace widgets {

const QStringList &gothicFaces()
{
    // The proportional face the layout was made with; else Ume P Gothic, whose widths match
    // the layout's auto-size label sizes nearest of Debian's proportional gothic faces (exactly
    // for all but three captions; tests/screen/facefit_test.cpp measures them all); else the
    // IPA face, the one every machine of the project has; else other gothic faces.
    static const QStringList faces = {
        QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),       QStringLiteral("Ume P Gothic"),
        QStringLiteral("IPAPGothic"),      QStringLiteral("IPAGothic"),        QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("VL PGothic"),      QStringLiteral("TakaoPGothic"),
    };
    return faces;
}

// Else any Japanese gothic the machine has. Looked up once: asking the font system to try a
// list of names for every size costs more than the rest of the window's start.
QString gothicFamily()
{
    static const QString family = [] {
        // Looked up in the list of installed families: asking for a missing name by itself
        // sends the font system through its whole table of substitutes.
        const QStringList installed = QFontDatabase::families();
        for (const QString &name : gothicFaces())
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

QFont faceFont(const QString &family, double points, bool bold)
{
    QFont font;
    if (!family.isEmpty())
        font.setFamily(family);
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(static_cast<int>(std::lround(points * 96.0 / 72.0)));
    font.setBold(bold);
    return font;
}

QFont gothicFont(double points, bool bold)
{
    return faceFont(gothicFamily(), points, bold);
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
