/*
 * Keeps the transaction table's columns fitted to the viewport without measuring any row, and
 * copies whole rows. The constructor gives Date, Payee and Amount fixed starting widths.
 * fillDescription then gives Description whatever width is left, narrowing Payee first when space
 * runs short. sectionResized enforces the minimums on user drags, remembers the Payee width the
 * user chose, and re-runs the fit; m_fitting stops the resizes made during fitting from starting
 * the process again. Copy goes through copySelectedRows, which asks the model for the text of the
 * chosen table rows.
 */
#include "gui/row_table_view.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolTip>

#include "gui/row_table_model.h"

namespace {

// Pixel widths: each column's lower bound and its starting width; Description has no starting
// width because it always takes the rest.
constexpr int dateMinimum = 88, dateIdeal = 98, amountMinimum = 75, amountIdeal = 98,
              descriptionMinimum = 120, payeeIdeal = 160, payeeMinimum = 75;

// Shows the whole text of a cell as its tooltip when the cell cuts it.
class CutTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Returns true in both ToolTip branches, so the base delegate never shows its own tooltip for
    // the cell.
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override
    {
        if (event->type() != QEvent::ToolTip || !index.isValid())
            return QStyledItemDelegate::helpEvent(event, view, option, index);
        QStyleOptionViewItem cell = option;
        // Fills the cell's text and font from the model for this index, so the width is measured
        // in the font the cell is drawn with.
        initStyleOption(&cell, index);
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &cell, view) + 1;
        // Text width plus the focus-frame margin on both sides: with a margin of 2+1=3 and a 100
        // px text, 106 px are needed, so a 104 px cell shows the tooltip.
        const int needed = cell.fontMetrics.horizontalAdvance(cell.text) + 2 * margin;
        if (needed > option.rect.width()) {
            QToolTip::showText(event->globalPos(), cell.text, view, option.rect);
            return true;
        }
        // A text that fits hides any tooltip still open from another cell.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
};

}  // namespace

RowTableView::RowTableView(RowTableModel *model, QWidget *parent) : QTableView(parent), m_model(model)
{
    setModel(model);
    setItemDelegate(new CutTextDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every row has the same fixed height, taken from the font, so no row is ever measured.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);

    QHeaderView *header = horizontalHeader();
    header->setStretchLastSection(false);
    // A floor shared by all columns (75 px); the higher floors of Date and Description are
    // enforced by sectionResized and fillDescription.
    header->setMinimumSectionSize(std::min(amountMinimum, payeeMinimum));
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->resizeSection(RowTableModel::dateColumn, dateIdeal);
    header->resizeSection(RowTableModel::payeeColumn, payeeIdeal);
    // The Payee width the user wants; fillDescription never widens Payee past it.
    m_payeeWidth = payeeIdeal;
    header->resizeSection(RowTableModel::amountColumn, amountIdeal);
    header->setHighlightSections(false);
    // Sorting is asked for by a click; a third click returns to the statement's order.
    header->setSortIndicator(-1, Qt::AscendingOrder);
    header->setSortIndicatorClearable(true);
    header->setSectionsClickable(true);
    setSortingEnabled(true);
    connect(header, &QHeaderView::sectionResized, this, &RowTableView::sectionResized);
}

void RowTableView::fillDescription()
{
    QHeaderView *header = horizontalHeader();
    const int width = viewport()->width();
    // While this is set, the sectionResized calls caused by the resizes below return at once.
    m_fitting = true;
    // In a narrow table Payee gives way first, so that Amount never goes behind the scroll bar;
    // it grows back to the width it had as room comes back.
    const int others =
        header->sectionSize(RowTableModel::dateColumn) + header->sectionSize(RowTableModel::amountColumn);
    // m_payeeWidth is never below payeeMinimum, so the clamp bounds are in order. At a 500 px
    // viewport with Date and Amount at 98 each: clamp(500-196-120=184, 75, 160) gives 160, and
    // Description gets 144. At 400 px, Payee gets 84 and Description 120. At 350 px, Payee gets 75
    // and Description stays at 120, so the columns overflow and the scroll bar appears.
    const int payee = std::clamp(width - others - descriptionMinimum, payeeMinimum, m_payeeWidth);
    header->resizeSection(RowTableModel::payeeColumn, payee);
    const int rest = width - others - payee;
    header->resizeSection(RowTableModel::descriptionColumn, std::max(descriptionMinimum, rest));
    m_fitting = false;
}

void RowTableView::sectionResized(int section, int oldSize, int newSize)
{
    if (m_fitting)
        return;
    QHeaderView *header = horizontalHeader();
    m_fitting = true;
    // The resize made here runs under m_fitting, so it does not call this handler again.
    if (section == RowTableModel::dateColumn && newSize < dateMinimum)
        header->resizeSection(section, dateMinimum);
    if (section == RowTableModel::payeeColumn)
        m_payeeWidth = std::max(payeeMinimum, newSize);
    if (section == RowTableModel::descriptionColumn) {
        // The edge between Description and Amount moves: Amount takes what Description gives.
        const int amount = header->sectionSize(RowTableModel::amountColumn) - (newSize - oldSize);
        header->resizeSection(RowTableModel::amountColumn, std::max(amountMinimum, amount));
    }
    m_fitting = false;
    fillDescription();
}

void RowTableView::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    // Runs after the base handler so that viewport()->width() is already the new width.
    fillDescription();
}

void RowTableView::focusInEvent(QFocusEvent *event)
{
    // A table entered by Tab shows where the keyboard is.
    if (!currentIndex().isValid() && model()->rowCount() > 0) {
        // rowAt(0) is the row at the top of the viewport, or -1 for none; NoUpdate moves the
        // current index without selecting anything.
        const int top = std::max(0, rowAt(0));
        selectionModel()->setCurrentIndex(model()->index(top, 0), QItemSelectionModel::NoUpdate);
    }
    QTableView::focusInEvent(event);
}

void RowTableView::keyPressEvent(QKeyEvent *event)
{
    // Copy always takes whole rows as the model formats them, whichever cell is current.
    if (event == QKeySequence::Copy) {
        copySelectedRows();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

int RowTableView::copySelectedRows()
{
    std::vector<int> rows;
    // Ranges, not indexes: a whole large statement selected is one range.
    for (const QItemSelectionRange &range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    }
    // With nothing selected the current row is copied; the return value is the number of rows
    // handed to the model.
    if (rows.empty() && currentIndex().isValid())
        rows.push_back(currentIndex().row());
    if (rows.empty())
        return 0;
    QApplication::clipboard()->setText(m_model->rowsAsText(rows));
    return static_cast<int>(rows.size());
}
