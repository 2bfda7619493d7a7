/*
 * A Qt layout that places visible items left to right and wraps to a new row when the next item
 * would pass the right edge. Items from a set index onward are pushed to the right end of their
 * row. arrange() both measures and places: heightForWidth calls it without applying, and
 * setGeometry calls it with applying. The layout owns its items and deletes them in the
 * destructor.
 */
#include "gui/flow_layout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget *parent, int spacing) : QLayout(parent)
{
    setSpacing(spacing);
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // takeAt returns null once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    // An index out of range gives null, as QLayout expects from takeAt.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

// The preferred size is everything on a single row: widths plus spacing summed, including a
// spacing after the last item, and the height of the tallest item.
QSize FlowLayout::sizeHint() const
{
    int width = 0, height = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width() + spacing();
        height = std::max(height, item->sizeHint().height());
    }
    return {width, height};
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    // Rows of item indices, then each row placed with its items centred vertically.
    QList<QList<int>> rows(1);
    int x = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        if (m_items[i]->isEmpty())
            continue;
        const int width = m_items[i]->sizeHint().width();
        // An item wraps only when its row already holds something, so a first item wider than the
        // area stays on its row and is narrowed to the area's width below.
        if (x > 0 && x + width > area.width()) {
            rows.append(QList<int>());
            x = 0;
        }
        rows.last().append(i);
        x += width + spacing();
    }
    int y = area.y();
    for (const QList<int> &row : rows) {
        int rowHeight = 0;
        for (int i : row)
            rowHeight = std::max(rowHeight, m_items[i]->sizeHint().height());
        if (apply) {
            int left = area.x();
            int trailingWidth = 0;
            for (int i : row) {
                if (m_trailingFrom >= 0 && i >= m_trailingFrom)
                    trailingWidth += m_items[i]->sizeHint().width() + spacing();
            }
            for (int i : row) {
                const QSize hint = m_items[i]->sizeHint();
                // At the first trailing item, unless it starts the row, left jumps so the trailing
                // items end at the right edge. For example, with right 399, one trailing item 120
                // wide and spacing 8, trailingWidth is 128 and left is 400 − 128 + 8 = 280, so the
                // item spans 280 to 399. max keeps items from overlapping when the row is already
                // full.
                if (m_trailingFrom >= 0 && i == m_trailingFrom && row.first() != i)
                    left = std::max(left, area.right() + 1 - trailingWidth + spacing());
                const int width = std::min(hint.width(), area.width());
                m_items[i]->setGeometry(
                    QRect(left, y + (rowHeight - hint.height()) / 2, width, hint.height()));
                left += width + spacing();
            }
        }
        y += rowHeight + spacing();
    }
    // The loop adds a spacing after every row, so one is taken back; the top and bottom margins
    // are added to give the whole height.
    return y - spacing() - area.y() + contentsMargins().top() + contentsMargins().bottom();
}
