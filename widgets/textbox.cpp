#include "widgets/textbox.h"
#include "widgets/container.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace widgets {

static QString fromUtf8(std::string_view s)
{
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

class TextBox::Edit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
};

TextBox::TextBox(Container &parent) : m_edit(new Edit(&parent.surface()))
{
    // A box holds at most what a person could type or mean, as the speed box does: a longer
    // paste (a stray copy of a whole document) is cut at once instead of freezing the window
    // while the box lays out and records millions of characters.
    m_edit->setMaxLength(longestText);
    adopt(m_edit);
}

std::string TextBox::Text() const
{
    return m_edit->text().toStdString();
}

void TextBox::setText(std::string_view utf8)
{
    const QString text = fromUtf8(utf8);
    if (text != m_edit->text())
        m_edit->setText(text);
}

void TextBox::setAlignment(Qt::Alignment alignment)
{
    m_edit->setAlignment(alignment | Qt::AlignVCenter);
}

void TextBox::setColors(const QColor &back, const QColor &text)
{
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Base, back);
    palette.setColor(QPalette::Text, text);
    m_edit->setPalette(palette);
}

void TextBox::setFocus()
{
    m_edit->setFocus(Qt::OtherFocusReason);
}

class ComboBox::Combo : public QComboBox {
public:
    using QComboBox::QComboBox;

    // On Linux Qt names an editable combo box by the text in its field, so a screen reader
    // would call the speed box "20". This one says the name it was given and keeps the text
    // as its value.
    class Accessible : public QAccessibleWidget {
    public:
        explicit Accessible(QComboBox *combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}
        QString text(QAccessible::Text t) const override
        {
            const auto *combo = static_cast<QComboBox *>(widget());
            if (t == QAccessible::Value || (t == QAccessible::Name && combo->accessibleName().isEmpty()))
                return combo->currentText();
            return QAccessibleWidget::text(t);
        }
        QStringList actionNames() const override
        {
            return QAccessibleWidget::actionNames() << showMenuAction();
        }
        void doAction(const QString &action) override
        {
            if (action == showMenuAction())
                static_cast<QComboBox *>(widget())->showPopup();
            else
                QAccessibleWidget::doAction(action);
        }
    };
    static QAccessibleInterface *accessibleFor(const QString &, QObject *object)
    {
        auto *combo = dynamic_cast<Combo *>(object);
        return combo ? new Accessible(combo) : nullptr;
    }
};

ComboBox::ComboBox(Container &parent) : m_combo(new Combo(&parent.surface()))
{
    static const bool accessible = (QAccessible::installFactory(&Combo::accessibleFor), true);
    (void)accessible;
    m_combo->setEditable(true);
    m_combo->setInsertPolicy(QComboBox::NoInsert);
    m_combo->setMaxVisibleItems(5);
    m_combo->lineEdit()->setMaxLength(longestText);
    adopt(m_combo);
}

std::string ComboBox::Text() const
{
    return m_combo->currentText().toStdString();
}

void ComboBox::setText(std::string_view utf8)
{
    m_combo->setEditText(fromUtf8(utf8));
}

void ComboBox::setList(const QStringList &entries)
{
    const QString text = m_combo->currentText();
    m_combo->clear();
    m_combo->addItems(entries);
    m_combo->setEditText(text);
}

void ComboBox::setFieldAccessibleName(std::string_view utf8)
{
    if (QLineEdit *field = m_combo->lineEdit())
        field->setAccessibleName(fromUtf8(utf8));
}

void ComboBox::setColors(const QColor &back, const QColor &text)
{
    QPalette palette = m_combo->palette();
    palette.setColor(QPalette::Base, back);
    palette.setColor(QPalette::Text, text);
    m_combo->setPalette(palette);
}

} // namespace widgets
