// Writes the pixels of PNG files as C++ arrays, for the window icon: iconpixels OUTPUT
// SIZE=FILE... gives, for each, `const std::uint32_t pixelsSIZE[]`, SIZE x SIZE pixels row by
// row, each 0xAARRGGBB with the colour multiplied by its alpha, as the toolkit keeps them.
// Run at build time, so the program itself never decodes a PNG for its icon.

#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: iconpixels OUTPUT SIZE=FILE...\n");
        return 2;
    }
    QByteArray text = "// Written at build time by lesson-iconpixels from the icon's PNG files.\n";
    for (int i = 2; i < argc; ++i) {
        const QByteArray argument = argv[i];
        const qsizetype equals = argument.indexOf('=');
        bool number = false;
        const int size = equals > 0 ? argument.left(equals).toInt(&number) : 0;
        const QImage read(QString::fromLocal8Bit(argument.mid(equals + 1)), "png");
        if (!number || read.width() != size || read.height() != size) {
            std::fprintf(stderr, "iconpixels: %s is not a %d px square PNG file\n", argv[i], size);
            return 1;
        }
        const QImage image = read.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        text += "const std::uint32_t pixels" + QByteArray::number(size) + "[] = {";
        for (int y = 0; y < size; ++y) {
            const auto *row = reinterpret_cast<const quint32 *>(image.constScanLine(y));
            for (int x = 0; x < size; ++x)
                text += QByteArray(x % 8 ? " " : "\n    ") + "0x" +
                        QByteArray::number(row[x], 16).rightJustified(8, '0') + "u,";
        }
        text += "\n};\n";
    }
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) {
        std::fprintf(stderr, "iconpixels: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
