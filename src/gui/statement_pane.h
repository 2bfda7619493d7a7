#pragma once

#include <functional>
#include <optional>
#include <vector>

#include <QString>
#include <QWidget>

#include "app/workbench.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QStringListModel;
class QTimer;
class QToolButton;
class RowTableModel;
class RowTableView;

// The left pane: the statement picker, the find field, the transaction table and the import
// warnings of the shown statement. It draws itself from the Workbench on each redraw.
class StatementPane : public QWidget {
    Q_OBJECT
public:
    explicit StatementPane(QWidget *parent = nullptr);

    // Draws the statement picker, the table and the warnings from the Workbench's view.
    void draw(const Workbench &bench);

    // Lists removed rows in the table, greyed (see RowTableModel::setShowRemoved).
    void setShowRemoved(bool on);
    void focusFind();
    void focusTable();
    // Copies the selected rows as tab-separated text; gives how many.
    int copySelectedRows();
    RowTableView *table() const { return m_table; }

signals:
    void statementChosen(int index);
    void combineChosen(bool on);
    // Delete pressed in the statement picker.
    void closeRequested(int index);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void drawTitles(const Workbench &bench);
    void drawWarnings(const ShownStatement &shown);
    void drawFindCount();

    QComboBox *m_picker = nullptr;
    QCheckBox *m_combine = nullptr;
    QLineEdit *m_find = nullptr;
    QLabel *m_findCount = nullptr;
    QTimer *m_findDelay = nullptr;
    RowTableModel *m_rows = nullptr;
    RowTableView *m_table = nullptr;
    QWidget *m_warningsGroup = nullptr;
    QToolButton *m_warningsToggle = nullptr;
    QListView *m_warningsBody = nullptr;
    QStringListModel *m_warnings = nullptr;

    // The picker's titles as last drawn.
    std::vector<QString> m_titles;
    int64_t m_lastSelected = -1;
    std::size_t m_lastCount = 0;
};
