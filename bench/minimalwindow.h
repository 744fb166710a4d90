#pragma once
// The floor for a step's cost and a run's processor time: the least a Qt program can do to
// show what one step of a walker shows. Every step it moves a 10 x 10 marker, extends a line
// by its new piece and sets one short text in a text box, and asks for a repaint of just the
// rectangles it touched. What the lesson spends beyond this on a step is its own.

#include <QLineEdit>
#include <QPoint>
#include <QWidget>

namespace bench {

class MinimalWindow : public QWidget {
public:
    MinimalWindow();

    // The picture of step t (0 to 300): marker, line to the walker's graph point, time text.
    void step(int t);
    // Paints what the last steps changed at once, without waiting for the next frame.
    void paintNow();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static QRect markerAt(int t);
    static QPoint lineEndAt(int t);
    int m_t = 0;
    QLineEdit m_text;
};

} // namespace bench
