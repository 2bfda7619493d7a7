#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <QWidget>

#include "app/form_rules.h"
#include "app/workbench.h"
#include "gui/qt_platform.h"
#include "gui/qt_runners.h"
#include "import/csv/csv_profiles.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QMenuBar;
class QProgressBar;
class QPushButton;
class QSplitter;
class QStackedWidget;
class ReviewPane;
class StatementPane;
class StatusArea;

// The one window. It owns the Workbench and binds widgets to it: every change of the state
// redraws what depends on it from the state at that moment. The statement pane, the review
// pane and the status area each draw themselves; the window holds the menu bar, the controls
// row, the progress row and the drop target.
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
    // Opens a CSV file in the Map Columns dialog and imports it with the mapping chosen there.
    void importWithMapping(const std::filesystem::path &file);
    // Reads the saved profiles for later imports; the files that cannot be read are named in
    // the status area after the next import.
    void loadProfiles();
    // Statement › Remap Columns…: opens the shown CSV statement's file in the Map Columns
    // dialog, starting from the mapping it was read with, and on OK reads it again in place.
    void remapStatement();
    // Files named on the command line, imported as if dropped on the window.
    void openFiles(const std::vector<std::filesystem::path> &files);
    // The Export… button: exports the shown statement of this moment.
    void exportShownStatement();
    // Redraws everything from the Workbench state.
    void refresh();
    // Asks whether typed entries may be thrown away (Clear, Quit); tests answer for the user.
    void setDiscardQuestion(std::function<bool(const QString &question)> ask)
    {
        m_askDiscard = std::move(ask);
    }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMenuBar *buildMenuBar();
    QWidget *buildEmptyState();
    void connectControls();
    void showDropTarget(bool show);
    void showAbout();
    void showHelp();
    void clearStatements();
    void closeStatement(int index);
    void sortTable(int column);

    // Both runners outlive the Workbench that uses them.
    std::unique_ptr<QtImportRunner> m_importRunner;
    std::unique_ptr<QtExportRunner> m_exportRunner;
    std::unique_ptr<Workbench> m_bench;
    std::unique_ptr<FilePicker> m_picker;
    std::unique_ptr<SaveDialog> m_saveDialog;
    std::unique_ptr<FileWriter> m_writer;

    QAction *m_exportAction = nullptr;
    QAction *m_clearAction = nullptr;
    QAction *m_closeStatementAction = nullptr;
    QAction *m_remapAction = nullptr;
    // Whether the statement last looked at was read from a CSV file, so Remap Columns applies.
    const Statement *m_remapChecked = nullptr;
    bool m_remappable = false;
    // The mapping each file was last read with from the Map Columns dialog, by canonical path.
    std::map<std::filesystem::path, CSVMapping> m_fileMappings;
    std::vector<CSVProfile> m_savedProfiles;
    std::vector<std::string> m_profileProblems;
    QMenu *m_sortMenu = nullptr;
    QLabel *m_readOrder = nullptr;
    std::function<bool(const QString &)> m_askDiscard;
    bool m_exportPressed = false;  // an export of this window's is running
    QAction *m_copyAction = nullptr;
    QAction *m_findAction = nullptr;
    QPushButton *m_importButton = nullptr;
    QPushButton *m_clearButton = nullptr;
    QComboBox *m_dateOrderPicker = nullptr;
    QCheckBox *m_invertSwitch = nullptr;
    QCheckBox *m_maskedSwitch = nullptr;
    QWidget *m_progressRow = nullptr;
    QLabel *m_progressText = nullptr;
    QProgressBar *m_progress = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QStackedWidget *m_mainArea = nullptr;
    QWidget *m_emptyState = nullptr;
    QLabel *m_emptyHeading = nullptr;
    QLabel *m_emptyDescription = nullptr;
    QSplitter *m_split = nullptr;
    StatementPane *m_statementPane = nullptr;
    ReviewPane *m_reviewPane = nullptr;
    StatusArea *m_statusArea = nullptr;
    QLabel *m_dropTarget = nullptr;
};
