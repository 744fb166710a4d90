// Writes a qt.conf that names the folders this Qt was built for, as Qt itself reports them
// while no qt.conf is in force. The program carries it as a resource, which Qt reads before
// any qt.conf beside the executable.

#include <QLibraryInfo>
#include <cstdio>

int main()
{
    const struct {
        const char *key;
        QLibraryInfo::LibraryPath path;
    } entries[] = {
        {"Prefix", QLibraryInfo::PrefixPath},
        {"Documentation", QLibraryInfo::DocumentationPath},
        {"Headers", QLibraryInfo::HeadersPath},
        {"Libraries", QLibraryInfo::LibrariesPath},
        {"LibraryExecutables", QLibraryInfo::LibraryExecutablesPath},
        {"Binaries", QLibraryInfo::BinariesPath},
        {"Plugins", QLibraryInfo::PluginsPath},
        {"QmlImports", QLibraryInfo::QmlImportsPath},
        {"ArchData", QLibraryInfo::ArchDataPath},
        {"Data", QLibraryInfo::DataPath},
        {"Translations", QLibraryInfo::TranslationsPath},
        {"Examples", QLibraryInfo::ExamplesPath},
        {"Tests", QLibraryInfo::TestsPath},
        {"Settings", QLibraryInfo::SettingsPath},
    };
    std::printf("[Paths]\n");
    for (const auto &e : entries)
        std::printf("%s=%s\n", e.key, qPrintable(QLibraryInfo::path(e.path)));
    return 0;
}
