#pragma once

#include <QDialog>

class QTextBrowser;

// Help › How to Use: the help page shipped in the program's resources, in a window of its own
// that stays open beside the main window while the user works.
class HelpWindow : public QDialog {
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows the one help window of `owner`, made on first use.
    static HelpWindow *showFor(QWidget *owner);

private:
    QTextBrowser *m_text = nullptr;
};
