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
    float Width() const { return m_width; }
    float Height() const { return m_height; }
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
    void fit();
    float m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    QString m_caption;
    QFont m_font;
    QColor m_back{Qt::white}, m_text{Qt::black};
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_autoSize = false, m_border = false;
};

} // namespace widgets
