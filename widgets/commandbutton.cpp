#include "widgets/commandbutton.h"
#include "widgets/container.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

namespace widgets {

class CommandButton::Button : public QPushButton {
public:
    using QPushButton::QPushButton;
    QColor face{0xF0, 0xF0, 0xF0};

protected:
    // Return (or Enter) on the focused button clicks it, as on the desktops teachers know;
    // once per press, so holding the key does not start a run inside the run it started.
    void keyPressEvent(QKeyEvent *e) override
    {
        const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
        if (!enter || (e->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
            QPushButton::keyPressEvent(e);
            return;
        }
        e->accept();
        if (!e->isAutoRepeat())
            click();
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QRect r = rect();
        const int w = r.width(), h = r.height();
        p.fillRect(r, face);
        const bool sunken = isDown();
        const QColor light = sunken ? QColor(0x40, 0x40, 0x40) : QColor(Qt::white);
        const QColor dark = sunken ? QColor(Qt::white) : QColor(0x40, 0x40, 0x40);
        const QColor shadow(0x80, 0x80, 0x80);
        p.setPen(light);
        p.drawLine(0, 0, w - 2, 0);
        p.drawLine(0, 0, 0, h - 2);
        p.setPen(dark);
        p.drawLine(0, h - 1, w - 1, h - 1);
        p.drawLine(w - 1, 0, w - 1, h - 1);
        if (!sunken) {
            p.setPen(shadow);
            p.drawLine(1, h - 2, w - 2, h - 2);
            p.drawLine(w - 2, 1, w - 2, h - 2);
        }
        QRect textRect = r.adjusted(2, 2, -2, -2);
        if (sunken)
            textRect.translate(1, 1);
        p.setFont(font());
        if (isEnabled()) {
            p.setPen(palette().color(QPalette::ButtonText));
        } else {
            p.setPen(Qt::white);
            p.drawText(textRect.translated(1, 1), Qt::AlignCenter | Qt::TextSingleLine, text());
            p.setPen(shadow);
        }
        p.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, text());
        if (hasFocus()) {
            QPen dotted(Qt::black, 1, Qt::DotLine);
            p.setPen(dotted);
            p.drawRect(r.adjusted(3, 3, -5, -5));
        }
    }
};

CommandButton::CommandButton(Container &parent) : m_button(new Button(&parent.surface()))
{
    m_button->setAutoDefault(false);
    m_button->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(m_button, &QPushButton::clicked, [this] {
        if (onClick)
            onClick();
    });
    adopt(m_button);
}

void CommandButton::click()
{
    m_button->click();
}

void CommandButton::setCaption(const QString &caption)
{
    m_button->setText(caption);
}

QString CommandButton::Caption() const
{
    return m_button->text();
}

void CommandButton::setColors(const QColor &back, const QColor &text)
{
    WindowedControl::setColors(back, text);
    m_button->face = back;
    m_button->update();
}

} // namespace widgets
