#pragma once

#include <QWidget>

#include "app/form_rules.h"

class QLabel;
class QListWidget;

// The bottom of the window: a one-line summary of the last outcome and, below it, a bounded
// scrolling list of the files that could not be read. Errors are drawn in the palette's error
// colour, other outcomes in a neutral one.
class StatusArea : public QWidget {
    Q_OBJECT
public:
    explicit StatusArea(QWidget *parent = nullptr);

    void draw(const FormRules::StatusReport &report);

private:
    QLabel *m_summary = nullptr;
    QListWidget *m_details = nullptr;
    FormRules::StatusReport m_drawn;
};
