#pragma once
// A caption drawn from a layout kept for its text and font.

#include <QRect>
#include <QString>

class QPainter;

namespace widgets::qt {

// Draws `text` in `r` in the painter's font and pen exactly as
// QPainter::drawText(r, align | Qt::AlignTop | Qt::TextSingleLine, text) draws it, from a
// layout made once per text, font and resolution of the device. Laying a text out (finding
// its glyphs and their places) costs far more than drawing it, and a caption crossed by a
// moving marker or tag is drawn again at every step of a run.
void drawCaption(QPainter &painter, const QRect &r, const QString &text, Qt::Alignment align);

} // namespace widgets::qt
