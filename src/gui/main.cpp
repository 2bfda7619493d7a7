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
    return QApplication::exec();
}
