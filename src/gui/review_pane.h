#pragma once

#include <optional>
#include <vector>

#include <QWidget>

#include "app/form_rules.h"
#include "model/statement.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class Workbench;
class RangeControls;
class ExportChoiceControls;

// The right pane: reconciliation, duplicate options and the export form in a scrolling area,
// with the Export button in a footer that never scrolls away. It draws itself from the
// Workbench and the shown statement of this redraw, and writes what the user changes back
// into the Workbench.
class ReviewPane : public QWidget {
    Q_OBJECT
public:
    explicit ReviewPane(Workbench &bench, QWidget *parent = nullptr);

    // Draws from the Workbench's view. `problems` are the export fields that break their rule,
    // each with what must change; `refused` says an export was refused for them, which marks
    // them as errors rather than as notes.
    void draw(const std::vector<FormRules::FieldProblem> &problems, bool refused);
    // Puts the keyboard in `field`, its text selected, so that typing replaces it.
    void focusField(FormRules::QBOField field);

signals:
    void exportRequested();
    // "Show removed rows": the table lists what duplicate removal and redaction took out.
    void showRemovedChosen(bool on);

private:
    QWidget *buildBody();
    void connectControls();
    void mark(QLineEdit *field, FormRules::QBOField which, const std::string *problem, bool refused);

    Workbench &m_bench;
    QScrollArea *m_scroll = nullptr;
    QLineEdit *m_openingField = nullptr;
    QLineEdit *m_closingField = nullptr;
    QLabel *m_balanceMessage = nullptr;
    QWidget *m_reconciliationArea = nullptr;
    QLabel *m_creditsLine = nullptr;
    QLabel *m_verdictIcon = nullptr;
    QLabel *m_verdictText = nullptr;
    QCheckBox *m_removeExactSwitch = nullptr;
    QCheckBox *m_removeUnreferencedSwitch = nullptr;
    QLabel *m_skippedLine = nullptr;
    QCheckBox *m_showRemovedSwitch = nullptr;
    QComboBox *m_formatPicker = nullptr;
    QWidget *m_accountTypeRow = nullptr;
    QComboBox *m_accountTypePicker = nullptr;
    QWidget *m_accountIDRow = nullptr;
    QLineEdit *m_accountIDField = nullptr;
    QWidget *m_bankIDRow = nullptr;
    QLineEdit *m_bankIDField = nullptr;
    QWidget *m_currencyRow = nullptr;
    QLineEdit *m_currencyField = nullptr;
    QWidget *m_bidRow = nullptr;
    QLineEdit *m_bidField = nullptr;
    QWidget *m_institutionRow = nullptr;
    QLineEdit *m_institutionField = nullptr;
    QLabel *m_sharingNote = nullptr;
    QLabel *m_fieldsMessage = nullptr;
    QPushButton *m_exportButton = nullptr;
    RangeControls *m_range = nullptr;
    ExportChoiceControls *m_choices = nullptr;
    QCheckBox *m_rememberSwitch = nullptr;
};
