#include "tests/support/lessonfixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

namespace lessontest {

void postClick(QWidget *w)
{
    const QPointF at = QRect(QPoint(), w->size()).center();
    const QPointF global = w->mapToGlobal(at);
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                   Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(w, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                   Qt::NoButton, Qt::NoModifier));
}

LessonWindow::LessonWindow() : form(lesson::OpenLesson(runtime)), f(*form)
{
    QApplication::processEvents();
}

LessonWindow::~LessonWindow() = default;

QImage LessonWindow::render()
{
    QApplication::processEvents();
    m_frame = widgets::qt::windowOf(f.form)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return m_frame;
}

QRgb LessonWindow::windowPixel(int x, int y)
{
    return render().pixel(x, y) & 0xFFFFFF;
}

QRgb LessonWindow::gamenPixel(int x, int y)
{
    return windowPixel(x + 450, y + 10);
}

void LessonWindow::click(widgets::WindowedControl &control)
{
    QTest::mouseClick(widgets::qt::widgetOf(control), Qt::LeftButton);
}

static QWidget *gamenClient(lesson::Form1 &f)
{
    return widgets::qt::surfaceOf(f.gamen);
}

// QTest's mouse helpers cannot hold one button while another goes up or down, so the
// events are built here as the window system would send them.
static void send(QWidget *w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPoint at)
{
    QMouseEvent event(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &event);
}

void LessonWindow::press(Qt::MouseButton button, QPoint at)
{
    m_held |= button;
    send(gamenClient(f), QEvent::MouseButtonPress, button, m_held, at);
}

void LessonWindow::move(QPoint to)
{
    send(gamenClient(f), QEvent::MouseMove, Qt::NoButton, m_held, to);
}

void LessonWindow::release(Qt::MouseButton button, QPoint at)
{
    m_held &= ~Qt::MouseButtons(button);
    send(gamenClient(f), QEvent::MouseButtonRelease, button, m_held, at);
}

void LessonWindow::type(widgets::WindowedControl &control, const QString &text)
{
    QWidget *w = widgets::qt::widgetOf(control);
    if (auto *combo = qobject_cast<QComboBox *>(w))
        w = combo->lineEdit();
    w->setFocus();
    if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
    }
    QTest::keyClicks(w, text);
}

} // namespace lessontest
