#include "widgets/qt/fonts.h"

#include "widgets/qt/convert.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>
#include <map>
#include <tuple>

namespace widgets::qt {

// For the proportional gothic face the layout was made with: that face, else its
// metric-compatible twin, else any Japanese gothic the machine has. Looked up once: asking the
// font system to try a list of names for every size costs more than the rest of the window's
// start.
static QString gothicFamily()
{
    static const QString family = [] {
        const QStringList preferred = {
            QStringLiteral("ＭＳ Ｐゴシック"),  QStringLiteral("MS PGothic"),
            QStringLiteral("IPAPGothic"),       QStringLiteral("IPAGothic"),
            QStringLiteral("Noto Sans CJK JP"), QStringLiteral("VL PGothic"),
            QStringLiteral("TakaoPGothic"),
        };
        // Looked up in the list of installed families: asking for a missing name by itself
        // sends the font system through its whole table of substitutes.
        const QStringList installed = QFontDatabase::families();
        for (const QString &name : preferred)
            if (installed.contains(name))
                return name;
        for (const QString &name : QFontDatabase::families(QFontDatabase::Japanese))
            if (!QFontDatabase::isFixedPitch(name) &&
                !name.contains(QStringLiteral("Mincho"), Qt::CaseInsensitive))
                return name;
        return QString();
    }();
    return family;
}

// Another face: itself if it is installed.
static QString installedFamily(const QString &face)
{
    static std::map<QString, QString> found;
    auto it = found.find(face);
    if (it == found.end())
        it = found.emplace(face, QFontDatabase::families().contains(face) ? face : QString()).first;
    return it->second;
}

QFont toQFont(const Font &font)
{
    if (font.face.empty())
        return QFont(); // the application's font, as every control has by default
    // Labels are measured and painted often; each description becomes a QFont once.
    using Key = std::tuple<std::string, double, bool>;
    static std::map<Key, QFont> made;
    const Key key{font.face, font.points, font.bold};
    if (auto it = made.find(key); it != made.end())
        return it->second;
    QFont q;
    const QString face = toQString(font.face);
    const QString family = face == QStringLiteral("ＭＳ Ｐゴシック") ? gothicFamily() : installedFamily(face);
    if (!family.isEmpty())
        q.setFamily(family);
    q.setStyleHint(QFont::SansSerif);
    q.setPixelSize(font.pixelSize());
    q.setBold(font.bold);
    return made.emplace(key, q).first->second;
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

} // namespace widgets::qt
