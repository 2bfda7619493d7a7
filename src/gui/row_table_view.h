#pragma once

#include <QTableView>

class RowTableModel;

// The transaction table: keyboard focus and navigation, row selection and copy, sorting by a
// header click (display only), a tooltip on every cut text, and columns the user may resize.
// The Description column takes the width the others leave; dragging its right edge widens
// or narrows Amount. No column or row is ever sized to its contents: that would visit every
// row of a large statement.
class RowTableView : public QTableView {
    Q_OBJECT
public:
    explicit RowTableView(RowTableModel *model, QWidget *parent = nullptr);

    // Copies the selected rows, or the current one, as tab-separated text; gives how many.
    int copySelectedRows();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    void fillDescription();
    void sectionResized(int section, int oldSize, int newSize);

    RowTableModel *m_model;
    bool m_fitting = false;
    int m_payeeWidth = 0;  // as the user left it; narrower only while the table is too narrow
};
