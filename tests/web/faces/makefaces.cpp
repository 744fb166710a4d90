// Makes web/faces.css: the desktop's own check box and option button marks, as Qt's style draws
// them on the lesson's controls (the colours that screen/ gives them), for the page to show in
// place of the browser's. Each mark is made at one, one and a half and two screen pixels per
// design pixel, so that it stays sharp on a scaled stage.
//   lesson-faces            writes the style sheet to standard output
//   lesson-faces --check F  fails unless F is exactly what it would write

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

struct Kind {
    const char *name;  // the input's type in the page
    bool option;       // an option button, else a check box
    QRgb back;         // the colour the lesson's controls of this kind stand on
};

// The lesson's check boxes stand on the window's lawn, its pens on gamen's white.
constexpr Kind kinds[] = {{"checkbox", false, 0xC0FFC0}, {"radio", true, 0xFFFFFF}};
constexpr double ratios[] = {1.0, 1.5, 2.0};
// Every toggle of the lesson is this high.
constexpr int controlHeight = 17;

struct State {
    const char *selector; // under "#stage .toggle"
    bool checked, down;
};
constexpr State states[] = {
    {" input", false, false},
    {" input:checked", true, false},
    {":active input", false, true},
    {":active input:checked", true, true},
};

std::unique_ptr<QAbstractButton> makeControl(const Kind &kind)
{
    std::unique_ptr<QAbstractButton> w;
    if (kind.option)
        w = std::make_unique<QRadioButton>();
    else
        w = std::make_unique<QCheckBox>();
    // As widgets/qt gives every control its colours.
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, QColor(kind.back));
    palette.setColor(QPalette::Button, QColor(kind.back));
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    w->setPalette(palette);
    w->setAutoFillBackground(true);
    w->resize(controlHeight, controlHeight);
    return w;
}

// Where the mark ends and the caption begins, in design pixels.
QRect markRect(QAbstractButton &w, bool option)
{
    QStyleOptionButton o;
    o.initFrom(&w);
    return w.style()->subElementRect(option ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &o, &w);
}
int captionLeft(QAbstractButton &w, bool option)
{
    QStyleOptionButton o;
    o.initFrom(&w);
    return w.style()->subElementRect(option ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &o, &w).left();
}

QString png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

QString sheet()
{
    QString out;
    QTextStream s(&out);
    s << "/* The desktop's check box and option button marks, made by tests/web/faces/makefaces.cpp\n"
         "   from the desktop's style (a test keeps them equal to it); made again with\n"
         "   build/tests/web/faces/lesson-faces > web/faces.css. */\n";
    for (const Kind &kind : kinds) {
        auto w = makeControl(kind);
        const QRect mark = markRect(*w, kind.option);
        // The picture reaches from the control's corner to an even number of design pixels
        // beyond the mark, so that it has whole screen pixels at every ratio.
        const int width = (mark.right() + 2) / 2 * 2, height = controlHeight + 1;
        s << "#stage .toggle." << kind.name << " input { width: calc(" << width << " * var(--u)); height: calc("
          << height << " * var(--u)); }\n";
        s << "#stage .toggle." << kind.name << " span { left: calc(" << captionLeft(*w, kind.option)
          << " * var(--u)); }\n";
        for (double ratio : ratios) {
            for (const State &state : states) {
                w->setChecked(state.checked);
                w->setDown(state.down);
                QImage image(static_cast<int>(std::lround(width * ratio)), static_cast<int>(std::lround(height * ratio)),
                             QImage::Format_RGB32);
                image.setDevicePixelRatio(ratio);
                image.fill(QColor(kind.back));
                w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
                s << "#stage[data-faces=\"" << ratio << "\"] .toggle." << kind.name << state.selector
                  << " { background-image: url(data:image/png;base64," << png(image) << "); }\n";
            }
        }
    }
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QByteArray made = sheet().toUtf8();
    if (argc == 3 && QByteArray(argv[1]) == "--check") {
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != made) {
            std::fprintf(stderr, "%s differs from the desktop's marks; make it again with lesson-faces > %s\n",
                         argv[2], argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc != 1) {
        std::fprintf(stderr, "usage: lesson-faces [--check FILE]\n");
        return 2;
    }
    std::fwrite(made.constData(), 1, static_cast<std::size_t>(made.size()), stdout);
    return 0;
}
