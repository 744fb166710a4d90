// Makes web/faces.css: the desktop's own check box and option button marks and the edges of its
// text boxes and of the speed box, as Qt's style draws them on the lesson's controls (the colours
// that screen/ gives them), for the page to show in place of the browser's. Each mark is made at one, one and
// a half and two screen pixels per design pixel, so that it stays sharp on a scaled stage.
//   lesson-faces            writes the style sheet to standard output
//   lesson-faces --check F  fails unless F is exactly what it would write

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

struct Kind {
    const char *name; // the input's type in the page
    bool option;      // an option button, else a check box
    QRgb back;        // the colour the lesson's controls of this kind stand on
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
    if (kind.option) {
        w = std::make_unique<QRadioButton>();
        // A lone option button is exclusive by default and then refuses to be cleared once
        // checked, which would draw every later clear state with its dot.
        w->setAutoExclusive(false);
    } else {
        w = std::make_unique<QCheckBox>();
    }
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
    return w.style()->subElementRect(option ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator,
                                     &o, &w);
}
int captionLeft(QAbstractButton &w, bool option)
{
    QStyleOptionButton o;
    o.initFrom(&w);
    return w.style()
        ->subElementRect(option ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents, &o, &w)
        .left();
}

QString png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QString::fromLatin1(bytes.toBase64());
}

// A control drawn over its container's colour at `ratio` screen pixels per design pixel.
QImage picture(QWidget &w, QSize size, QRgb back, double ratio)
{
    QImage image(static_cast<int>(std::lround(size.width() * ratio)),
                 static_cast<int>(std::lround(size.height() * ratio)), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(QColor(back));
    w.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// A text box's edge, as nine pieces to stretch over a box of any size: its corners and sides are
// the same along every length. The boxes stand on the window's lawn and on gamen's white.
void textBoxes(QTextStream &s)
{
    constexpr int size = 16, edge = 4;
    const struct {
        const char *selector;
        QRgb back;
    } places[] = {{"#stage > input.text", 0xC0FFC0}, {"#stage .picture-client input.text", 0xFFFFFF}};
    QLineEdit w;
    QPalette palette = w.palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    w.setPalette(palette);
    w.resize(size, size);
    for (const auto &place : places) {
        s << place.selector << " { border-width: calc(" << edge << " * var(--u)); }\n";
        for (double ratio : ratios)
            s << "#stage[data-faces=\"" << ratio << "\"] " << place.selector + 7
              << " { border-image: url(data:image/png;base64,"
              << png(picture(w, {size, size}, place.back, ratio)) << ") " << edge * ratio << " fill; }\n";
    }
}

// The speed box whole, without its text, at the size the lesson gives it, in gamen: the field
// holds the text and the arrow beside it opens the list.
void speedBox(QTextStream &s)
{
    const QSize size{41, 21};
    QComboBox w;
    w.setEditable(true);
    QPalette palette = w.palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    w.setPalette(palette);
    w.resize(size);
    w.setEditText(QString());
    QStyleOptionComboBox o;
    o.initFrom(&w);
    o.editable = true;
    o.subControls = QStyle::SC_All;
    const QRect field = w.style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, &w);
    const auto u = [](int n) { return QStringLiteral("calc(%1 * var(--u))").arg(n); };
    s << "#stage .picture-client input.combo { padding: " << u(field.top()) << " "
      << u(size.width() - field.right() - 1) << " " << u(size.height() - field.bottom() - 1) << " "
      << u(field.left()) << "; }\n";
    for (double ratio : ratios)
        s << "#stage[data-faces=\"" << ratio << "\"] .picture-client input.combo { background-image: "
          << "url(data:image/png;base64," << png(picture(w, size, 0xFFFFFF, ratio)) << "); }\n";
}

// The marks of one kind at one ratio that came out the same for different states: each state
// must look different (a clear option button with the dot would read as the chosen pen).
QStringList sameMarks;

QString sheet()
{
    QString out;
    QTextStream s(&out);
    s << "/* The desktop's check box and option button marks and text box edges, made by\n"
         "   tests/web/faces/makefaces.cpp from the desktop's style (a test keeps them equal to it);\n"
         "   made again with build/tests/web/faces/lesson-faces > web/faces.css. */\n";
    for (const Kind &kind : kinds) {
        auto w = makeControl(kind);
        const QRect mark = markRect(*w, kind.option);
        // The picture reaches from the control's corner to an even number of design pixels
        // beyond the mark, so that it has whole screen pixels at every ratio.
        const int width = (mark.right() + 2) / 2 * 2, height = controlHeight + 1;
        s << "#stage .toggle." << kind.name << " input { width: calc(" << width
          << " * var(--u)); height: calc(" << height << " * var(--u)); }\n";
        s << "#stage .toggle." << kind.name << " span { left: calc(" << captionLeft(*w, kind.option)
          << " * var(--u)); }\n";
        for (double ratio : ratios) {
            QStringList made;
            for (const State &state : states) {
                w->setChecked(state.checked);
                w->setDown(state.down);
                const QString face = png(picture(*w, {width, height}, kind.back, ratio));
                const auto same = made.indexOf(face);
                if (same >= 0)
                    sameMarks << QStringLiteral("%1 at %2 screen pixels a design pixel, \"%3\" and \"%4\"")
                                     .arg(QLatin1String(kind.name))
                                     .arg(ratio)
                                     .arg(QLatin1String(states[same].selector).trimmed(),
                                          QLatin1String(state.selector).trimmed());
                made << face;
                s << "#stage[data-faces=\"" << ratio << "\"] .toggle." << kind.name << state.selector
                  << " { background-image: url(data:image/png;base64," << face << "); }\n";
            }
        }
    }
    textBoxes(s);
    speedBox(s);
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QByteArray made = sheet().toUtf8();
    if (!sameMarks.isEmpty()) {
        for (const QString &same : sameMarks)
            std::fprintf(stderr, "the same mark for two states: %s\n", qPrintable(same));
        return 1;
    }
    if (argc == 3 && QByteArray(argv[1]) == "--check") {
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (!file.open(QIODevice::ReadOnly) || file.readAll() != made) {
            std::fprintf(stderr,
                         "%s differs from the desktop's marks; make it again with lesson-faces > %s\n",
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
