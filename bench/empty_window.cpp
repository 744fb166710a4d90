// The yardstick of startup_bench: an empty Qt window of the lesson's client size and style,
// a plain background and nothing else. What the lesson costs beyond this is its own.

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>
#include <QWidget>

int main(int, char *argv[])
{
    int qtArgc = 1;
    QApplication app(qtArgc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QWidget window;
    window.setWindowTitle(QStringLiteral("startup bench: empty window"));
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(0xC0FFC0));
    window.setPalette(palette);
    window.setAutoFillBackground(true);
    window.resize(1024, 687);
    window.show();
    return QApplication::exec();
}
