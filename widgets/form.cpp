#include "widgets/form.h"
#include "widgets/runtime.h"
#include "widgets/windowgone.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QTimer>

namespace widgets {

class Form::Window : public Surface {
public:
    explicit Window(Runtime &runtime)
        : m_runtime(runtime), m_gone(*this, [this] {
              // Destroyed by another program: as on a close request, nothing may go on
              // without the window, and a process with no window would live on unseen.
              m_runtime.endProgram();
          })
    {
        m_later.setSingleShot(true);
        m_later.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_later, &QTimer::timeout, this, [this] {
            QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
        });
    }

protected:
    bool event(QEvent *event) override
    {
        // Repaint no more often than a screen can show: a run at 1 ms a step changes the
        // picture a thousand times a second, and painting each of those would cost more than
        // the step itself. What changed meanwhile is gathered and painted in the next frame.
        if (event->type() == QEvent::UpdateRequest && !immediate) {
            if (m_sincePaint.isValid() && m_sincePaint.elapsed() < frameMs) {
                if (!m_later.isActive())
                    m_later.start(int(frameMs - m_sincePaint.elapsed()));
                return true;
            }
            m_sincePaint.start();
        }
        return Surface::event(event);
    }

    void closeEvent(QCloseEvent *event) override
    {
        // Closing the window from its frame ends the lesson at once, also in the middle of a
        // run: nothing may go on without its window.
        event->accept();
        m_runtime.endProgram();
    }

public:
    bool immediate = false;

private:
    static constexpr qint64 frameMs = 16;
    Runtime &m_runtime;
    WindowGoneWatch m_gone;
    QElapsedTimer m_sincePaint;
    QTimer m_later;
};

// Sees every key press in the application and hands those meant for this window to its
// onKeyPress first. Qt delivers a key to the focus widget and then, while it is ignored, to
// each parent in turn: only the first delivery counts, so a key is offered once.
class Form::KeyHook : public QObject {
public:
    explicit KeyHook(Form &form) : m_form(form) { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !m_form.onKeyPress || !watched->isWidgetType())
            return false;
        QWidget *window = m_form.window();
        QWidget *focus = window->focusWidget() ? window->focusWidget() : window;
        if (watched != focus || focus->window() != window)
            return false;
        const auto *e = static_cast<QKeyEvent *>(event);
        KeyPress press;
        press.key = keyOf(e->key());
        const QString text = e->text();
        if (text.size() == 1 && text.at(0).isPrint())
            press.character = text.at(0).unicode();
        press.modified = (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier |
                                            Qt::MetaModifier)) != Qt::NoModifier;
        press.repeat = e->isAutoRepeat();
        const auto *combo = qobject_cast<QComboBox *>(focus);
        press.inTextField = qobject_cast<QLineEdit *>(focus) || (combo && combo->isEditable());
        return m_form.onKeyPress(press);
    }

private:
    static Key keyOf(int key)
    {
        switch (key) {
        case Qt::Key_PageDown: return Key::PageDown;
        case Qt::Key_PageUp: return Key::PageUp;
        case Qt::Key_Left: return Key::Left;
        case Qt::Key_Right: return Key::Right;
        case Qt::Key_Up: return Key::Up;
        case Qt::Key_Down: return Key::Down;
        case Qt::Key_Space: return Key::Space;
        case Qt::Key_Return:
        case Qt::Key_Enter: return Key::Return;
        case Qt::Key_Escape: return Key::Escape;
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return Key::Tab;
        default: return Key::Other;
        }
    }
    Form &m_form;
};

Form::Form(Runtime &runtime) : m_window(std::make_unique<Window>(runtime)), m_keyHook(std::make_unique<KeyHook>(*this))
{
}

Form::~Form() = default;

Surface &Form::surface()
{
    return *m_window;
}

QWidget *Form::window() const
{
    return m_window.get();
}

void Form::setCaption(const QString &caption)
{
    m_window->setWindowTitle(caption);
}

void Form::setClientSize(int width, int height)
{
    m_window->resize(width, height);
}

void Form::setBackColor(const QColor &colour)
{
    m_window->setBackColor(colour);
}

void Form::setFont(const QFont &font)
{
    m_window->setFont(font);
}

void Form::setIcon(std::span<const std::span<const unsigned char>> pngImages)
{
    QIcon icon;
    for (const auto png : pngImages) {
        QImage image;
        if (image.loadFromData(png.data(), int(png.size()), "PNG"))
            icon.addPixmap(QPixmap::fromImage(image));
    }
    m_window->setWindowIcon(icon);
}

void Form::show()
{
    m_window->show();
}

void Form::repaintNow()
{
    m_window->immediate = true;
    QEvent request(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(m_window.get(), &request);
    m_window->immediate = false;
}

} // namespace widgets
