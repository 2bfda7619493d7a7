#include <filesystem>
#include <vector>

#include <QApplication>

#include "gui/workbench_window.h"
#include "platform/no_network.h"

int main(int argc, char **argv)
{
    // Statements never leave the machine: no internet socket can be opened from here on.
    OstrelPlatform::forbidNetwork();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrel"));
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
