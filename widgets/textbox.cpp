#include "widgets/textbox.h"
#include "widgets/container.h"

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
};

ComboBox::ComboBox(Container &parent) : m_combo(new Combo(&parent.surface()))
{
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

void ComboBox::setColors(const QColor &back, const QColor &text)
{
    QPalette palette = m_combo->palette();
    palette.setColor(QPalette::Base, back);
    palette.setColor(QPalette::Text, text);
    m_combo->setPalette(palette);
}

} // namespace widgets
