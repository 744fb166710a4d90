// The widgets behind the containers: the window, the frames and the picture box.

#include "widgets/qt/controls.h"
#include "widgets/qt/scaledview.h"
#include "widgets/qt/texts.h"
#include "widgets/qt/windowgone.h"

#include <QApplication>
#include <QBuffer>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QIcon>
#include <QImage>
#include <QImageReader>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <optional>
#include <cmath>

namespace widgets::qt {

namespace {

// A surface's NativeSurface part on its SurfaceWidget.
template <class Interface>
class QtSurfaceOf : public Interface {
public:
    using Interface::Interface;
    void setBackColor(Color colour) override
    {
        if (surface())
            surface()->setBackColor(toQColor(colour));
    }
    void repaint(const Rect &r) override
    {
        if (surface() && !r.isEmpty())
            surface()->repaintPart(toQRect(r));
    }
    void requestFlush() override
    {
        if (surface())
            surface()->requestFlush();
    }
    bool shown() const override { return surface() && surface()->isVisible(); }
    virtual SurfaceWidget *surface() const = 0;
};

// The top-level window.
class WindowWidget : public SurfaceWidget {
public:
    explicit WindowWidget(NativeWindow &owner)
        : SurfaceWidget(owner, nullptr), m_owner(owner), m_gone(*this, [this] {
              // Destroyed by another program: as on a close request, nothing may go on
              // without the window, and a process with no window would live on unseen.
              if (m_owner.closed)
                  m_owner.closed();
          })
    {
        m_later.setSingleShot(true);
        m_later.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_later, &QTimer::timeout, this, [this] {
            QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
        });
    }

    bool immediate = false;
    // A stroke was drawn: the teacher's pen should not wait for a whole frame. While a frame
    // is owed, Qt counts its update request as sent and asks for no other: one is asked for here.
    void wantPrompt()
    {
        m_prompt = true;
        if (m_later.isActive()) {
            m_later.stop();
            QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
        }
    }

protected:
    bool event(QEvent *event) override
    {
        // Repaint no more often than a screen can show: a run at 1 ms a step changes the
        // picture a thousand times a second, and painting each of those would cost more than
        // the step itself. What changed meanwhile is gathered and painted in the next frame.
        // A stroke goes out at once, so the pen stays under the pointer: its paint waits only
        // for the moves already queued (the update request is posted behind them), and so a
        // fast drag still gathers its segments into few paints.
        if (event->type() == QEvent::UpdateRequest && !immediate && !m_prompt) {
            if (m_sincePaint.isValid() && m_sincePaint.elapsed() < frameMs) {
                const int left = int(frameMs - m_sincePaint.elapsed());
                if (!m_later.isActive() || m_later.remainingTime() > left)
                    m_later.start(left);
                return true;
            }
        }
        if (event->type() == QEvent::UpdateRequest) {
            m_sincePaint.start();
            m_prompt = false;
            m_later.stop();
            // The light controls that changed name their pixels now, into this paint.
            flushSurfaces();
        }
        return SurfaceWidget::event(event);
    }

    void closeEvent(QCloseEvent *event) override
    {
        event->accept();
        if (m_owner.closed)
            m_owner.closed();
    }

private:
    static constexpr qint64 frameMs = 16;
    NativeWindow &m_owner;
    bool m_prompt = false;
    WindowGoneWatch m_gone;
    QElapsedTimer m_sincePaint;
    QTimer m_later;
};

// F11 and Escape on the window, whichever of its controls has the focus: the window's own keys,
// taken before any control sees them.
class WindowKeys : public QObject {
public:
    // `handle` gets every unmodified key press with the window it is meant for, and says
    // whether it used it.
    explicit WindowKeys(std::function<bool(const QWidget *window, int key)> handle) : m_handle(std::move(handle))
    {
        qApp->installEventFilter(this);
    }
    ~WindowKeys() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        noteListClosing(event);
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            return false;
        if (m_listEscape && key->key() == Qt::Key_Escape)
            return false;
        return m_handle(static_cast<QWidget *>(watched)->window(), key->key());
    }

private:
    // An open list (the combo box's) closes on Escape as the key is announced, before the press
    // itself comes. When that press then reaches the window (as a key does that comes before
    // the list holds the keyboard), on its way to the window's controls, it is still the list's.
    void noteListClosing(const QEvent *event)
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress && type != QEvent::KeyRelease)
            return;
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (type == QEvent::KeyRelease || key->key() != Qt::Key_Escape)
            m_listEscape.reset();
        else if (type == QEvent::ShortcutOverride && QApplication::activePopupWidget())
            m_listEscape = key->timestamp();
        else if (type == QEvent::ShortcutOverride && m_listEscape && *m_listEscape != key->timestamp())
            m_listEscape.reset(); // another press of Escape, its release never seen
    }

    std::function<bool(const QWidget *, int)> m_handle;
    // The time of the Escape press that closed a list, until its release.
    std::optional<quint64> m_listEscape;
};

// Sees every key press in the application and hands those meant for one window to its
// keyPressed first. Qt delivers a key to the focus widget and then, while it is ignored, to
// each parent in turn: only the first delivery counts, so a key is offered once.
class KeyHook : public QObject {
public:
    KeyHook(NativeWindow &owner, QWidget &window) : m_owner(owner), m_window(window)
    {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !m_owner.keyPressed || !watched->isWidgetType())
            return false;
        QWidget *focus = m_window.focusWidget() ? m_window.focusWidget() : &m_window;
        if (watched != focus || focus->window() != &m_window)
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
        return m_owner.keyPressed(press);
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
    NativeWindow &m_owner;
    QWidget &m_window;
};

class QtWindow : public QtSurfaceOf<NativeWindow>, public WidgetHolder {
public:
    // A window smaller than its design (`shrink` below 1) is shown through a view from the
    // moment it is shown; one at Qt's own factor only while it is full screen.
    explicit QtWindow(double shrink)
        : m_window(std::make_unique<WindowWidget>(*this)), m_keyHook(*this, *m_window), m_shrink(shrink)
    {}
    ~QtWindow() override
    {
        if (m_view)
            m_view->closed = nullptr;
        m_view.reset();
    }
    QWidget *widget() const override { return m_window.get(); }
    SurfaceWidget *surface() const override { return m_window.get(); }

    void setCaption(std::string_view utf8) override
    {
        m_caption = toQString(utf8);
        // The shown window has the caption; the widgets inside a view need none.
        if (m_view)
            m_view->setWindowTitle(m_caption);
        else
            m_window->setWindowTitle(m_caption);
    }
    void setClientSize(Size size) override
    {
        m_window->resize(size.width, size.height);
        if (m_view)
            m_view->fitContent();
    }
    void setBackColor(Color colour) override
    {
        m_window->setBackColor(toQColor(colour));
        if (m_view)
            m_view->setBackground(toQColor(colour));
    }
    void setFont(const Font &font) override { m_window->setFont(toQFont(font)); }
    void setIcon(std::span<const IconImage> images) override
    {
        QIcon icon;
        for (const IconImage &i : images) {
            // Pixels as they are cost nothing to read; a PNG file is decoded at every start.
            if (i.pixels.size() == std::size_t(i.size) * std::size_t(i.size)) {
                const QImage pixels(reinterpret_cast<const uchar *>(i.pixels.data()), i.size, i.size, i.size * 4,
                                    QImage::Format_ARGB32_Premultiplied);
                icon.addPixmap(QPixmap::fromImage(pixels));
                continue;
            }
            // Read as PNG, Qt's own format, with no guessing: a guess asks every image plugin
            // installed whether it reads the data, and loads them all, at every start.
            const auto png = i.png;
            QByteArray data =
                QByteArray::fromRawData(reinterpret_cast<const char *>(png.data()), qsizetype(png.size()));
            QBuffer buffer(&data);
            QImageReader reader(&buffer, "png");
            reader.setAutoDetectImageFormat(false);
            QImage image;
            if (reader.read(&image))
                icon.addPixmap(QPixmap::fromImage(image));
        }
        m_window->setWindowIcon(icon);
        if (m_view)
            m_view->setWindowIcon(icon);
    }
    void show() override
    {
        // The view comes when the controls are all there: those made before it keep their
        // own ways (the speed box's list opens as a window of its own).
        if (m_shrink < 1 && !m_view)
            makeView(m_shrink);
        m_window->show();
        if (m_view)
            m_view->show();
    }
    void repaintNow() override
    {
        m_window->immediate = true;
        QEvent request(QEvent::UpdateRequest);
        QCoreApplication::sendEvent(m_window.get(), &request);
        m_window->immediate = false;
        // Through a view, the view's window is the one on the screen.
        if (m_view)
            m_view->viewport()->repaint();
    }

    // F11 puts the window on the whole screen, with the design centred at the largest scale that
    // fits, and back; Escape leaves full screen.
    void toggleFullScreen()
    {
        const bool full = !(m_view && m_view->fullScreen());
        QPointer<QWidget> focus = QApplication::focusWidget();
        if (full) {
            if (!m_view)
                makeView(m_window->devicePixelRatioF());
            m_view->show();
            m_view->setFullScreen(true);
            m_view->activateWindow();
        } else if (m_shrink < 1) {
            m_view->setFullScreen(false);
        } else {
            // Back to the plain window at Qt's own factor, where it stood.
            const QPoint at = m_view->pos();
            m_view->release();
            m_window->setWindowTitle(m_caption);
            m_window->move(at);
            // Out of the view the widget still counts as shown; only hiding it first makes
            // show() put it on the screen again.
            m_window->hide();
            m_window->show();
            m_window->activateWindow();
            // The view goes once this key press is over (it may be the one receiving it), and
            // closing it is no closing of the window.
            m_view->closed = nullptr;
            m_view.release()->deleteLater();
        }
        if (focus)
            focus->setFocus(Qt::OtherFocusReason);
    }

private:
    void makeView(double scale)
    {
        m_window->setWindowTitle(QString());
        m_view = std::make_unique<ScaledView>(m_window.get(), scale, m_window->backColor());
        m_view->setWindowTitle(m_caption);
        m_view->setWindowIcon(m_window->windowIcon());
        m_view->closed = [this] {
            if (closed)
                closed();
        };
    }
    bool key(const QWidget *window, int key)
    {
        if (window != m_window.get() && window != m_view.get())
            return false;
        if (key == Qt::Key_F11 || (key == Qt::Key_Escape && m_view && m_view->fullScreen())) {
            toggleFullScreen();
            return true;
        }
        return false;
    }

    std::unique_ptr<WindowWidget> m_window;
    KeyHook m_keyHook;
    double m_shrink;
    QString m_caption;
    std::unique_ptr<ScaledView> m_view; // while the window is smaller than its design or full screen
    WindowKeys m_keys{[this](const QWidget *window, int k) { return key(window, k); }};
};

// A frame's etched box with its caption, around the buttons it holds.
class FrameWidget : public SurfaceWidget {
public:
    using SurfaceWidget::SurfaceWidget;
    QString caption;
    QColor text{Qt::black};

protected:
    void paintEvent(QPaintEvent *event) override
    {
        SurfaceWidget::paintEvent(event);
        QPainter p(this);
        const QFontMetrics metrics(font());
        const int mid = metrics.height() / 2;
        const QRect r = rect();
        // Etched edge: a dark line with a light one just inside it.
        p.setPen(QColor(0x80, 0x80, 0x80));
        p.drawRect(r.adjusted(0, mid, -2, -2));
        p.setPen(Qt::white);
        p.drawRect(r.adjusted(1, mid + 1, -1, -1));
        if (!caption.isEmpty()) {
            // Sized and drawn from the caption's one layout.
            const CaptionLayout &layout = captionLayout(font(), caption);
            const QRect textRect(8, 0, layout.size().width, metrics.height());
            p.fillRect(textRect, backColor());
            p.setPen(text);
            layout.draw(p, textRect, Qt::AlignLeft | Qt::AlignTop);
        }
    }
};

class QtFrame : public QtSurfaceOf<QtControl<NativeFrame, FrameWidget>> {
public:
    explicit QtFrame(QWidget *parent) : QtSurfaceOf(new FrameWidget(*this, parent)) {}
    SurfaceWidget *surface() const override { return m_w.data(); }
    void setCaption(std::string_view utf8) override
    {
        m_w->caption = toQString(utf8);
        m_w->update();
    }
    // The back colour comes through setBackColor; the text colour is the caption's.
    void setColors(Color, Color text) override { m_w->text = toQColor(text); }
};

// The sunken border around the picture box's client area.
class BorderWidget : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *e) override
    {
        // Each side is a one-pixel band, filled only where the repaint reaches it: a guide
        // meeting the border repaints a few of its pixels at every step of a run.
        QPainter p(this);
        const int w = width(), h = height();
        const QRect dirty = e->rect();
        const struct {
            QRect band;
            QColor colour;
        } sides[] = {
            {{0, 0, w, 1}, QColor(0x80, 0x80, 0x80)}, // outer shadow, top and left
            {{0, 0, 1, h}, QColor(0x80, 0x80, 0x80)},
            {{1, 1, w - 2, 1}, QColor(0x40, 0x40, 0x40)}, // inner shadow
            {{1, 1, 1, h - 2}, QColor(0x40, 0x40, 0x40)},
            {{0, h - 1, w, 1}, QColor(0xFF, 0xFF, 0xFF)}, // outer light, bottom and right
            {{w - 1, 0, 1, h}, QColor(0xFF, 0xFF, 0xFF)},
            {{1, h - 2, w - 2, 1}, QColor(0xD4, 0xD0, 0xC8)}, // inner light
            {{w - 2, 1, 1, h - 2}, QColor(0xD4, 0xD0, 0xC8)},
        };
        for (const auto &side : sides) {
            const QRect part = side.band & dirty;
            if (!part.isEmpty())
                p.fillRect(part, side.colour);
        }
    }
};

// The picture box's client area. The focus shows as a dotted rectangle just inside the
// border, as on the buttons; only when it came by the keyboard, so that drawing with the
// mouse, which also gives the box the focus, leaves the graph as it was.
class PictureClient : public SurfaceWidget {
public:
    using SurfaceWidget::SurfaceWidget;

protected:
    void focusInEvent(QFocusEvent *e) override
    {
        if (e->reason() == Qt::TabFocusReason || e->reason() == Qt::BacktabFocusReason)
            m_focusShown = true;
        else if (e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason)
            m_focusShown = false;
        repaintFocus();
    }
    void focusOutEvent(QFocusEvent *) override { repaintFocus(); }
    void paintEvent(QPaintEvent *e) override
    {
        SurfaceWidget::paintEvent(e);
        if (!hasFocus() || !m_focusShown)
            return;
        QPainter p(this);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.setBrush(Qt::NoBrush);
        p.drawRect(focusRect());
    }

private:
    QRect focusRect() const { return rect().adjusted(1, 1, -2, -2); }
    // Only the rectangle's four sides change.
    void repaintFocus()
    {
        const QRect r = focusRect();
        QRegion sides(r.adjusted(0, 0, 1, 1));
        sides -= QRegion(r.adjusted(1, 1, 0, 0));
        update(sides);
    }
    bool m_focusShown = false;
};

class QtPicture : public QtSurfaceOf<QtControl<NativePicture, BorderWidget>> {
public:
    explicit QtPicture(QWidget *parent)
        : QtSurfaceOf(new BorderWidget(parent)), m_client(new PictureClient(*this, m_w.data()))
    {
        m_client->setMouseTracking(true);
        m_client->setFocusPolicy(Qt::StrongFocus);
        m_client->setTakesMouse(true);
        m_client->setDrawing(&m_drawing);
        m_client->show();
    }
    SurfaceWidget *surface() const override { return m_client.data(); }

    void place(const Rect &r) override
    {
        QtControl::place(r);
        const QSize client(std::max(0, r.width - 2 * border), std::max(0, r.height - 2 * border));
        m_client->setGeometry(border, border, client.width(), client.height());
        if (!m_drawing.isNull() && m_drawing.size() != deviceSize(client)) {
            QImage resized = blankDrawing(client);
            QPainter p(&resized);
            p.drawImage(0, 0, m_drawing);
            p.end();
            m_drawing = std::move(resized);
        }
    }
    // Focus and the Tab key belong to the client area; the border takes neither.
    void setFocus() override { m_client->setFocus(Qt::OtherFocusReason); }
    void setTabStop(bool stop) override { m_client->setFocusPolicy(stop ? Qt::StrongFocus : Qt::ClickFocus); }
    void clear() override
    {
        m_drawing = QImage();
        m_client->update();
    }
    void drawSegment(Point a, Point b, int width, Color colour) override
    {
        QPainter p(&canvas());
        QPen pen(toQColor(colour));
        pen.setWidth(width);
        pen.setCapStyle(Qt::RoundCap);
        pen.setJoinStyle(Qt::RoundJoin);
        p.setPen(pen);
        // A segment that does not move still marks its point, as the round end of a stroke.
        if (a == b)
            p.drawPoint(toQPoint(a));
        else
            p.drawLine(toQPoint(a), toQPoint(b));
        if (auto *window = dynamic_cast<WindowWidget *>(m_client->window()))
            window->wantPrompt();
    }
    const QImage &drawing() { return canvas(); }

private:
    QImage &canvas()
    {
        // The drawing surface comes into being with the first stroke: until then there is
        // only the back colour, and the lesson need not carry a blank picture from the start.
        if (m_drawing.isNull())
            m_drawing = blankDrawing(m_client->size());
        return m_drawing;
    }
    // The drawing holds every pixel the screen shows of the client area, so a stroke on a
    // window scaled for the room is as sharp as the lines beside it; strokes are still drawn
    // in design pixels, the image's pixel ratio maps them.
    QSize deviceSize(QSize client) const
    {
        const qreal ratio = m_client->devicePixelRatioF();
        return QSize(int(std::ceil(client.width() * ratio)), int(std::ceil(client.height() * ratio)));
    }
    QImage blankDrawing(QSize client) const
    {
        QImage image(deviceSize(client), QImage::Format_RGB32);
        image.setDevicePixelRatio(m_client->devicePixelRatioF());
        image.fill(m_client->backColor());
        return image;
    }
    QPointer<SurfaceWidget> m_client;
    QImage m_drawing; // null until the first stroke
};

} // namespace

std::unique_ptr<NativeFrame> createFrame(QWidget *parent)
{
    return std::make_unique<QtFrame>(parent);
}

std::unique_ptr<NativePicture> createPicture(QWidget *parent)
{
    return std::make_unique<QtPicture>(parent);
}

std::unique_ptr<NativeWindow> createWindow(double shrink)
{
    return std::make_unique<QtWindow>(shrink);
}

QWidget *surfaceWidget(NativeSurface &surface)
{
    if (auto *window = dynamic_cast<QtWindow *>(&surface))
        return window->surface();
    if (auto *frame = dynamic_cast<QtFrame *>(&surface))
        return frame->surface();
    if (auto *picture = dynamic_cast<QtPicture *>(&surface))
        return picture->surface();
    return nullptr;
}

const QImage *drawingOf(NativePicture &picture)
{
    if (auto *p = dynamic_cast<QtPicture *>(&picture))
        return &p->drawing();
    return nullptr;
}

} // namespace widgets::qt
