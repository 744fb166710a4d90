#include "widgets/qt/captionlayout.h"

#include <QPaintDevice>
#include <QPainter>
#include <QTextLayout>

#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

namespace widgets::qt {

namespace {

// One line, laid out as drawText lays out a single line: left-aligned, in the painter's
// direction, on a line too wide to wrap, at the top.
std::unique_ptr<QTextLayout> layOut(const QString &text, const QFont &font, Qt::LayoutDirection direction)
{
    auto layout = std::make_unique<QTextLayout>(text, font);
    QTextOption option = layout->textOption();
    option.setTextDirection(direction);
    option.setAlignment(Qt::AlignLeft);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLineWidth(0x01000000);
    line.setPosition(QPointF(0, 0));
    layout->endLayout();
    return layout;
}

const QTextLayout &layoutOf(const QString &text, const QFont &font, const QPaintDevice &device,
                            Qt::LayoutDirection direction)
{
    // By text first; the few fonts a text is shown in are told apart by comparing them, which
    // costs far less than naming them.
    using Key = std::tuple<QString, int, int, int>;
    using Kept = std::vector<std::pair<QFont, std::unique_ptr<QTextLayout>>>;
    static std::map<Key, Kept> layouts;
    Key key{text, device.logicalDpiX(), device.logicalDpiY(), int(direction)};
    auto it = layouts.find(key);
    if (it == layouts.end()) {
        // The window has a few dozen captions; a caption changing without end must not grow this.
        if (layouts.size() >= 512)
            layouts.clear();
        it = layouts.emplace(std::move(key), Kept{}).first;
    }
    Kept &kept = it->second;
    for (const auto &[f, layout] : kept)
        if (f == font)
            return *layout;
    if (kept.size() >= 8)
        kept.clear();
    kept.emplace_back(font, layOut(text, font, direction));
    return *kept.back().second;
}

} // namespace

void drawCaption(QPainter &painter, const QRect &r, const QString &text, Qt::Alignment align)
{
    const int flags = int(align | Qt::AlignTop | Qt::TextSingleLine);
    const QFont &font = painter.font();
    // What the kept layout does not carry: a text read from right to left, text decorations, a
    // text with variants of its own length, the characters drawText replaces on a single line.
    const Qt::LayoutDirection direction = painter.layoutDirection();
    const bool leftToRight =
        direction == Qt::LeftToRight || (direction == Qt::LayoutDirectionAuto && !text.isRightToLeft());
    if (text.isEmpty() || !leftToRight || !painter.device() || font.underline() || font.overline() ||
        font.strikeOut() || text.contains(QChar(0x9c)) || text.contains(u'\n') || text.contains(u'\r') ||
        text.contains(u'\t')) {
        painter.drawText(r, flags, text);
        return;
    }
    const QTextLayout &layout = layoutOf(text, font, *painter.device(), direction);
    const QTextLine line = layout.lineAt(0);
    const QRectF box(r);
    const qreal width = line.naturalTextWidth(), height = line.ascent() + line.descent();
    const qreal advance = line.horizontalAdvance();
    qreal left = 0, boundsLeft = 0;
    if (align & Qt::AlignRight) {
        left = box.width() - advance;
        boundsLeft = box.width() - width;
    } else if (align & Qt::AlignHCenter) {
        left = (box.width() - advance) / 2;
        boundsLeft = (box.width() - width) / 2;
    }
    // Cut to the box only when the text's own extent leaves it, as drawText does.
    const bool cut = !box.contains(QRectF(box.x() + boundsLeft, box.y(), width, height));
    if (cut) {
        painter.save();
        painter.setClipRect(box, Qt::IntersectClip);
    }
    line.draw(&painter, QPointF(box.x() + left, box.y()));
    if (cut)
        painter.restore();
}

} // namespace widgets::qt
