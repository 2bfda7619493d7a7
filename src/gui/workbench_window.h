#pragma once

#include <memory>

#include <QWidget>

#include "app/workbench.h"
#include "gui/qt_platform.h"
#include "gui/qt_runners.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSplitter;
class QStackedWidget;
class QStringListModel;
class QTableView;
class QToolButton;
class RowTableModel;

// The one window. It owns the Workbench and binds widgets to it: every change of the state
// redraws what depends on it from the state at that moment.
class WorkbenchWindow : public QWidget {
    Q_OBJECT
public:
    // Picker, save dialog and writer default to the toolkit's; tests pass their own.
    explicit WorkbenchWindow(std::unique_ptr<FilePicker> picker = nullptr,
                             std::unique_ptr<SaveDialog> saveDialog = nullptr,
                             std::unique_ptr<FileWriter> writer = nullptr, QWidget *parent = nullptr);
    ~WorkbenchWindow() override;

    Workbench &workbench() { return *m_bench; }

    // The import command: opens the file picker and imports what was chosen.
    void requestImport();
    // The Export… button: exports the shown statement of this moment.
    void exportShownStatement();
    // Redraws everything from the Workbench state.
    void refresh();

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QWidget *buildEmptyState();
    QWidget *buildStatementPane();
    QWidget *buildReviewPane();
    void connectControls();

    std::unique_ptr<QtImportRunner> m_runner;
    std::unique_ptr<Workbench> m_bench;
    std::unique_ptr<FilePicker> m_picker;
    std::unique_ptr<SaveDialog> m_saveDialog;
    std::unique_ptr<FileWriter> m_writer;

    QPushButton *m_importButton = nullptr;
    QPushButton *m_clearButton = nullptr;
    QComboBox *m_dateOrderPicker = nullptr;
    QCheckBox *m_invertSwitch = nullptr;
    QCheckBox *m_maskedSwitch = nullptr;
    QProgressBar *m_progress = nullptr;
    QStackedWidget *m_mainArea = nullptr;
    QWidget *m_emptyState = nullptr;
    QSplitter *m_split = nullptr;
    QLabel *m_statusLine = nullptr;

    QComboBox *m_statementPicker = nullptr;
    QTableView *m_table = nullptr;
    RowTableModel *m_rows = nullptr;
    QWidget *m_warningsGroup = nullptr;
    QToolButton *m_warningsToggle = nullptr;
    QWidget *m_warningsBody = nullptr;
    QStringListModel *m_warnings = nullptr;

    QScrollArea *m_reviewPane = nullptr;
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
    QPushButton *m_exportButton = nullptr;
};
