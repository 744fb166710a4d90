#include "widgets/qt/fonts.h"

#include "widgets/qt/convert.h"

#include <QFontDatabase>
#include <QStringList>

#include <fontconfig/fontconfig.h>
#include <map>
#include <tuple>

namespace widgets::qt {

const QStringList &gothicFaces()
{
    // The proportional face the layout was made with; else Ume P Gothic, whose widths match
    // the layout's auto-size label sizes nearest of Debian's proportional gothic faces (exactly
    // for all but three captions; tests/screen/facefit_test.cpp measures them all); else the
    // IPA face, the one every machine of the project has; else other gothic faces.
    static const QStringList faces = {
        QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),   QStringLiteral("Ume P Gothic"),
        QStringLiteral("IPAPGothic"),      QStringLiteral("IPAGothic"),    QStringLiteral("Noto Sans CJK JP"),
        QStringLiteral("VL PGothic"),      QStringLiteral("TakaoPGothic"),
    };
    return faces;
}

// Whether a face of exactly this family is installed, asked of fontconfig itself: asking Qt
// for a missing name sends it through its whole table of substitutes, and Qt's list of every
// family costs more at start-up than the few names the window needs.
static bool installed(const QString &family)
{
    const QByteArray name = family.toUtf8();
    FcPattern *pattern = FcPatternCreate();
    FcObjectSet *wanted = FcObjectSetBuild(FC_FAMILY, nullptr);
    if (!pattern || !wanted) {
        if (pattern)
            FcPatternDestroy(pattern);
        if (wanted)
            FcObjectSetDestroy(wanted);
        return QFontDatabase::families().contains(family);
    }
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
    FcFontSet *fonts = FcFontList(nullptr, pattern, wanted);
    const bool found = fonts && fonts->nfont > 0;
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return found;
}

// Else any Japanese gothic the machine has. Looked up once: asking the font system to try a
// list of names for every size costs more than the rest of the window's start.
QString gothicFamily()
{
    static const QString family = [] {
        for (const QString &name : gothicFaces())
            if (installed(name))
                return name;
        for (const QString &name : QFontDatabase::families(QFontDatabase::Japanese))
            if (!QFontDatabase::isFixedPitch(name) &&
                !name.contains(QStringLiteral("Mincho"), Qt::CaseInsensitive))
                return name;
        return QString();
    }();
    return family;
}

} // namespace widgets::qt

namespace widgets {

bool hasGothicFace()
{
    return !qt::gothicFamily().isEmpty();
}

} // namespace widgets

namespace widgets::qt {

// Another face: itself if it is installed.
static QString installedFamily(const QString &face)
{
    static std::map<QString, QString> found;
    auto it = found.find(face);
    if (it == found.end())
        it = found.emplace(face, installed(face) ? face : QString()).first;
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
    const QString face = toQString(font.face);
    const QString family = face == QStringLiteral("ＭＳ Ｐゴシック") ? gothicFamily() : installedFamily(face);
    QFont q = faceFont(family, font.points, font.bold);
    // A face the window found holds every character the lesson shows, so one engine for each
    // size serves them all; letting Qt look for other faces would load an engine per script
    // (Latin, kana, kanji) of every size. Without a face, Qt may still find a substitute.
    if (!family.isEmpty())
        q.setStyleStrategy(QFont::NoFontMerging);
    return made.emplace(key, q).first->second;
}

QFont faceFont(const QString &family, double points, bool bold)
{
    QFont q;
    if (!family.isEmpty())
        q.setFamily(family);
    q.setStyleHint(QFont::SansSerif);
    q.setPixelSize(Font{{}, points, bold}.pixelSize());
    q.setBold(bold);
    return q;
}

namespace {

// The folders fonts are installed in, with their caches; `selection` goes inside the
// configuration as it is.
bool useConfiguration(const QByteArray &selection)
{
    const QByteArray configuration = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir prefix="xdg">fonts</dir>
  <dir>~/.fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
)" + selection + R"(</fontconfig>
)";
    FcConfig *config = FcConfigCreate();
    if (!config)
        return false;
    if (!FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8 *>(configuration.constData()),
                                        FcTrue) ||
        !FcConfigBuildFonts(config) || !FcConfigSetCurrent(config)) {
        FcConfigDestroy(config);
        return false;
    }
    FcConfigDestroy(config); // the font system keeps its own reference to the current one
    return true;
}

} // namespace

bool useInstalledFontsOnly()
{
    return useConfiguration({});
}

bool useWindowFacesOnly()
{
    // A font is kept when one of its family names is one of the window's faces; every other
    // one is passed over as the folders' caches are read, before anything lists or matches it.
    QByteArray selection = "  <selectfont>\n    <acceptfont>\n";
    for (const QString &face : gothicFaces())
        selection += "      <pattern><patelt name=\"family\"><string>" + face.toHtmlEscaped().toUtf8() +
                     "</string></patelt></pattern>\n";
    selection += "    </acceptfont>\n    <rejectfont><pattern/></rejectfont>\n  </selectfont>\n";
    if (!useConfiguration(selection))
        return false;
    FcFontSet *fonts = FcConfigGetFonts(nullptr, FcSetSystem);
    if (fonts && fonts->nfont > 0)
        return true;
    return useInstalledFontsOnly();
}

} // namespace widgets::qt
