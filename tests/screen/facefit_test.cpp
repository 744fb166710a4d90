// Which Japanese gothic face stands in best for the one the layout was drawn with: every
// auto-size label of the layout measured in each proportional gothic face Debian ships, against
// the size the layout gives it. The window's first substitute must be the nearest of those
// installed here. The table it prints is the measurement itself.

#include "screen/layout.h"
#include "widgets/qt/fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

namespace {

// The proportional Japanese gothic faces of Debian 12, with the package of each.
struct Candidate {
    const char *family;
    const char *package;
};
const Candidate candidates[] = {
    {"IPAPGothic", "fonts-ipafont-gothic"},
    {"IPAexGothic", "fonts-ipaexfont-gothic"},
    {"VL PGothic", "fonts-vlgothic"},
    {"Noto Sans CJK JP", "fonts-noto-cjk"},
    {"TakaoPGothic", "fonts-takao-gothic"},
    {"BIZ UDPGothic", "fonts-morisawa-bizud-gothic"},
    {"Sawarabi Gothic", "fonts-sawarabi-gothic"},
    {"UmePlus P Gothic", "fonts-umeplus"},
    {"Ume P Gothic", "fonts-horai-umefont"},
    {"MigMix 1P", "fonts-migmix"},
    {"MigMix 2P", "fonts-migmix"},
    {"Migu 1P", "fonts-migmix"},
    {"Monapo", "fonts-monapo"},
    {"Mona", "fonts-mona"},
    {"Konatu", "fonts-konatu"},
    {"M PLUS 1", "fonts-mplus"},
};

struct Fit {
    QString family;
    bool covers = true;      // every character of every caption is in the face itself
    std::vector<int> widths; // one per auto-size label, in the order of the layout
    int widthDistance = 0;   // sum over the labels of |width - designed width|
    int widest = 0;          // the largest of those
    int heightDistance = 0;  // the same for the heights
    int tooWide = 0;         // labels wider than designed: these run under their neighbours
};

Fit measure(const QString &family)
{
    Fit fit;
    fit.family = family;
    for (const lesson::AutoSizeDesign &d : lesson::AutoSizeDesigns()) {
        const QFont font = widgets::qt::faceFont(family, d.points, d.bold);
        const QFontMetrics metrics(font);
        const QString caption = QString::fromUtf8(d.caption);
        for (char32_t c : caption.toUcs4())
            if (c != U' ' && !metrics.inFontUcs4(c))
                fit.covers = false;
        const int w = metrics.horizontalAdvance(caption), h = metrics.height();
        fit.widths.push_back(w);
        const int dw = std::abs(w - int(d.width)), dh = std::abs(h - int(d.height));
        fit.widthDistance += dw;
        fit.widest = std::max(fit.widest, dw);
        fit.heightDistance += dh;
        fit.tooWide += w > int(d.width);
    }
    return fit;
}

// The distance labels as the graph frame captions them: the widest, " 2400" at x 10, must
// end before the distance axis, whose 4-px line covers x 78 to 81.
int distanceLabelEnd(const QString &family)
{
    return 10 + QFontMetrics(widgets::qt::faceFont(family, 20.25)).horizontalAdvance(QStringLiteral(" 2400"));
}

bool installed(const QString &family)
{
    return QFontDatabase::families().contains(family) &&
           QFontInfo(widgets::qt::faceFont(family, 12)).family() == family;
}

// Columns a caption takes on a terminal: two for a full-width character, one for the rest.
int columns(const QString &text)
{
    return int(std::accumulate(text.begin(), text.end(), 0,
                               [](int n, QChar c) { return n + (c.unicode() < 0x100 ? 1 : 2); }));
}

void printTable(const std::vector<Fit> &fits)
{
    const auto designs = lesson::AutoSizeDesigns();
    std::printf("\nauto-size label widths in px (designed size first)\n%-18s %7s", "caption", "design");
    for (const Fit &fit : fits)
        std::printf(" %6.6s", fit.family.toUtf8().constData());
    std::printf("\n");
    for (std::size_t i = 0; i < designs.size(); ++i) {
        const QString caption = QString::fromUtf8(designs[i].caption);
        std::printf("%s%*s %7d", caption.toUtf8().constData(), std::max(0, 18 - columns(caption)), "",
                    int(designs[i].width));
        for (const Fit &fit : fits)
            std::printf(" %6d", fit.widths[i]);
        std::printf("\n");
    }
    std::printf("\n%-18s %14s %8s %9s %8s %7s %s\n", "face", "sum |dw| px", "max |dw|", "wider", "sum |dh|",
                "2400→", "package");
    for (const Fit &fit : fits) {
        const char *package = "";
        for (const Candidate &c : candidates)
            if (fit.family == QString::fromUtf8(c.family))
                package = c.package;
        std::printf("%-18s %14d %8d %6d/%zu %8d %7d %s%s\n", fit.family.toUtf8().constData(),
                    fit.widthDistance, fit.widest, fit.tooWide, designs.size(), fit.heightDistance,
                    distanceLabelEnd(fit.family), package,
                    fit.covers ? "" : "  (lacks glyphs of the captions)");
    }
    std::fflush(stdout);
}

} // namespace

class FaceFitTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { widgets::qt::useInstalledFontsOnly(); }

    void theWindowsSubstituteIsTheNearestInstalledFace()
    {
        std::vector<Fit> fits;
        for (const Candidate &c : candidates)
            if (installed(QString::fromUtf8(c.family)))
                fits.push_back(measure(QString::fromUtf8(c.family)));
        std::stable_sort(fits.begin(), fits.end(), [](const Fit &a, const Fit &b) {
            if (a.covers != b.covers)
                return a.covers;
            return a.widthDistance != b.widthDistance ? a.widthDistance < b.widthDistance
                                                      : a.heightDistance < b.heightDistance;
        });
        printTable(fits);
        const QString designed = widgets::qt::gothicFaces().at(1);
        if (installed(designed))
            QSKIP("the face the layout was drawn with is installed; no substitute is used");
        const QString substitute = widgets::qt::gothicFaces().at(2);
        if (!installed(substitute))
            QSKIP("the window's first substitute is not installed here (it is in scripts/packages.txt)");
        QVERIFY(!fits.empty());
        QCOMPARE(widgets::qt::gothicFamily(), substitute);
        QVERIFY(fits.front().covers);
        // No installed face comes nearer to the layout's sizes.
        const auto chosen =
            std::find_if(fits.begin(), fits.end(), [&](const Fit &f) { return f.family == substitute; });
        QVERIFY(chosen != fits.end());
        QCOMPARE(chosen->widthDistance, fits.front().widthDistance);
        // The graph's widest distance label stays left of the axis.
        QVERIFY2(distanceLabelEnd(substitute) <= 78,
                 qPrintable(QString::number(distanceLabelEnd(substitute))));
    }
};

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    FaceFitTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "facefit_test.moc"
