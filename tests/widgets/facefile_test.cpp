// A face opened by name is read through the program's stream, not mapped: FreeType must see
// exactly the bytes of the file (every glyph, every table, reads across the stream's pages and
// at the end of the file), the file must be closed with the face, and a window's text must be
// drawn from the installed face with its file left unmapped.

#include "widgets/font.h"
#include "widgets/qt/facefile.h"
#include "widgets/qt/fonts.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QTest>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <vector>

namespace {

// The file of the window's face, as the font system finds it.
QString faceFile(const QString &family)
{
    const QByteArray name = family.toUtf8();
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(name.constData()));
    FcObjectSet *wanted = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet *fonts = FcFontList(nullptr, pattern, wanted);
    QString file;
    FcChar8 *path = nullptr;
    if (fonts && fonts->nfont > 0 && FcPatternGetString(fonts->fonts[0], FC_FILE, 0, &path) == FcResultMatch)
        file = QString::fromUtf8(reinterpret_cast<const char *>(path));
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(wanted);
    FcPatternDestroy(pattern);
    return file;
}

// Whether the process has `file` mapped.
bool mapped(const QString &file)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return QString::fromUtf8(maps.readAll()).contains(file);
}

int openFiles()
{
    return int(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

// One face of the file opened twice: by name, through the program's stream, and from the whole
// file in memory, the way FreeType reads a face it has mapped.
struct TwoFaces {
    FT_Library library = nullptr;
    QByteArray contents;
    FT_Face read = nullptr;
    FT_Face inMemory = nullptr;

    explicit TwoFaces(const QString &file)
    {
        QFile f(file);
        if (FT_Init_FreeType(&library) || !f.open(QIODevice::ReadOnly))
            return;
        contents = f.readAll();
        FT_New_Face(library, QFile::encodeName(file).constData(), 0, &read);
        FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte *>(contents.constData()),
                           FT_Long(contents.size()), 0, &inMemory);
    }
    ~TwoFaces()
    {
        if (read)
            FT_Done_Face(read);
        if (inMemory)
            FT_Done_Face(inMemory);
        if (library)
            FT_Done_FreeType(library);
    }
    TwoFaces(const TwoFaces &) = delete;
    TwoFaces &operator=(const TwoFaces &) = delete;
};

// A table's bytes from `offset` on, `length` of them (0: to its end), as FreeType reads them.
QByteArray tableBytes(FT_Face face, FT_ULong tag, FT_Long offset, FT_ULong length)
{
    FT_ULong size = 0;
    if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &size) || FT_ULong(offset) > size)
        return {};
    if (length == 0)
        length = size - FT_ULong(offset);
    QByteArray bytes(qsizetype(length), '\0');
    if (FT_Load_Sfnt_Table(face, tag, offset, reinterpret_cast<FT_Byte *>(bytes.data()), &length))
        return {};
    return bytes;
}

// A glyph's outline turned into a bitmap at `pixels`, with its metrics, as one byte string.
QByteArray glyph(FT_Face face, FT_UInt index, int pixels, FT_Int32 flags)
{
    if (FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixels)) || FT_Load_Glyph(face, index, flags) ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL))
        return {};
    const FT_Bitmap &b = face->glyph->bitmap;
    QByteArray bytes;
    for (long v : {long(b.rows), long(b.width), long(face->glyph->bitmap_left), long(face->glyph->bitmap_top),
                   long(face->glyph->advance.x), long(face->glyph->metrics.horiBearingX)})
        bytes += QByteArray::number(qlonglong(v)) + ' ';
    for (unsigned int row = 0; row < b.rows; ++row)
        bytes.append(reinterpret_cast<const char *>(b.buffer + row * unsigned(std::abs(b.pitch))),
                     qsizetype(b.width));
    return bytes;
}

} // namespace

class FaceFileTest : public QObject {
    Q_OBJECT

private:
    QString m_file;

private slots:
    // Before Qt reads any font, the font system is narrowed to the window's faces, as the
    // program narrows it.
    void initTestCase()
    {
        QVERIFY(widgets::qt::useWindowFacesOnly());
        if (widgets::qt::gothicFamily().isEmpty())
            QSKIP("none of the window's faces is installed here (they are in scripts/packages.txt)");
        m_file = faceFile(widgets::qt::gothicFamily());
        QVERIFY(!m_file.isEmpty());
        QVERIFY(widgets::qt::readFacesWithoutMapping());
    }

    // Every character of the window's captions and numbers, in two sizes and both ways Qt
    // loads glyphs (hinted for the screen and as plain outlines).
    void glyphsAreTheFilesGlyphs()
    {
        TwoFaces faces(m_file);
        QVERIFY(faces.read);
        QVERIFY(faces.inMemory);
        QCOMPARE(faces.read->num_glyphs, faces.inMemory->num_glyphs);
        const QString text =
            QStringLiteral("４.比例と反比例 (by z.Quorin)ＡさんＢさんＣさん東　公　園西　広　場次初期画面終了"
                           "自動手動表示速度時間距離分ｍ0123456789.-mabcxyzABCXYZ消しゴム赤青緑黄黒太細");
        int compared = 0;
        for (const uint c : text.toUcs4()) {
            const FT_UInt index = FT_Get_Char_Index(faces.read, c);
            QCOMPARE(index, FT_Get_Char_Index(faces.inMemory, c));
            for (int pixels : {12, 16})
                for (FT_Int32 flags :
                     {FT_Int32(FT_LOAD_DEFAULT), FT_Int32(FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)}) {
                    const QByteArray read = glyph(faces.read, index, pixels, flags);
                    QVERIFY2(!read.isEmpty(), qPrintable(QString::number(c, 16)));
                    QCOMPARE(read, glyph(faces.inMemory, index, pixels, flags));
                    ++compared;
                }
        }
        QVERIFY(compared > 0);
    }

    // Pieces of the largest tables: small reads within one of the stream's pages and across two,
    // reads of a page and more, a table to its end, and many pages in turn, more than the
    // stream keeps.
    void tablesAreTheFilesBytes()
    {
        TwoFaces faces(m_file);
        QVERIFY(faces.read);
        QVERIFY(faces.inMemory);
        const FT_ULong glyf = FT_MAKE_TAG('g', 'l', 'y', 'f');
        FT_ULong glyfSize = 0;
        QCOMPARE(FT_Load_Sfnt_Table(faces.read, glyf, 0, nullptr, &glyfSize), FT_Error(0));
        QVERIFY(glyfSize > 100000);
        struct Piece {
            FT_ULong tag;
            FT_Long offset;
            FT_ULong length;
        };
        std::vector<Piece> pieces = {
            {glyf, 0, 2},
            {glyf, 4094, 4},
            {glyf, 4095, 2},
            {glyf, 1, 4095},
            {glyf, 3, 4096},
            {glyf, 5, 9000},
            {glyf, 8190, 4097},
            {FT_MAKE_TAG('c', 'm', 'a', 'p'), 0, 0},
            {FT_MAKE_TAG('h', 'm', 't', 'x'), 0, 0},
            {FT_MAKE_TAG('n', 'a', 'm', 'e'), 0, 0},
            {glyf, FT_Long(glyfSize - 3), 3},
            {glyf, FT_Long(glyfSize - 4097), 0},
        };
        // Small reads walking through twenty pages and back: each page is read again once the
        // stream has let it go.
        for (int round = 0; round < 2; ++round)
            for (FT_Long page = 0; page < 20; ++page)
                pieces.push_back({glyf, (round ? 19 - page : page) * 4096 + 4090, 12});
        for (const Piece &p : pieces) {
            const QByteArray read = tableBytes(faces.read, p.tag, p.offset, p.length);
            QVERIFY2(!read.isEmpty(),
                     qPrintable(QStringLiteral("offset %1 length %2").arg(p.offset).arg(p.length)));
            QCOMPARE(read, tableBytes(faces.inMemory, p.tag, p.offset, p.length));
        }
    }

    // The file is held open as long as the face, and not at all where the face cannot be read.
    void fileIsClosedWithTheFace()
    {
        const int before = openFiles();
        {
            TwoFaces faces(m_file);
            QVERIFY(faces.read);
            QCOMPARE(openFiles(), before + 1);
        }
        QCOMPARE(openFiles(), before);

        FT_Library library = nullptr;
        QCOMPARE(FT_Init_FreeType(&library), FT_Error(0));
        FT_Face face = nullptr;
        QVERIFY(FT_New_Face(library, "/nonexistent/face.ttf", 0, &face) != 0);
        // Not a face at all: FreeType gives up on it after reading it.
        QVERIFY(FT_New_Face(library, "/proc/self/exe", 0, &face) != 0);
        QCOMPARE(openFiles(), before);
        FT_Done_FreeType(library);
    }

    // A window's caption: written in the installed face, which stays unmapped.
    void windowTextLeavesTheFaceUnmapped()
    {
        QApplication::setFont(widgets::qt::toQFont(widgets::Font{"ＭＳ Ｐゴシック", 9, false}));
        QImage image(360, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter p(&image);
            p.setFont(QApplication::font());
            p.setPen(Qt::black);
            p.drawText(image.rect(), Qt::AlignVCenter, QStringLiteral("４.比例と反比例 東　公　園 0.0"));
        }
        int ink = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                ink += image.pixel(x, y) != qRgb(255, 255, 255);
        QVERIFY(ink > 100);
        QCOMPARE(QRawFont::fromFont(QApplication::font()).familyName(), widgets::qt::gothicFamily());
        QVERIFY2(!mapped(m_file), qPrintable(m_file));
    }
};

QTEST_MAIN(FaceFileTest)
#include "facefile_test.moc"
