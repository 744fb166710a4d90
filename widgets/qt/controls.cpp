// Buttons, boxes and text fields: Qt's own widgets, with the look the layout asks for.

#include "widgets/qt/controls.h"

#include "widgets/qt/texts.h"
#include "widgets/textbox.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStylePainter>

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

namespace widgets::qt {

namespace {

// Qt takes a control whose background it fills for one that hides what lies beneath it, and
// after any control of the window moves (the tags move at every step of a run) it works out
// again, region by region, what all those controls hide, before the next paint of the window
// and again of each container. A control that fills its own background as it paints shows the
// same pixels and stays out of that sum: the buttons and boxes never move, and nothing lies
// beneath them that a step repaints.
template <class Base>
class SelfFilled : public Base {
public:
    using Base::Base;
    void setFillsItself(bool fills)
    {
        m_fills = fills;
        this->update();
    }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        if (m_fills) {
            QPainter p(this);
            fillOwnBackground(p);
        }
        Base::paintEvent(e);
    }
    // For a control that paints itself in full: its background first, when it fills its own.
    void fillOwnBackground(QPainter &p)
    {
        if (m_fills)
            p.fillRect(this->rect(), this->palette().brush(this->backgroundRole()));
    }

private:
    bool m_fills = false;
};

class ButtonWidget : public QPushButton {
public:
    using QPushButton::QPushButton;
    QColor face{0xF0, 0xF0, 0xF0};
    // The face below fills every pixel of the button already.
    void setFillsItself(bool) {}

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
        // Each edge a line one pixel wide. Unscaled, and with room for every edge, filling its
        // pixels gives exactly what stroking it does, for a fraction of the work.
        const bool fills = w >= 3 && h >= 3 && p.deviceTransform().type() <= QTransform::TxTranslate &&
                           p.device()->devicePixelRatio() == 1;
        auto edge = [&](const QColor &colour, int x1, int y1, int x2, int y2) {
            if (fills) {
                p.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), colour);
            } else {
                p.setPen(colour);
                p.drawLine(x1, y1, x2, y2);
            }
        };
        edge(light, 0, 0, w - 2, 0);
        edge(light, 0, 0, 0, h - 2);
        edge(dark, 0, h - 1, w - 1, h - 1);
        edge(dark, w - 1, 0, w - 1, h - 1);
        if (!sunken) {
            edge(shadow, 1, h - 2, w - 2, h - 2);
            edge(shadow, w - 2, 1, w - 2, h - 2);
        }
        QRect textRect = r.adjusted(2, 2, -2, -2);
        if (sunken)
            textRect.translate(1, 1);
        // The caption's one layout serves every paint, the dimmed one's two impressions too.
        const CaptionLayout &caption = captionLayout(font(), text());
        if (isEnabled()) {
            p.setPen(palette().color(QPalette::ButtonText));
        } else {
            p.setPen(Qt::white);
            caption.draw(p, textRect.translated(1, 1), Qt::AlignCenter);
            p.setPen(shadow);
        }
        caption.draw(p, textRect, Qt::AlignCenter);
        if (hasFocus()) {
            QPen dotted(Qt::black, 1, Qt::DotLine);
            p.setPen(dotted);
            p.drawRect(r.adjusted(3, 3, -5, -5));
        }
    }
};

class QtButton : public QtControl<NativeButton, ButtonWidget> {
public:
    explicit QtButton(QWidget *parent) : QtControl(new ButtonWidget(parent))
    {
        m_w->setAutoDefault(false);
        m_w->setFocusPolicy(Qt::StrongFocus);
        QObject::connect(m_w, &QPushButton::clicked, m_w, [this] {
            if (clicked)
                clicked();
        });
    }
    void setCaption(std::string_view utf8) override { m_w->setText(toQString(utf8)); }
    void click() override
    {
        if (m_w)
            m_w->click();
    }
    void setColors(Color back, Color text) override
    {
        QtControl::setColors(back, text);
        m_w->face = toQColor(back);
        m_w->update();
    }
};

// The marks of the check boxes and option buttons are drawn smoothed, from gradients, and cost
// more than the rest of the box; the window shows a few dozen of them in two or three states.
// Each mark is painted once per state, size and palette over the one colour that lies beneath
// it, and copied after that. Only where everything beneath the mark and a margin around it is
// that one colour (the box's own background, as the boxes fill it): the copy is then exactly
// what painting the mark there again would leave.
class MarkStyle : public QProxyStyle {
public:
    MarkStyle() : QProxyStyle(QApplication::style()->name()) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        if ((element == PE_IndicatorCheckBox || element == PE_IndicatorRadioButton) && ownBox(widget))
            if (const QImage *mark = markOver(element, *option, widget, *painter)) {
                painter->drawImage(option->rect.topLeft() - QPoint(margin, margin), *mark);
                return;
            }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    // Pixels around the mark that must also show the colour beneath: a smoothed edge may reach
    // a little beyond the mark's rectangle.
    static constexpr int margin = 2;
    static bool ownBox(const QWidget *widget);

    const QImage *markOver(PrimitiveElement element, const QStyleOption &option, const QWidget *widget,
                           QPainter &painter) const
    {
        QPaintEngine *engine = painter.paintEngine();
        if (!paintsThroughPictures() || !engine || engine->type() != QPaintEngine::Raster ||
            !engine->paintDevice() || engine->paintDevice()->devType() != QInternal::Image ||
            painter.deviceTransform().type() > QTransform::TxTranslate || option.rect.isEmpty())
            return nullptr;
        const QImage &device = *static_cast<const QImage *>(engine->paintDevice());
        if (device.devicePixelRatio() != 1 || (device.format() != QImage::Format_RGB32 &&
                                               device.format() != QImage::Format_ARGB32_Premultiplied))
            return nullptr;
        const QRect area = option.rect.adjusted(-margin, -margin, margin, margin);
        const QRect onDevice = painter.deviceTransform().mapRect(area);
        if (!device.rect().contains(onDevice))
            return nullptr;
        const QRgb beneath =
            reinterpret_cast<const QRgb *>(device.constScanLine(onDevice.top()))[onDevice.left()];
        for (int y = onDevice.top(); y <= onDevice.bottom(); ++y) {
            const auto *row = reinterpret_cast<const QRgb *>(device.constScanLine(y));
            for (int x = onDevice.left(); x <= onDevice.right(); ++x)
                if (row[x] != beneath)
                    return nullptr;
        }
        // Every box has a palette of its own: the mark is told by its colours.
        std::vector<QRgb> colours{QRgb(element),        QRgb(option.rect.width()), QRgb(option.rect.height()),
                                  QRgb(option.state),   QRgb(option.direction),    beneath,
                                  QRgb(device.format())};
        for (int group = 0; group < QPalette::NColorGroups; ++group)
            for (int role = 0; role < QPalette::NColorRoles; ++role) {
                const QBrush &brush =
                    option.palette.brush(QPalette::ColorGroup(group), QPalette::ColorRole(role));
                if (brush.style() != Qt::SolidPattern && brush.style() != Qt::NoBrush)
                    return nullptr;
                colours.push_back(brush.style() == Qt::NoBrush ? 0 : brush.color().rgba());
            }
        const Key &key = colours;
        if (auto it = m_marks.find(key); it != m_marks.end())
            return &it->second;
        // A few states of two kinds of mark; a palette changing without end must not grow it.
        if (m_marks.size() >= 64)
            m_marks.clear();
        QImage mark(area.size(), device.format());
        mark.fill(beneath);
        QPainter p(&mark);
        p.setRenderHints(painter.renderHints());
        p.translate(-area.topLeft());
        baseStyle()->drawPrimitive(element, &option, &p, widget);
        p.end();
        return &m_marks.emplace(key, std::move(mark)).first->second;
    }
    // The kind of mark, its size, state and direction, the colour beneath, the device's format
    // and the palette's colours.
    using Key = std::vector<QRgb>;
    mutable std::map<Key, QImage> m_marks;
};

// One style for every box, kept as long as the program runs; the boxes never own it.
MarkStyle *markStyle()
{
    static MarkStyle *style = new MarkStyle;
    return style;
}

// The whole box takes a click, as on the desktop, not only its mark and caption.
class CheckWidget : public SelfFilled<QCheckBox> {
public:
    using SelfFilled::SelfFilled;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

    // The overlay switches are boxes as narrow as their mark: their captions lie wholly beyond
    // the box's right edge, where nothing of them shows. Such a caption is not laid out and
    // drawn at every paint only to be cut away. With the focus it stays: the focus frame is
    // drawn around it.
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter p(this);
        fillOwnBackground(p);
        QStyleOptionButton option;
        initStyleOption(&option);
        if (!(option.state & QStyle::State_HasFocus) && !option.text.isEmpty() && captionOutside(option))
            option.text.clear();
        p.drawControl(QStyle::CE_CheckBox, option);
    }

private:
    bool captionOutside(const QStyleOptionButton &option) const
    {
        if (!option.icon.isNull() || option.direction != Qt::LeftToRight)
            return false;
        // The caption starts at the left of its place; no glyph of the font reaches further
        // left of its origin than the font's least left bearing, and a pixel more for smoothing.
        const QRect place = style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this);
        return place.left() + std::min(0, option.fontMetrics.minLeftBearing()) - 1 >= width();
    }
};

class RadioWidget : public SelfFilled<QRadioButton> {
public:
    using SelfFilled::SelfFilled;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

bool MarkStyle::ownBox(const QWidget *widget)
{
    return dynamic_cast<const CheckWidget *>(widget) || dynamic_cast<const RadioWidget *>(widget);
}

template <class W>
class QtToggle : public QtControl<NativeToggle, W> {
    using Base = QtControl<NativeToggle, W>;

public:
    explicit QtToggle(W *w) : Base(w)
    {
        QObject::connect(this->m_w, &QAbstractButton::clicked, this->m_w, [this](bool checked) {
            if (this->clicked)
                this->clicked(checked);
        });
    }
    void setCaption(std::string_view utf8) override { this->m_w->setText(toQString(utf8)); }
    void setChecked(bool checked) override
    {
        const QSignalBlocker quiet(this->m_w);
        // A group of Qt's own keeps one button checked; the layer may clear it all the same.
        QButtonGroup *group = this->m_w->group();
        const bool exclusive = group && group->exclusive() && !checked;
        if (exclusive)
            group->setExclusive(false);
        this->m_w->setChecked(checked);
        if (exclusive)
            group->setExclusive(true);
    }
};

// A line edit whose new text repaints only where text is shown, not its frame: the time box
// and the tags change their text at every step of a run.
class TextWidget : public QLineEdit {
public:
    explicit TextWidget(QWidget *parent);
    void replaceText(const QString &text)
    {
        if (text == this->text())
            return;
        if (!isVisible() || !updatesEnabled()) {
            setText(text);
            return;
        }
        setAttribute(Qt::WA_UpdatesDisabled, true);
        setText(text);
        setAttribute(Qt::WA_UpdatesDisabled, false);
        update(textArea());
    }
    // Where the line edit draws its text and cursor, inside the frame and the margins.
    QRect textArea() const
    {
        QStyleOptionFrame option;
        initStyleOption(&option);
        return style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
    }
    // Whether the paint under way lies wholly inside the text area.
    bool paintsTextOnly() const { return m_textOnly; }

protected:
    void paintEvent(QPaintEvent *e) override
    {
        m_textOnly = textArea().contains(e->region().boundingRect());
        QLineEdit::paintEvent(e);
        m_textOnly = false;
    }

private:
    bool m_textOnly = false;
};

// The frame of a line edit is stroked smoothed at every paint, and costs several times the
// text inside it. When only the text area is repainted, the panel's pixels there are copied
// from a picture of the panel made once per size, state and palette instead. Only a text area
// that the panel covers wholly is copied that way: its pixels are then the same whatever lies
// beneath the box (two pictures over black and over white show it), so the copy is exactly
// what stroking the frame again would leave there.
class TextPanelStyle : public QProxyStyle {
public:
    TextPanelStyle() : QProxyStyle(QApplication::style()->name()) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        const auto *box = dynamic_cast<const TextWidget *>(widget);
        if (element == PE_PanelLineEdit && box && painter->device()->devicePixelRatio() == 1 &&
            !painter->deviceTransform().isScaling()) {
            if (box->paintsTextOnly()) {
                if (const QImage *inside = panelInside(*option, widget, box->textArea())) {
                    painter->drawImage(box->textArea().topLeft(), *inside);
                    return;
                }
            } else if (const QImage *whole = panelOverScreen(*option, widget, *painter)) {
                painter->drawImage(option->rect.topLeft(), *whole);
                return;
            }
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }

private:
    using PanelKey = std::tuple<int, int, int, int, qint64>;
    // A panel's pixels that show what lies beneath it (the smoothed rounded corners, what is
    // outside them): those that differ over black and over white.
    struct SeeThrough {
        std::vector<QPoint> pixels;
        // The whole panel as last copied: every other pixel is the same whatever lies beneath.
        QImage picture;
        // For each see-through pixel, what it shows over each colour seen beneath it so far,
        // the latest last.
        std::vector<std::vector<std::pair<QRgb, QRgb>>> shown;
    };

    // The whole panel, for a tag that moves a pixel a step and so repaints all of it: painted
    // over what the screen holds beneath its see-through pixels, and copied wherever each of
    // them has seen its colour beneath it before. Every other pixel of the panel is the same
    // whatever lies beneath, so the copy is exactly what stroking the frame there again would
    // leave.
    // Only when the screen's own pixels can be read where the box is painted.
    const QImage *panelOverScreen(const QStyleOption &option, const QWidget *widget, QPainter &painter) const
    {
        QPaintEngine *engine = painter.paintEngine();
        if (!paintsThroughPictures() || !engine || engine->type() != QPaintEngine::Raster ||
            !engine->paintDevice() || engine->paintDevice()->devType() != QInternal::Image ||
            painter.deviceTransform().type() > QTransform::TxTranslate)
            return nullptr;
        const QImage &screen = *static_cast<const QImage *>(engine->paintDevice());
        if (screen.format() != QImage::Format_RGB32 && screen.format() != QImage::Format_ARGB32_Premultiplied)
            return nullptr;
        const QRect onScreen = painter.deviceTransform().mapRect(option.rect);
        if (option.rect.isEmpty() || !screen.rect().contains(onScreen))
            return nullptr;
        const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(&option);
        const PanelKey key{option.rect.width(), option.rect.height(), int(option.state),
                           (frame ? frame->lineWidth : -1) * 1024 + (frame ? int(frame->features) : -1),
                           option.palette.cacheKey()};
        auto it = m_seeThrough.find(key);
        if (it == m_seeThrough.end()) {
            // Finding the see-through pixels paints the panel twice more: not for a box that
            // is painted once only, as every box is for the window's first picture. A panel is
            // painted as it is the first time, and kept from its second paint on.
            if (m_paintedOnce.size() >= 64)
                m_paintedOnce.clear();
            if (m_paintedOnce.insert(key).second)
                return nullptr;
            if (m_seeThrough.size() >= 64)
                m_seeThrough.clear();
            it = m_seeThrough.emplace(key, seeThroughOf(option, widget)).first;
        }
        SeeThrough &panel = it->second;
        // A panel that shows much of what lies beneath is painted as it is.
        constexpr std::size_t fewPixels = 256;
        if (panel.pixels.size() > fewPixels)
            return nullptr;
        if (panel.picture.format() != screen.format()) {
            panel.picture = QImage();
            panel.shown.assign(panel.pixels.size(), {});
        }
        // Each pixel is painted over its own beneath alone, so what it shows depends on that
        // one colour: a line crossing one corner while a caption lies under another needs no
        // new paint when each corner has seen its colour before, in whatever company.
        std::vector<QRgb> beneath(panel.pixels.size());
        bool unseen = false;
        for (std::size_t i = 0; i < panel.pixels.size(); ++i) {
            const QPoint &p = panel.pixels[i];
            beneath[i] = reinterpret_cast<const QRgb *>(
                screen.constScanLine(onScreen.y() + p.y()))[onScreen.x() + p.x()];
            const auto &seen = panel.shown[i];
            auto hit = std::find_if(seen.rbegin(), seen.rend(),
                                    [&](const auto &s) { return s.first == beneath[i]; });
            if (hit == seen.rend())
                unseen = true;
            else
                reinterpret_cast<QRgb *>(panel.picture.scanLine(p.y()))[p.x()] = hit->second;
        }
        if (unseen) {
            // Painted over just those colours: the other pixels' colours do not matter.
            QImage picture(option.rect.size(), screen.format());
            picture.fill(Qt::black);
            for (std::size_t i = 0; i < panel.pixels.size(); ++i)
                reinterpret_cast<QRgb *>(picture.scanLine(panel.pixels[i].y()))[panel.pixels[i].x()] =
                    beneath[i];
            QPainter p(&picture);
            p.translate(-option.rect.topLeft());
            baseStyle()->drawPrimitive(PE_PanelLineEdit, &option, &p, widget);
            p.end();
            // The markers and guides pass beneath a corner in a few colours; the latest few
            // are kept for each pixel.
            constexpr std::size_t coloursKept = 16;
            for (std::size_t i = 0; i < panel.pixels.size(); ++i) {
                auto &seen = panel.shown[i];
                if (std::none_of(seen.begin(), seen.end(),
                                 [&](const auto &s) { return s.first == beneath[i]; })) {
                    if (seen.size() >= coloursKept)
                        seen.erase(seen.begin());
                    const QPoint &at = panel.pixels[i];
                    seen.emplace_back(beneath[i],
                                      reinterpret_cast<const QRgb *>(picture.constScanLine(at.y()))[at.x()]);
                }
            }
            panel.picture = std::move(picture);
        }
        return &panel.picture;
    }
    // The panel painted over one colour: comparing it over black and over white tells which of
    // its pixels show what lies beneath.
    QImage panelOver(const QStyleOption &option, const QWidget *widget, QColor beneath) const
    {
        QImage picture(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(beneath);
        QPainter p(&picture);
        p.translate(-option.rect.topLeft());
        baseStyle()->drawPrimitive(PE_PanelLineEdit, &option, &p, widget);
        p.end();
        return picture;
    }
    SeeThrough seeThroughOf(const QStyleOption &option, const QWidget *widget) const
    {
        const QImage onBlack = panelOver(option, widget, Qt::black),
                     onWhite = panelOver(option, widget, Qt::white);
        SeeThrough panel;
        for (int y = 0; y < onBlack.height(); ++y) {
            const auto *b = reinterpret_cast<const QRgb *>(onBlack.constScanLine(y));
            const auto *w = reinterpret_cast<const QRgb *>(onWhite.constScanLine(y));
            for (int x = 0; x < onBlack.width(); ++x)
                if (b[x] != w[x])
                    panel.pixels.emplace_back(x, y);
        }
        panel.shown.resize(panel.pixels.size());
        return panel;
    }
    mutable std::map<PanelKey, SeeThrough> m_seeThrough;
    mutable std::set<PanelKey> m_paintedOnce;

    // The panel's pixels in `area`, or none when something beneath the box shows there.
    const QImage *panelInside(const QStyleOption &option, const QWidget *widget, const QRect &area) const
    {
        const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(&option);
        const int lineWidth = frame ? frame->lineWidth : -1, features = frame ? int(frame->features) : -1;
        using Key = std::tuple<int, int, int, int, int, int, int, int, qint64>;
        const Key key{option.rect.width(),
                      option.rect.height(),
                      area.x() - option.rect.x(),
                      area.y() - option.rect.y(),
                      area.width(),
                      area.height(),
                      int(option.state),
                      lineWidth * 1024 + features,
                      option.palette.cacheKey()};
        if (auto it = m_pictures.find(key); it != m_pictures.end())
            return it->second.isNull() ? nullptr : &it->second;
        // A few sizes and states of three boxes; a palette changing without end must not grow it.
        if (m_pictures.size() >= 64)
            m_pictures.clear();
        auto over = [&](QColor beneath) {
            return panelOver(option, widget, beneath).copy(area.translated(-option.rect.topLeft()));
        };
        QImage onBlack = over(Qt::black), onWhite = over(Qt::white);
        if (onBlack != onWhite)
            onWhite = QImage();
        return &m_pictures.emplace(key, std::move(onWhite)).first->second;
    }
    mutable std::map<std::tuple<int, int, int, int, int, int, int, int, qint64>, QImage> m_pictures;
};

TextWidget::TextWidget(QWidget *parent) : QLineEdit(parent)
{
    // One style for every box, kept as long as the program runs; the boxes never own it.
    static TextPanelStyle *panelStyle = new TextPanelStyle;
    setStyle(panelStyle);
}

class QtTextField : public QtControl<NativeTextField, TextWidget> {
public:
    explicit QtTextField(QWidget *parent) : QtControl(new TextWidget(parent))
    {
        // A box holds at most what a person could type or mean, as the speed box does: a longer
        // paste (a stray copy of a whole document) is cut at once instead of freezing the window
        // while the box lays out and records millions of characters.
        m_w->setMaxLength(longestText);
    }
    std::string text() const override { return m_w->text().toStdString(); }
    void setText(std::string_view utf8) override { m_w->replaceText(toQString(utf8)); }
    void setAlignment(Align align) override { m_w->setAlignment(toQt(align) | Qt::AlignVCenter); }
    void setList(const std::vector<std::string> &) override {}
    void setFieldAccessibleName(std::string_view) override {}
    void setColors(Color back, Color text) override
    {
        QPalette palette = m_w->palette();
        palette.setColor(QPalette::Base, toQColor(back));
        palette.setColor(QPalette::Text, toQColor(text));
        m_w->setPalette(palette);
    }
};

// The layer's own combo box, so that its accessible interface stands in for Qt's on these
// alone.
class ComboWidget : public QComboBox {
public:
    using QComboBox::QComboBox;
};

class QtCombo : public QtControl<NativeTextField, ComboWidget> {
public:
    explicit QtCombo(QWidget *parent) : QtControl(new ComboWidget(parent))
    {
        static const bool accessible = (QAccessible::installFactory(&accessibleFor), true);
        (void)accessible;
        makeEditable();
        // The field holds exactly what the teacher types: Qt's completion would turn a typed
        // "2" into the list's "20", and the runs read the field.
        m_w->setCompleter(nullptr);
        m_w->setInsertPolicy(QComboBox::NoInsert);
        m_w->setMaxVisibleItems(5);
        m_w->lineEdit()->setMaxLength(longestText);
        // On a window drawn through a view (smaller than its design, or full screen) the list
        // opens as a window of its own, so that it is never cut off at the window's edge.
        QWidget *list = m_w->view()->window();
        list->setWindowFlags(list->windowFlags() | Qt::BypassGraphicsProxyWidget);
    }
    std::string text() const override { return m_w->currentText().toStdString(); }
    void setText(std::string_view utf8) override { m_w->setEditText(toQString(utf8)); }
    void setAlignment(Align) override {}
    void setList(const std::vector<std::string> &entries) override
    {
        const QString text = m_w->currentText();
        m_w->clear();
        for (const std::string &entry : entries)
            m_w->addItem(toQString(entry));
        m_w->setEditText(text);
    }
    void setFieldAccessibleName(std::string_view utf8) override
    {
        if (QLineEdit *field = m_w ? m_w->lineEdit() : nullptr)
            field->setAccessibleName(toQString(utf8));
    }
    void setColors(Color back, Color text) override
    {
        QPalette palette = m_w->palette();
        palette.setColor(QPalette::Base, toQColor(back));
        palette.setColor(QPalette::Text, toQColor(text));
        m_w->setPalette(palette);
    }

private:
    // What QComboBox::setEditable does, with a field of the box's own. Qt gives a field that
    // comes without a completer one tied to the list's entries, whose links to them cost more
    // than the rest of the box's start, only for it to be dropped at once (the box completes
    // nothing). This field comes with an empty one, which it keeps unused.
    void makeEditable()
    {
        // The list first, as the box makes it before it takes a field: on a window drawn
        // through a view it must be a window of its own from the start.
        QAbstractItemView *list = m_w->view();
        QStyleOptionComboBox option;
        option.initFrom(m_w);
        if (m_w->style()->styleHint(QStyle::SH_ComboBox_Popup, &option, m_w))
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        auto *field = new QLineEdit(m_w);
        field->setCompleter(new QCompleter(field));
        m_w->setLineEdit(field);
        // The list's rows and margins follow the box's look, which its field has just changed.
        QEvent styleChange(QEvent::StyleChange);
        QCoreApplication::sendEvent(m_w, &styleChange);
    }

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
        auto *combo = dynamic_cast<ComboWidget *>(object);
        return combo ? new Accessible(combo) : nullptr;
    }
};

} // namespace

std::unique_ptr<NativeButton> createButton(QWidget *parent)
{
    return std::make_unique<QtButton>(parent);
}

std::unique_ptr<NativeToggle> createToggle(QWidget *parent, NativeToggle::Kind kind)
{
    if (kind == NativeToggle::Kind::CheckBox) {
        auto box = std::make_unique<QtToggle<CheckWidget>>(new CheckWidget(parent));
        box->widget()->setStyle(markStyle());
        box->widget()->setFocusPolicy(Qt::StrongFocus);
        return box;
    }
    auto *button = new RadioWidget(parent);
    button->setStyle(markStyle());
    // Qt's group keeps the arrow keys and the Tab stop moving within the buttons of one
    // container as the user expects; the layer decides which buttons form it. Qt's own
    // grouping by parent would also take in the buttons of every container nested inside.
    auto *group = parent->findChild<QButtonGroup *>(QString(), Qt::FindDirectChildrenOnly);
    if (!group)
        group = new QButtonGroup(parent);
    group->addButton(button);
    return std::make_unique<QtToggle<RadioWidget>>(button);
}

std::unique_ptr<NativeTextField> createTextField(QWidget *parent, bool withList)
{
    if (withList)
        return std::make_unique<QtCombo>(parent);
    return std::make_unique<QtTextField>(parent);
}

} // namespace widgets::qt
