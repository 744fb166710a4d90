// The window reads only its own faces, and asks Qt for one face with no others merged in:
// neither may change which face the window finds, nor a pixel of what it writes.

#include "widgets/font.h"
#include "widgets/qt/fonts.h"

#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <fontconfig/fontconfig.h>
#include <map>
#include <set>

namespace {

// Every font of the current configuration: its files under each of its family names.
std::map<QString, std::set<QString>> currentFonts()
{
    std::map<QString, std::set<QString>> files;
    FcFontSet *fonts = FcConfigGetFonts(nullptr, FcSetSystem);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8 *file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
            continue;
        FcChar8 *family = nullptr;
        for (int n = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n)
            files[QString::fromUtf8(reinterpret_cast<const char *>(family))].insert(
                QString::fromUtf8(reinterpret_cast<const char *>(file)));
    }
    return files;
}

// The first of the window's faces that `fonts` holds.
QString firstFace(const std::map<QString, std::set<QString>> &fonts)
{
    for (const QString &face : widgets::qt::gothicFaces())
        if (fonts.count(face))
            return face;
    return {};
}

// `text` in black on white, as a control writes it.
QImage written(const QFont &font, const QString &text)
{
    QImage image(360, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(image.rect().adjusted(4, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine, text);
    return image;
}

} // namespace

class FontsTest : public QObject {
    Q_OBJECT

private slots:
    // Runs first: it changes the font system's configuration before Qt reads any font, and
    // leaves every installed face readable.
    void readsOnlyTheWindowsFaces()
    {
        QVERIFY(widgets::qt::useInstalledFontsOnly());
        const auto installed = currentFonts();
        const QString face = firstFace(installed);
        if (face.isEmpty())
            QSKIP("none of the window's faces is installed here (they are in scripts/packages.txt)");

        QVERIFY(widgets::qt::useWindowFacesOnly());
        const auto kept = currentFonts();
        QCOMPARE(firstFace(kept), face);
        QCOMPARE(kept.at(face), installed.at(face));
        // Every font kept is one of the window's faces under one of its names.
        for (const auto &[family, files] : kept) {
            bool oneOfThem = false;
            for (const QString &file : files)
                for (const QString &wanted : widgets::qt::gothicFaces())
                    oneOfThem = oneOfThem || (installed.count(wanted) && installed.at(wanted).count(file));
            QVERIFY2(oneOfThem, qPrintable(family));
        }
        // What follows compares with fonts that may borrow from any installed face.
        QVERIFY(widgets::qt::useInstalledFontsOnly());
    }

    void writesAsAMergingFontWrites_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<QString>("text");
        // Latin, kana, kanji and full-width forms in one caption, at the sizes the window uses.
        const QString texts[] = {
            QStringLiteral("４.比例と反比例 (by z.Quorin)"),
            QStringLiteral("東　公　園"),
            QStringLiteral("Ａさん・Ｂさん"),
            QStringLiteral("初期画面 次 終了 ｍ"),
            QStringLiteral(" 12.5 1800m 0.0"),
        };
        for (const double points : {9.0, 10.5, 12.0, 14.25})
            for (const bool bold : {false, true})
                for (const QString &text : texts)
                    QTest::addRow("%g pt%s %s", points, bold ? " bold" : "", qPrintable(text))
                        << points << bold << text;
    }
    void writesAsAMergingFontWrites()
    {
        QFETCH(double, points);
        QFETCH(bool, bold);
        QFETCH(QString, text);
        if (widgets::qt::gothicFamily().isEmpty())
            QSKIP("no Japanese gothic face is installed here");
        const QFont window = widgets::qt::toQFont(widgets::gothicFont(points, bold));
        QVERIFY(window.styleStrategy() & QFont::NoFontMerging);
        QFont merging = window;
        merging.setStyleStrategy(QFont::PreferDefault);
        const QImage seen = written(window, text), expected = written(merging, text);
        QCOMPARE(seen, expected);
        // And the text has ink: a face with none of these characters would write nothing at all.
        QVERIFY(seen != written(window, QString()));
    }
};

QTEST_MAIN(FontsTest)
#include "fonts_test.moc"
