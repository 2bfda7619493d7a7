#include <QApplication>

#include "gui/workbench_window.h"

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Ostrel"));
    QApplication::setQuitOnLastWindowClosed(true);

    // The one window; closing it ends the program and forgets everything.
    WorkbenchWindow window;
    window.show();
    return QApplication::exec();
}
