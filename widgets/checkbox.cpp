#include "widgets/checkbox.h"
#include "widgets/container.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QRadioButton>
#include <QSignalBlocker>

namespace widgets {

class CheckBox::Box : public QCheckBox {
public:
    using QCheckBox::QCheckBox;

protected:
    // The whole box takes a click, as on the desktop, not only its mark and caption.
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

CheckBox::CheckBox(Container &parent) : m_box(new Box(&parent.surface()))
{
    m_box->setFocusPolicy(Qt::StrongFocus);
    QObject::connect(m_box, &QCheckBox::clicked, [this] { clicked(); });
    adopt(m_box);
}

void CheckBox::clicked()
{
    // Qt has already toggled the box for the user; take its state, then run the handler.
    m_value = m_box->isChecked() ? 1 : 0;
    if (onClick)
        onClick();
}

void CheckBox::setValue(std::int16_t value)
{
    if (value == m_value)
        return;
    m_value = value;
    {
        const QSignalBlocker quiet(m_box);
        m_box->setChecked(value != 0);
    }
    if (onClick)
        onClick();
}

void CheckBox::setCaption(const QString &caption)
{
    m_box->setText(caption);
}

class OptionButton::Button : public QRadioButton {
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

OptionButton::OptionButton(Container &parent) : m_button(new Button(&parent.surface()))
{
    // One group per container. Qt's own grouping by parent would also take in the buttons
    // of every container nested inside this one.
    QWidget *surface = &parent.surface();
    auto *group = surface->findChild<QButtonGroup *>(QString(), Qt::FindDirectChildrenOnly);
    if (!group)
        group = new QButtonGroup(surface);
    // The group is one stop of the Tab key: the selected button (Qt moves the stop to the
    // button the user focuses; a selection made by a handler moves it in setValue).
    m_button->setFocusPolicy(group->checkedButton() ? Qt::ClickFocus : Qt::StrongFocus);
    group->addButton(m_button);
    QObject::connect(m_button, &QRadioButton::clicked, [this] {
        if (onClick)
            onClick();
    });
    adopt(m_button);
}

bool OptionButton::Value() const
{
    return m_button->isChecked();
}

void OptionButton::setValue(bool value)
{
    if (value == m_button->isChecked())
        return;
    {
        const QSignalBlocker quiet(m_button);
        m_button->setChecked(value);
    }
    if (value) {
        if (QButtonGroup *group = m_button->group())
            for (QAbstractButton *b : group->buttons())
                b->setFocusPolicy(b == m_button ? Qt::StrongFocus : Qt::ClickFocus);
        if (onClick)
            onClick();
    }
}

void OptionButton::setCaption(const QString &caption)
{
    m_button->setText(caption);
}

} // namespace widgets
