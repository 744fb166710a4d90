#include "widgets/form.h"
#include "widgets/runtime.h"

#include <QCloseEvent>

namespace widgets {

class Form::Window : public Surface {
public:
    explicit Window(Runtime &runtime) : m_runtime(runtime) {}

protected:
    void closeEvent(QCloseEvent *event) override
    {
        // Closing the window from its frame ends the lesson at once, also in the middle of a
        // run: nothing may go on without its window.
        event->accept();
        m_runtime.endProgram();
    }

private:
    Runtime &m_runtime;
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

} // namespace widgets
