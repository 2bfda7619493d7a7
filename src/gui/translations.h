#pragma once

class QCoreApplication;

// Installs the window's translation for the system language (German, French or Dutch; English
// needs none), and Qt's own for its standard buttons and dialogs where the system has it. The
// command-line tool and the messages of the reading and export layers stay English.
void installTranslations(QCoreApplication &app);
