#pragma once
#include "widgets/lightcontrol.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <string_view>

namespace widgets {

// A caption painted on its container, opaque over its whole rectangle. An auto-sizing label
// fits its size to its caption and keeps its Left and Top.
class Label : public LightControl {
public:
    explicit Label(Container &container);

    float Left() const { return m_left; }
    float Top() const { return m_top; }
    float Width() const;
    float Height() const;
    void setLeft(float v);
    void setTop(float v);
    void setGeometry(float left, float top, float width, float height);
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    void setCaption(const char *utf8) { setCaption(std::string_view(utf8)); }
    void setCaption(std::string_view utf8) { setCaption(QString::fromUtf8(utf8.data(), static_cast<int>(utf8.size()))); }

    void setFont(const QFont &font);
    void setColors(const QColor &back, const QColor &text);
    void setAlignment(Qt::Alignment alignment);
    void setAutoSize(bool autoSize);
    void setBorder(bool border);

    QRect bounds() const override;
    void paint(QPainter &painter) const override;
    bool catchesMouse() const override { return true; }
    QRectF hitRect() const override;

private:
    // An auto-size label measures its caption when its size is first needed (to paint it, to
    // hit it, to read it), not at each of the settings that lead up to it.
    void fit() const;
    QRect shownBounds() const;
    void refit() { m_fitted = false; }
    float m_left = 0, m_top = 0;
    mutable float m_width = 0, m_height = 0;
    mutable bool m_fitted = true;
    QString m_caption;
    QFont m_font;
    QColor m_back{Qt::white}, m_text{Qt::black};
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_autoSize = false, m_border = false;
};

} // namespace widgets
