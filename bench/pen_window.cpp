// The floor of pen_bench: the least a Qt program does to draw with the mouse, the scribble
// pattern itself. A window of the lesson's size, white where the pen goes, that draws each move
// into an image with the lesson's design pen (2 px, red, round ends) and repaints just that
// segment's rectangle. What the lesson's pen takes beyond this is its own; what this takes is
// Qt's and the X server's.

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleFactory>
#include <QWidget>

namespace {

class PenWindow : public QWidget {
public:
    PenWindow()
    {
        setAttribute(Qt::WA_OpaquePaintEvent);
        setMouseTracking(true);
        setWindowTitle(QStringLiteral("pen bench: plain window"));
        resize(1024, 687);
        m_drawing.fill(Qt::white);
        // The four spots by which pen_bench knows the lesson's picture is complete.
        QPainter p(&m_drawing);
        const std::pair<QPoint, QRgb> spots[] = {
            {{5, 100}, 0xC0FFC0}, {{530, 110}, 0xC0C0C0}, {{295, 384}, 0xFF80FF}, {{926, 638}, 0xC0C0FF}};
        for (const auto &[at, colour] : spots)
            p.fillRect(QRect(at - QPoint(3, 3), QSize(7, 7)), QColor(colour));
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        for (const QRect &r : event->region())
            p.drawImage(r.topLeft(), m_drawing, r);
    }
    void mousePressEvent(QMouseEvent *e) override
    {
        m_down = e->button() == Qt::LeftButton;
        m_last = e->position().toPoint();
    }
    void mouseReleaseEvent(QMouseEvent *) override { m_down = false; }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        const QPoint at = e->position().toPoint();
        if (m_down) {
            QPainter p(&m_drawing);
            p.setPen(QPen(Qt::red, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawLine(m_last, at);
            update(QRect(m_last, at).normalized().adjusted(-2, -2, 2, 2));
        }
        m_last = at;
    }

private:
    QImage m_drawing{1024, 687, QImage::Format_RGB32};
    QPoint m_last;
    bool m_down = false;
};

} // namespace

int main(int, char *argv[])
{
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    PenWindow window;
    window.show();
    return QApplication::exec();
}
