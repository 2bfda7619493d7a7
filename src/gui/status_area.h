#pragma once

#include <QWidget>

#include "app/form_rules.h"

class QLabel;
class QListWidget;
class QPushButton;

// The bottom of the window: a one-line summary of the last outcome and, below it, a bounded
// scrolling list of the files that could not be read. Errors are drawn in the palette's error
// colour, other outcomes in a neutral one.
class StatusArea : public QWidget {
    Q_OBJECT
public:
    explicit StatusArea(QWidget *parent = nullptr);

    // `folder` is where an export went, offered by an Open Folder button; empty for none.
    void draw(const FormRules::StatusReport &report, const QString &folder = {});

private:
    QLabel *m_summary = nullptr;
    QPushButton *m_openFolder = nullptr;
    QString m_folder;
    QListWidget *m_details = nullptr;
    FormRules::StatusReport m_drawn;
};
