// The window as the class first sees it: the picture right after start-up, probed at the
// design coordinates.

#include "tests/support/lessonfixture.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QTest>

#include <algorithm>
#include <map>
#include <vector>

using lessontest::LessonWindow;

namespace {

// Colours without an alpha byte, to be compared with the results of at() and g(), never with raw
// pixel() values.
constexpr QRgb lawn = 0xC0FFC0, road = 0xE0E0E0, silver = 0xC0C0C0, white = 0xFFFFFF, red = 0xFF0000;
// Window position of gamen's client area. gamen (250, 668) is therefore window (700, 678).
constexpr int gamenX = 450, gamenY = 10;

QRgb at(const QImage &image, int x, int y)
{
    // Clears the alpha byte, so an opaque 0xFFE0E0E0 equals road.
    return image.pixel(x, y) & 0xFFFFFF;
}

bool dark(QRgb c)
{
    // All three channels must be below 128. Black and near-black text passes, while the silver
    // grid, red, and even 0x008000 with its green of exactly 128 do not, so ink searches ignore
    // lines and most coloured shapes.
    return qRed(c) < 0x80 && qGreen(c) < 0x80 && qBlue(c) < 0x80;
}

// Rows (or columns) of one colour through a point, counted outward from it.
int runAcross(const QImage &image, QPoint p, bool vertical, QRgb colour, int *first = nullptr)
{
    // A starting point of another colour gives 0 and leaves *first untouched, so callers
    // initialise it and check the length before they use it.
    if (at(image, p.x(), p.y()) != colour)
        return 0;
    const QPoint step = vertical ? QPoint(0, 1) : QPoint(1, 0);
    QPoint a = p, b = p;
    // The bounds check comes before the pixel read, so a run that touches the edge of the picture
    // ends there instead of reading outside it.
    while (image.rect().contains(a - step) && at(image, (a - step).x(), (a - step).y()) == colour)
        a -= step;
    while (image.rect().contains(b + step) && at(image, (b + step).x(), (b + step).y()) == colour)
        b += step;
    // Reports the smallest coordinate of the run, in window coordinates: the top row or the
    // leftmost column.
    if (first)
        *first = vertical ? a.y() : a.x();
    // Both ends belong to the run, hence the + 1: rows 383 to 386 make 4.
    return vertical ? b.y() - a.y() + 1 : b.x() - a.x() + 1;
}

// The colour found most often in a rectangle.
QRgb commonColour(const QImage &image, QRect r)
{
    // The rectangle needs at least one pixel, because the largest entry is dereferenced without a
    // check for an empty map. On a tie the numerically lowest colour wins, as the map is sorted by
    // colour.
    std::map<QRgb, int> counts;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[at(image, x, y)];
    return std::max_element(counts.begin(), counts.end(),
                            [](auto &a, auto &b) { return a.second < b.second; })
        ->first;
}

// Rounds the label's float geometry to whole pixels. The result is relative to the label's
// container: for a label in gamen it matches the coordinates g() takes, for one on the form those
// of at().
QRect rectOf(const widgets::Label &l, QPoint origin = {})
{
    return QRect(int(std::lround(l.Left())), int(std::lround(l.Top())), int(std::lround(l.Width())),
                 int(std::lround(l.Height())))
        .translated(origin);
}

} // namespace

// All tests share one window and one picture, both made in initTestCase() before the first test
// runs. The tests only read them; one that changed the window would disturb later tests that look
// at the controls, while the picture would still show the old state.
class StartupScreenTest : public QObject {
    Q_OBJECT

    LessonWindow *w = nullptr;
    QImage frame;

    // Whether a gamen pixel lies under one of gamen's labels (which hide what is behind them).
    bool underGamenLabel(int x, int y)
    {
        auto &f = w->f;
        // Lists the labels placed inside gamen. Label4(0) and Label4(3) are left out because they
        // lie on the form, where labelBackgrounds() finds them in window coordinates.
        std::vector<const widgets::Label *> labels = {&f.Label14, &f.Label15, &f.Label17, &f.Label3};
        for (std::int16_t i = 0; i < 3; ++i)
            labels.push_back(&f.Label13[i]);
        for (std::int16_t i = 0; i < 7; ++i)
            labels.push_back(&f.Label16[i]);
        for (std::int16_t i : {1, 2})
            labels.push_back(&f.Label4[i]);
        // The rectangle is widened by one pixel on each side, so a probe right beside a label
        // counts as covered too.
        for (const widgets::Label *l : labels)
            if (rectOf(*l).adjusted(-1, -1, 1, 1).contains(x, y))
                return true;
        return false;
    }
    // Reads a pixel by its gamen coordinates: g(250, 20) is window pixel (700, 30).
    QRgb g(int x, int y) const { return at(frame, x + gamenX, y + gamenY); }

private slots:
    void initTestCase()
    {
        w = new LessonWindow;
        frame = w->render();
        // The probes in this class are fixed coordinates, so a picture of any other size would
        // make them meaningless.
        QCOMPARE(frame.size(), QSize(1024, 687));
    }
    void cleanupTestCase() { delete w; }

    void windowBackgroundAndRoad()
    {
        // Points on all sides of the road and gamen, including the strip below gamen and the
        // window's last pixel (1023, 686).
        for (const QPoint p : {QPoint(5, 100), QPoint(255, 100), QPoint(100, 400), QPoint(1020, 300),
                               QPoint(600, 684), QPoint(260, 683), QPoint(1023, 686)})
            QVERIFY2(at(frame, p.x(), p.y()) == lawn,
                     qPrintable(QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y())));
        // The road band from x 264 to 440, y 8 to 679.
        for (const QPoint p : {QPoint(300, 200), QPoint(350, 500), QPoint(420, 100), QPoint(270, 650),
                               QPoint(264, 8), QPoint(440, 8), QPoint(264, 679), QPoint(440, 679)})
            QVERIFY2(at(frame, p.x(), p.y()) == road,
                     qPrintable(QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y())));
        // Each point lies one pixel outside the band's edge, next to a column or row that belongs
        // to it: 263 beside 264, 441 beside 440, 7 beside 8, 680 beside 679.
        for (const QPoint p : {QPoint(263, 200), QPoint(441, 200), QPoint(300, 7), QPoint(300, 680)})
            QVERIFY2(at(frame, p.x(), p.y()) != road,
                     qPrintable(QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y())));
    }

    // The two lane lines are dashed: black dashes with the road showing between them.
    void dashedLaneLines_data()
    {
        QTest::addColumn<int>("x");
        QTest::newRow("Line2(1)") << 320;
        QTest::newRow("Line2(0)") << 384;
    }
    void dashedLaneLines()
    {
        QFETCH(int, x);
        int black = 0, gaps = 0;
        // Covers 270 rows, all above the start line, whose red would otherwise count as neither
        // dash nor gap.
        for (int y = 70; y < 340; ++y) {
            const QRgb c = at(frame, x, y);
            black += c == 0x000000 ? 1 : 0;
            gaps += c == road ? 1 : 0;
        }
        QVERIFY2(black > 60, qPrintable(QString::number(black)));
        QVERIFY2(gaps > 30, qPrintable(QString::number(gaps)));
        // Every row must be pure black or pure road colour. A smoothed or tinted line would leave
        // some rows out and the sum would fall short of 270.
        QCOMPARE(black + gaps, 340 - 70);
        // Dashes run the whole road, down to the plaza.
        int blackLow = 0;
        // The same column below the start line, 180 rows, where only the presence of dashes is
        // asked for.
        for (int y = 440; y < 620; ++y)
            blackLow += at(frame, x, y) == 0x000000 ? 1 : 0;
        QVERIFY(blackLow > 40);
        // One pixel wide.
        QCOMPARE(at(frame, x - 1, 100), road);
        QCOMPARE(at(frame, x + 1, 100), road);
    }

    // The school's start line: red, 5 px wide, centred on y 384.
    void startLine()
    {
        // The columns avoid whatever else crosses these rows: the lane lines at 320 and 384, and
        // the markers, which reach about 16 px either side of 295, 353 and 415.
        for (int x : {266, 270, 325, 330, 375, 380, 436}) {
            for (int y = 382; y <= 386; ++y)
                QVERIFY2(at(frame, x, y) == red, qPrintable(QStringLiteral("(%1,%2)").arg(x).arg(y)));
            // The rows directly above and below must not be red, which pins the thickness to
            // exactly 382 to 386.
            QVERIFY(at(frame, x, 381) != red);
            QVERIFY(at(frame, x, 387) != red);
        }
    }

    // The markers stand on the start line, centred in their lanes, filled and outlined in their
    // walker's colours.
    void markers_data()
    {
        QTest::addColumn<QPoint>("centre");
        QTest::addColumn<QRgb>("fill");
        QTest::addColumn<QRgb>("outline");
        QTest::newRow("walker A") << QPoint(295, 384) << QRgb(0xFF80FF) << QRgb(0x800080);
        QTest::newRow("walker B") << QPoint(353, 384) << QRgb(0xFFC080) << QRgb(0x804000);
        QTest::newRow("walker C") << QPoint(415, 384) << QRgb(0x00FF00) << QRgb(0x008000);
    }
    void markers()
    {
        QFETCH(QPoint, centre);
        QFETCH(QRgb, fill);
        QFETCH(QRgb, outline);
        // The red start line runs through y 384, so finding the fill colour here also shows that
        // the marker is painted over the line.
        QCOMPARE(at(frame, centre.x(), centre.y()), fill);
        // Up and down the middle column: fill, then one outline pixel at the circle's edge
        // (diameter 33, from Top 368), then the road.
        int top = centre.y(), bottom = centre.y();
        // Both loops stop at the last fill pixel, so top - 1 and bottom + 1 are the outline. For a
        // circle from 368 to 400, top ends at 369 and bottom at 399.
        while (at(frame, centre.x(), top - 1) == fill)
            --top;
        while (at(frame, centre.x(), bottom + 1) == fill)
            ++bottom;
        QCOMPARE(at(frame, centre.x(), top - 1), outline);
        QCOMPARE(at(frame, centre.x(), bottom + 1), outline);
        // Road colour two pixels beyond the fill proves that the outline is a single pixel thick.
        QCOMPARE(at(frame, centre.x(), top - 2), road);
        QCOMPARE(at(frame, centre.x(), bottom + 2), road);
        // One pixel of tolerance for how the circle's edge is rasterised; 368 to 400 inclusive is
        // the diameter of 33.
        QVERIFY2(std::abs((top - 1) - 368) <= 1, qPrintable(QString::number(top - 1)));
        QVERIFY2(std::abs((bottom + 1) - 400) <= 1, qPrintable(QString::number(bottom + 1)));
        // Across the middle row the same width: a circle, not the 50 px box.
        int left = centre.x(), right = centre.x();
        while (at(frame, left - 1, centre.y()) == fill)
            --left;
        while (at(frame, right + 1, centre.y()) == fill)
            ++right;
        // Here only the outline is checked, not the pixel beyond it: at the middle row that pixel
        // belongs to the red start line, not to the road.
        QCOMPARE(at(frame, left - 1, centre.y()), outline);
        QCOMPARE(at(frame, right + 1, centre.y()), outline);
        // The inner width and height may differ by one pixel at most.
        QVERIFY(std::abs((right - left) - (bottom - top)) <= 1);
    }

    // Labels paint their back colour over their whole rectangle and show their caption.
    void labelBackgrounds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRgb>("back");
        QTest::addColumn<QRgb>("text");
        QTest::newRow("Label6") << "Label6" << QRgb(0x008000) << QRgb(0xFFFFFF);
        QTest::newRow("Label19") << "Label19" << QRgb(0x0000FF) << QRgb(0xFFFFFF);
        QTest::newRow("Label20") << "Label20" << QRgb(0x004000) << QRgb(0xFFFFFF);
        QTest::newRow("Label18") << "Label18" << QRgb(0x80FF80) << QRgb(0x000000);
        QTest::newRow("Label4(0)") << "Label4(0)" << QRgb(0xFFC0FF) << QRgb(0x000000);
        QTest::newRow("Label4(3)") << "Label4(3)" << QRgb(0xFFC080) << QRgb(0x000000);
        QTest::newRow("Label5") << "Label5" << QRgb(0x80FF80) << QRgb(0x000000);
        QTest::newRow("Label1") << "Label1" << QRgb(0xC0FFC0) << QRgb(0x004000);
    }
    void labelBackgrounds()
    {
        QFETCH(QString, name);
        QFETCH(QRgb, back);
        QFETCH(QRgb, text);
        auto &f = w->f;
        // Maps the row names to the controls. at() throws for a missing name, so each new data row
        // needs an entry here.
        const std::map<QString, widgets::Label *> labels = {
            {"Label6", &f.Label6},   {"Label19", &f.Label19},     {"Label20", &f.Label20},
            {"Label18", &f.Label18}, {"Label4(0)", &f.Label4[0]}, {"Label4(3)", &f.Label4[3]},
            {"Label5", &f.Label5},   {"Label1", &f.Label1},
        };
        const QRect r = rectOf(*labels.at(name));
        // The glyphs cover less of the label than its background does, so the back colour has to
        // be the most frequent one.
        QCOMPARE(commonColour(frame, r), back);
        // The caption: pixels nearer the text colour than the back colour (the glyphs'
        // edges are smoothed).
        auto distance = [](QRgb a, QRgb b) {
            // Sum of the channel differences. For Label6, white on 0x008000, a smoothed pixel
            // 0xC0E0C0 is 157 from the text and 480 from the back, so it counts as ink.
            return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                   std::abs(qBlue(a) - qBlue(b));
        };
        int ink = 0;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ink += distance(at(frame, x, y), text) < distance(at(frame, x, y), back) ? 1 : 0;
        QVERIFY2(ink > 20, qPrintable(QString::number(ink)));
    }

    // gamen: white inside a 2 px sunken border.
    void gamenAndItsBorder()
    {
        // The sunken edge is shadow on the left and top, light on the right and bottom.
        for (int y : {20, 300, 460, 670}) {
            // Columns 448 and 449 are the left border, 1015 and 1016 the right one. The outermost
            // light column is only required not to be lawn, since it may be white; the columns
            // just outside must be lawn again.
            QVERIFY(at(frame, 448, y) != white);
            QVERIFY(at(frame, 449, y) != white);
            QVERIFY(at(frame, 1015, y) != white);
            QVERIFY(at(frame, 1016, y) != lawn);
            QVERIFY(at(frame, 448, y) != lawn);
            QCOMPARE(at(frame, 1017, y), lawn);
            QCOMPARE(at(frame, 447, y), lawn);
        }
        for (int x : {460, 700, 1000}) {
            // The same for rows: 8 and 9 are the top border, 679 and 680 the bottom one, and row
            // 681 is lawn.
            QVERIFY(at(frame, x, 8) != white);
            QVERIFY(at(frame, x, 9) != white);
            QVERIFY(at(frame, x, 679) != white);
            QVERIFY(at(frame, x, 680) != lawn);
            QCOMPARE(at(frame, x, 681), lawn);
        }
        // These three probes sit on the first column, last column and last row of the client area,
        // so a border thicker than 2 px would show up here.
        QCOMPARE(at(frame, 450, 300), white);  // gamen (0, 290)
        QCOMPARE(at(frame, 1014, 460), white); // gamen (564, 450)
        QCOMPARE(at(frame, 700, 678), white);  // gamen (250, 668)
        QCOMPARE(g(250, 20), white);
    }

    // The axes are 4 px wide, the grid lines 2 px, all silver.
    void horizontalLines_data()
    {
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("width");
        // Element 8 comes out at 662 - 41 * 7 = 375, on the time axis. Its 2 px disappear in the
        // axis's 4, so that row expects 4.
        for (int element = 1; element <= 17; ++element) {
            const int y = 662 - 41 * (element - 1);
            QTest::addRow("Line7(%d) at y %d", element, y) << y << (y == 375 ? 4 : 2);
        }
        QTest::newRow("Line7(0), the time axis") << 375 << 4;
    }
    void horizontalLines()
    {
        QFETCH(int, y);
        QFETCH(int, width);
        // The columns lie midway between the vertical lines (80 + 25 = 105, then every 50). On a
        // vertical line the silver run would follow that line down instead of measuring this one's
        // thickness.
        for (int x : {105, 155, 205, 255, 305, 355, 405}) {
            // A label here would hide the line, so this guards the choice of columns.
            QVERIFY(!underGamenLabel(x, y));
            int first = 0;
            QCOMPARE(runAcross(frame, QPoint(x + gamenX, y + gamenY), true, silver, &first), width);
            // The nominal y only has to fall inside the run, wherever the extra rows go: a 2 px
            // line at 621 may cover 620 to 621 or 621 to 622.
            QVERIFY(first - gamenY <= y && y < first - gamenY + width);
        }
        // From x 79 to 430: nothing right of the last vertical line.
        QCOMPARE(g(430, y), silver);
        // White just past the last vertical line at 430 shows that the horizontal line stops
        // there. The left side is probed only where no scale label covers the spot.
        QCOMPARE(g(436, y), white);
        if (!underGamenLabel(70, y))
            QCOMPARE(g(70, y), white);
    }

    void verticalLines_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("width");
        // Elements 1 to 7 stand at 130 to 430; the thicker element 0 gets its own row below.
        for (int element = 1; element <= 7; ++element)
            QTest::addRow("Line8(%d) at x %d", element, 80 + 50 * element) << 80 + 50 * element << 2;
        QTest::newRow("Line8(0), the distance axis") << 80 << 4;
    }
    void verticalLines()
    {
        QFETCH(int, x);
        QFETCH(int, width);
        // None of these rows is on a horizontal line (they lie at 6, 47, 88 and so on up to 662),
        // where the silver run would extend sideways. Rows hidden by a label are skipped.
        for (int y : {30, 100, 200, 270, 440, 520, 600, 650}) {
            if (underGamenLabel(x, y))
                continue;
            int first = 0;
            QCOMPARE(runAcross(frame, QPoint(x + gamenX, y + gamenY), false, silver, &first), width);
            QVERIFY(first - gamenX <= x && x < first - gamenX + width);
        }
        // From y 662 up to y 6.
        QCOMPARE(g(x, 660), silver);
        QCOMPARE(g(x, 8), silver);
        QCOMPARE(g(x, 668), white);
        QCOMPARE(g(x, 1), white);
    }

    // The scale labels show their captions at their Left and Top; the positive distances lead
    // with a blank, the negative ones with "-".
    void scaleLabels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("top");
        QTest::addColumn<QString>("caption");
        QTest::newRow("Label13(0)") << "Label13(0)" << 165 << 380 << "10";
        QTest::newRow("Label13(1)") << "Label13(1)" << 265 << 380 << "20";
        QTest::newRow("Label13(2)") << "Label13(2)" << 365 << 380 << "30";
        QTest::newRow("Label14") << "Label14" << 410 << 380 << "(分)";
        QTest::newRow("Label15") << "Label15" << 50 << 362 << "０";
        QTest::newRow("Label16(0)") << "Label16(0)" << 24 << 280 << " 600";
        QTest::newRow("Label16(1)") << "Label16(1)" << 10 << 198 << " 1200";
        QTest::newRow("Label16(2)") << "Label16(2)" << 10 << 116 << " 1800";
        QTest::newRow("Label16(3)") << "Label16(3)" << 10 << 34 << " 2400";
        QTest::newRow("Label16(4)") << "Label16(4)" << 18 << 444 << "-600";
        QTest::newRow("Label16(5)") << "Label16(5)" << 4 << 526 << "-1200";
        QTest::newRow("Label16(6)") << "Label16(6)" << 4 << 608 << "-1800";
        QTest::newRow("Label17") << "Label17" << 30 << 5 << "(m)";
    }
    void scaleLabels()
    {
        QFETCH(QString, name);
        QFETCH(int, left);
        QFETCH(int, top);
        QFETCH(QString, caption);
        auto &f = w->f;
        const std::map<QString, widgets::Label *> labels = {
            {"Label13(0)", &f.Label13[0]}, {"Label13(1)", &f.Label13[1]}, {"Label13(2)", &f.Label13[2]},
            {"Label14", &f.Label14},       {"Label15", &f.Label15},       {"Label16(0)", &f.Label16[0]},
            {"Label16(1)", &f.Label16[1]}, {"Label16(2)", &f.Label16[2]}, {"Label16(3)", &f.Label16[3]},
            {"Label16(4)", &f.Label16[4]}, {"Label16(5)", &f.Label16[5]}, {"Label16(6)", &f.Label16[6]},
            {"Label17", &f.Label17},
        };
        const widgets::Label &l = *labels.at(name);
        // Compares the whole string, so the leading blank of a positive distance has to be there.
        QCOMPARE(QString::fromStdString(l.Caption()), caption);
        QCOMPARE(l.Left(), float(left));
        QCOMPARE(l.Top(), float(top));
        // Black ink around the label, outside every other label, lies inside it.
        const QRect r = rectOf(l);
        std::vector<QRect> others;
        for (const auto &[otherName, other] : labels)
            if (other != &l)
                others.push_back(rectOf(*other));
        // Neighbouring labels may reach into the 6 px margin searched below; their ink must not be
        // taken for this label's.
        auto elsewhere = [&](int x, int y) {
            return std::any_of(others.begin(), others.end(),
                               [&](const QRect &o) { return o.contains(x, y); });
        };
        QRect ink;
        // Searching 6 px beyond the label catches text that spills out of it. The max() keeps the
        // search inside gamen: Label16(5) with Left 4 would otherwise start at -2, in the border.
        for (int y = std::max(0, r.top() - 6); y <= r.bottom() + 6; ++y)
            for (int x = std::max(0, r.left() - 6); x <= r.right() + 6; ++x)
                if (dark(g(x, y)) && !elsewhere(x, y))
                    ink |= QRect(x, y, 1, 1);
        QVERIFY2(!ink.isEmpty(), qPrintable(name));
        // ink is the bounding box of all dark pixels found, so a single stray pixel outside the
        // label fails the test.
        QVERIFY2(r.contains(ink), qPrintable(QStringLiteral("ink %1,%2 %3x%4 outside %5,%6 %7x%8")
                                                 .arg(ink.x())
                                                 .arg(ink.y())
                                                 .arg(ink.width())
                                                 .arg(ink.height())
                                                 .arg(r.x())
                                                 .arg(r.y())
                                                 .arg(r.width())
                                                 .arg(r.height())));
        // A leading blank: the ink starts at least most of a blank's width right of Left.
        // The distances are 20.25 pt, 27 px, in the window's face.
        QFont font(QFontInfo(widgets::qt::widgetOf(w->f.Command3)->font()).family());
        font.setPixelSize(27);
        const QFontMetrics metrics(font);
        const int blank = metrics.horizontalAdvance(QLatin1Char(' '));
        // With a blank 8 px wide, the ink must start 6 px or more right of Left if the caption
        // leads with a blank, and less than 6 px otherwise. The slack of a quarter allows for the
        // space a glyph has on its own left side.
        if (caption.startsWith(QLatin1Char(' ')))
            QVERIFY2(ink.left() - left >= blank * 3 / 4, qPrintable(QString::number(ink.left() - left)));
        else
            QVERIFY2(ink.left() - left < blank * 3 / 4, qPrintable(QString::number(ink.left() - left)));
    }

    // The legend: every overlay parked at its home position, in its colour and width.
    void legendSwatches_data()
    {
        // With inGamen true the coordinates are gamen's, otherwise the window's.
        QTest::addColumn<bool>("inGamen");
        QTest::addColumn<int>("x1");
        QTest::addColumn<int>("x2");
        QTest::addColumn<int>("y");
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<int>("width");
        QTest::newRow("Line3(0)") << false << 144 << 168 << 304 << QRgb(0xC000C0) << 3;
        QTest::newRow("Line4(0)") << false << 184 << 208 << 304 << QRgb(0xC04000) << 3;
        QTest::newRow("Line14(0)") << false << 224 << 248 << 304 << QRgb(0x008000) << 3;
        QTest::newRow("Line9") << true << 488 << 512 << 328 << QRgb(0xFF00FF) << 5;
        QTest::newRow("Line10") << true << 488 << 512 << 344 << QRgb(0xFF8000) << 5;
        QTest::newRow("Line13") << true << 488 << 512 << 360 << QRgb(0x00FF00) << 5;
        QTest::newRow("Line3(1)") << true << 528 << 552 << 328 << QRgb(0xC000C0) << 3;
        QTest::newRow("Line4(1)") << true << 528 << 552 << 344 << QRgb(0xC04000) << 3;
        QTest::newRow("Line14(1)") << true << 528 << 552 << 360 << QRgb(0x008000) << 3;
        QTest::newRow("Line5") << true << 528 << 552 << 376 << QRgb(0x0000FF) << 3;
        QTest::newRow("Line6") << true << 528 << 552 << 392 << QRgb(0x808080) << 3;
    }
    void legendSwatches()
    {
        QFETCH(bool, inGamen);
        QFETCH(int, x1);
        QFETCH(int, x2);
        QFETCH(int, y);
        QFETCH(QRgb, colour);
        QFETCH(int, width);
        const QPoint o = inGamen ? QPoint(gamenX, gamenY) : QPoint();
        // Every fourth pixel from end to end, both ends included: 144, 148 and so on to 168.
        for (int x = x1; x <= x2; x += 4)
            QCOMPARE(at(frame, x + o.x(), y + o.y()), colour);
        // Measures the thickness as a vertical run through the middle of the swatch, (144 + 168) /
        // 2 = 156 for the first row.
        QCOMPARE(runAcross(frame, QPoint((x1 + x2) / 2, y) + o, true, colour), width);
        // The probe beyond each end is one line width away, which leaves room for line caps: 141
        // and 171 for the first row.
        QVERIFY(at(frame, x1 - width + o.x(), y + o.y()) != colour);
        QVERIFY(at(frame, x2 + width + o.x(), y + o.y()) != colour);
    }

    // No design text shows: the time box reads "0.0", the graph labels carry their scale, and
    // the eraser cursor is hidden.
    void noDesignTextShows()
    {
        auto &f = w->f;
        QCOMPARE(QString::fromStdString(f.Text1.Text()), QStringLiteral("0.0"));
        std::vector<const widgets::Label *> frameLabels = {&f.Label14, &f.Label15, &f.Label17};
        for (std::int16_t i = 0; i < 3; ++i)
            frameLabels.push_back(&f.Label13[i]);
        for (std::int16_t i = 0; i < 7; ++i)
            frameLabels.push_back(&f.Label16[i]);
        // A caption that still begins with "Label" would be a control's default text that nothing
        // has replaced.
        for (const widgets::Label *l : frameLabels)
            QVERIFY2(!QString::fromStdString(l->Caption()).startsWith(QStringLiteral("Label")),
                     l->Caption().c_str());
        // Nothing where the design put the frame's labels, apart from the grid.
        for (int y = 440; y < 600; ++y)
            for (int x = 100; x < 125; ++x)
                QVERIFY(!dark(g(x, y)));
        // The eraser cursor's box is empty.
        for (int y = 406; y < 436; ++y)
            for (int x = 526; x < 564; ++x)
                QCOMPARE(g(x, y), white);
        // The time box shows a right-aligned "0.0": ink only in its right half.
        const QRect box(104, 56, 81, 33);
        QRect ink;
        // The 3 px inset keeps the box's own border out of the ink.
        for (int y = box.top() + 3; y < box.bottom() - 2; ++y)
            for (int x = box.left() + 3; x < box.right() - 2; ++x)
                if (dark(at(frame, x, y)))
                    ink |= QRect(x, y, 1, 1);
        QVERIFY(!ink.isEmpty());
        // In numbers, the ink has to start right of x 124 and reach past x 172 in a box spanning
        // 104 to 184; left-aligned or centred text would fail one of the two.
        QVERIFY2(ink.left() > box.left() + 20, qPrintable(QString::number(ink.left())));
        QVERIFY2(ink.right() > box.right() - 12, qPrintable(QString::number(ink.right())));
    }
};

// The result of runTest() becomes the exit code, so a failing test makes the program fail. The
// .moc include has to follow the class it describes.
int main(int argc, char *argv[])
{
    return widgets::qt::runTest<StartupScreenTest>(argc, argv, lesson::WindowFont());
}
#include "startupscreen_test.moc"
