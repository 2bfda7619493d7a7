#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class Workbench;

// The date range of the review pane: From and To, and the hint while a date is incomplete.
class RangeControls : public QWidget {
    Q_OBJECT
public:
    explicit RangeControls(Workbench &bench, QWidget *parent = nullptr);
    void draw();

private:
    Workbench &m_bench;
    QLineEdit *m_from = nullptr;
    QLineEdit *m_to = nullptr;
    QLabel *m_message = nullptr;
};

// The export choices beyond the bank settings: the date form and encoding of the formats that
// offer them, the QuickBooks Online size and the split into several files.
class ExportChoiceControls : public QWidget {
    Q_OBJECT
public:
    explicit ExportChoiceControls(Workbench &bench, QWidget *parent = nullptr);
    void draw();

private:
    void applySplit();

    Workbench &m_bench;
    QWidget *m_dateFormRow = nullptr;
    QComboBox *m_dateForm = nullptr;
    QWidget *m_encodingRow = nullptr;
    QComboBox *m_encoding = nullptr;
    QCheckBox *m_quickBooksOnline = nullptr;
    QCheckBox *m_split = nullptr;
    QSpinBox *m_splitAmount = nullptr;
    QComboBox *m_splitUnit = nullptr;
};
