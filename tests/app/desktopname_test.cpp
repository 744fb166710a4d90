// The names the program gives itself are the ones its installed files use: a dock groups
// the window under the menu entry only when the window's class is the entry's
// StartupWMClass, and a Wayland compositor only when the app id is the entry's file name.

#include "app/lesson.h"
#include "screen/layout.h"
#include "widgets/qt/testsupport.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

namespace {

// The [Desktop Entry] group's untranslated keys.
QMap<QString, QString> readEntry(const QString &path)
{
    QMap<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (const QString &line : lines) {
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 && !line.left(equals).contains(u'['))
            keys.insert(line.left(equals), line.mid(equals + 1));
    }
    return keys;
}

} // namespace

class DesktopNameTest : public QObject {
    Q_OBJECT

private slots:
    void windowClassIsTheEntrysStartupClass()
    {
        const auto entry = readEntry(QStringLiteral(DESKTOP_ENTRY));
        QVERIFY2(!entry.isEmpty(), DESKTOP_ENTRY);
        // Qt names the window's class (WM_CLASS) after the application.
        QCOMPARE(QCoreApplication::applicationName(), entry.value(QStringLiteral("StartupWMClass")));
        QCOMPARE(QCoreApplication::applicationName(), entry.value(QStringLiteral("Exec")));
    }

    void desktopFileNameIsTheEntrysFileAndIcon()
    {
        const auto entry = readEntry(QStringLiteral(DESKTOP_ENTRY));
        QCOMPARE(QGuiApplication::desktopFileName() + QStringLiteral(".desktop"),
                 QFileInfo(QStringLiteral(DESKTOP_ENTRY)).fileName());
        QCOMPARE(QGuiApplication::desktopFileName(), entry.value(QStringLiteral("Icon")));
    }

    void versionIsTheMetainfosRelease()
    {
        QFile file(QStringLiteral(METAINFO));
        QVERIFY2(file.open(QIODevice::ReadOnly), METAINFO);
        const auto release = QRegularExpression(QStringLiteral("<release version=\"([^\"]+)\""))
                                 .match(QString::fromUtf8(file.readAll()));
        QVERIFY(release.hasMatch());
        QCOMPARE(QCoreApplication::applicationVersion(), release.captured(1));
    }
};

int main(int argc, char *argv[])
{
    // As the program starts, the names come before the application object.
    lesson::AnnounceDesktopName();
    return widgets::qt::runTest<DesktopNameTest>(argc, argv, lesson::WindowFont());
}

#include "desktopname_test.moc"
