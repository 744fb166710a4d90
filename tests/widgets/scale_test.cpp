// A window scaled for the room, on the offscreen platform at 1.5 screen pixels per design
// pixel: the mouse as the window system reports it (screen pixels) reaches the handlers in
// design pixels, and lines, shapes and the drawing are painted at the screen's resolution.

#include "tests/widgets/formfixture.h"
#include "widgets/line.h"
#include "widgets/picturebox.h"
#include "widgets/shape.h"

#include <QMouseEvent>
#include <QTest>

#include <vector>

using widgetstest::FormFixture;

namespace {

constexpr double scale = 1.5;

struct Heard {
    float x, y;
};

// A picture box whose client area starts at window (102, 52), 200 x 150.
struct Pad {
    static constexpr int originX = 100 + widgets::PictureBox::border,
                         originY = 50 + widgets::PictureBox::border;
    FormFixture fx{400, 300};
    widgets::PictureBox box{fx.form};
    widgets::Line line{box};
    std::vector<Heard> downs, moves;

    Pad()
    {
        box.setGeometry(100, 50, 204, 154);
        box.setBackColor(widgets::Color::rgb(0xFFFFFF));
        line.setColor(widgets::Color::rgb(0x0000FF));
        line.setBorderWidth(4);
        line.setEnds(150, 10, 150, 140);
        box.onMouseDown = [this](std::int16_t, std::int16_t, float x, float y) { downs.push_back({x, y}); };
        box.onMouseMove = [this](std::int16_t, std::int16_t, float x, float y) { moves.push_back({x, y}); };
    }
    // A mouse event at a screen pixel of the client area, as Qt hands it to the widget there:
    // in design pixels with the fraction a screen pixel makes (one is two thirds of one).
    void send(QEvent::Type type, QPointF screen, Qt::MouseButtons held, Qt::MouseButton button)
    {
        QWidget *client = widgets::qt::surfaceOf(box);
        const QPointF local = screen / scale;
        QMouseEvent event(type, local, local, client->mapToGlobal(local), button, held, Qt::NoModifier);
        QApplication::sendEvent(client, &event);
    }
};

} // namespace

class ScaleTest : public QObject {
    Q_OBJECT
private slots:
    void windowIsDrawnAtTheScale()
    {
        Pad pad;
        QVERIFY(pad.fx.show());
        QCOMPARE(pad.fx.handle()->devicePixelRatio(), scale);
        const QImage image = pad.fx.render();
        QCOMPARE(image.size(), QSize(600, 450));
    }

    // Each screen pixel belongs to the design pixel it lies in: with 1.5 screen pixels a design
    // pixel, design pixels take two and one screen pixels in turn, and a drag beyond the
    // client area's top-left corner reports negative design pixels.
    void screenPixelsMapToDesignPixels_data()
    {
        QTest::addColumn<int>("screenX");
        QTest::addColumn<int>("screenY");
        QTest::addColumn<float>("designX");
        QTest::addColumn<float>("designY");
        const float designOf[] = {0, 0, 1, 2, 2, 3};
        for (int n = 0; n < 6; ++n)
            QTest::addRow("screen pixel %d of the corner", n) << n << n << designOf[n] << designOf[n];
        QTest::newRow("screen (31, 20)") << 31 << 20 << 20.0f << 13.0f;
        QTest::newRow("screen (299, 224): the last pixel") << 299 << 224 << 199.0f << 149.0f;
    }
    void screenPixelsMapToDesignPixels()
    {
        QFETCH(int, screenX);
        QFETCH(int, screenY);
        QFETCH(float, designX);
        QFETCH(float, designY);
        Pad pad;
        QVERIFY(pad.fx.show());
        const QPointF at(screenX, screenY);
        pad.send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton);
        pad.send(QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        QCOMPARE(pad.downs.size(), std::size_t(1));
        QCOMPARE(pad.downs[0].x, designX);
        QCOMPARE(pad.downs[0].y, designY);
        pad.send(QEvent::MouseButtonRelease, at, Qt::NoButton, Qt::LeftButton);
    }

    void dragBeyondTheCornerReportsNegativePixels()
    {
        Pad pad;
        QVERIFY(pad.fx.show());
        const QPointF corner(0, 0);
        pad.send(QEvent::MouseMove, corner, Qt::NoButton, Qt::NoButton);
        pad.send(QEvent::MouseButtonPress, corner, Qt::LeftButton, Qt::LeftButton);
        pad.moves.clear();
        // One screen pixel up and left is two thirds of a design pixel outside: design pixel -1.
        pad.send(QEvent::MouseMove, corner - QPointF(1, 1), Qt::LeftButton, Qt::NoButton);
        pad.send(QEvent::MouseMove, corner - QPointF(2, 3), Qt::LeftButton, Qt::NoButton);
        QCOMPARE(pad.moves.size(), std::size_t(2));
        QCOMPARE(pad.moves[0].x, -1.0f);
        QCOMPARE(pad.moves[0].y, -1.0f);
        QCOMPARE(pad.moves[1].x, -2.0f);
        QCOMPARE(pad.moves[1].y, -2.0f);
        pad.send(QEvent::MouseButtonRelease, corner - QPointF(2, 3), Qt::NoButton, Qt::LeftButton);
    }

    // The drawing holds the screen's pixels: a segment 2 design pixels wide is 3 screen pixels
    // wide in it and on the screen, in the pen's colour only, beneath the line above it.
    void drawingIsKeptAtTheScreensResolution()
    {
        Pad pad;
        QVERIFY(pad.fx.show());
        pad.box.setDrawWidth(2);
        pad.box.drawSegment(20, 40, 180, 40, widgets::Color::rgb(0xFF0000));
        const QImage &drawing = widgets::qt::drawingOf(pad.box);
        QCOMPARE(drawing.devicePixelRatio(), scale);
        QCOMPARE(drawing.size(), QSize(300, 225));
        const QImage screen = pad.fx.render();
        for (const QImage *image : {&drawing, &screen}) {
            const int x0 = image == &screen ? int(Pad::originX * scale) : 0;
            const int y0 = image == &screen ? int(Pad::originY * scale) : 0;
            int red = 0, other = 0;
            for (int y = 40; y < 80; ++y) {
                const QRgb c = image->pixel(x0 + 100, y0 + y) & 0xFFFFFF;
                c == 0xFF0000 ? ++red : c == 0xFFFFFF ? 0 : ++other;
            }
            QCOMPARE(red, 3);
            QCOMPARE(other, 0);
        }
        // The line at design x 150, 4 wide, covers the stroke: 6 screen pixels of blue.
        int blue = 0;
        for (int x = 210; x < 240; ++x)
            blue += (screen.pixel(int(Pad::originX * scale) + x, int((Pad::originY + 40) * scale)) & 0xFFFFFF) == 0x0000FF;
        QCOMPARE(blue, 6);
    }
};

int main(int argc, char *argv[])
{
    widgets::qt::Application app(argc, argv, std::nullopt, scale);
    ScaleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "scale_test.moc"
