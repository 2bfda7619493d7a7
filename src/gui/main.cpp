#include <cstdio>
#include <filesystem>
#include <vector>

#include <QApplication>

#include "gui/qt_platform.h"
#include "gui/translations.h"
#include "gui/workbench_window.h"
#include "platform/no_network.h"
#include "platform/sandbox.h"

int main(int argc, char **argv)
{
    // A crash must not leave the statements held in memory in a core file.
    OstrelPlatform::disableCoreDumps();
    keepToolkitSettingsOffDisk();
    QApplication app(argc, argv);
    // Statements never leave the machine. The filter comes once the toolkit has connected to
    // its display, which may be a TCP connection (X forwarded over SSH) that must keep
    // working; no new socket but a local one can be made from here on, and without the
    // filter the program does not run.
    if (!OstrelPlatform::forbidNetwork()) {
        std::fprintf(stderr, "ostrel: %s\n", OstrelPlatform::networkFilterRefusal);
        return 1;
    }
    QApplication::setApplicationName(QStringLiteral("Ostrel"));
    installTranslations(app);
    QApplication::setApplicationDisplayName(QStringLiteral("Ostrel"));
    QApplication::setQuitOnLastWindowClosed(true);

    // The one window; closing it ends the program and forgets everything.
    WorkbenchWindow window;
    window.show();

    // `ostrel FILE…`, as a file manager's "Open with" runs it, imports the files as if dropped.
    std::vector<std::filesystem::path> files;
    for (const QString &argument : QApplication::arguments().mid(1)) {
        if (argument != QStringLiteral("--"))
            files.push_back(std::filesystem::absolute(std::filesystem::path(argument.toStdU16String())));
    }
    if (!files.empty())
        window.openFiles(files);
    return QApplication::exec();
}
