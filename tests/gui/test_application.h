#pragma once

#include <QApplication>

namespace TestGui {

// The one QApplication of a window test program, made on first use; every test file of the
// program shares it, as Qt allows only one.
inline QApplication &application()
{
    static int argc = 1;
    static char name[] = "test_gui";
    static char *argv[] = {name, nullptr};
    if (auto *existing = qobject_cast<QApplication *>(QCoreApplication::instance()))
        return *existing;
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

}  // namespace TestGui
