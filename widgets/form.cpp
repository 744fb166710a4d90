#include "widgets/form.h"
#include "widgets/runtime.h"
#include "widgets/windowgone.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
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

Form::Form(Runtime &runtime) : m_window(std::make_unique<Window>(runtime)) {}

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
