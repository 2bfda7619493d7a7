#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QFont>

#include "app/workbench.h"
#include "model/statement.h"

// The rows of the shown statement as a read-only table of Date, Payee, Description and Amount.
// It reads the Workbench's shown statement in place (no copy of the rows); a new set of rows
// is one model reset, and cell texts are made when a cell is drawn.
// Sorting and finding change only the order and choice of rows on screen: without either the
// table maps straight onto the statement, and no order is built.
class RowTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { dateColumn, payeeColumn, descriptionColumn, amountColumn, columnCount_ };
    // The row's amount in cents, for callers that want the value rather than the text.
    static constexpr int centsRole = Qt::UserRole + 1;
    // The row's position in the shown statement; none for a removed row.
    static constexpr int statementRowRole = Qt::UserRole + 2;
    // True for a row that duplicate removal took out, listed only while removed rows are shown.
    static constexpr int removedRole = Qt::UserRole + 3;

    explicit RowTableModel(QObject *parent = nullptr);

    // Shows the rows of `shown`. `revision` names its rows: an equal revision keeps the table
    // as it is (scroll position, selection, order), a new one resets it.
    void setShown(const ShownStatement &shown, uint64_t revision);
    // Shows `statement`'s rows, or none; for callers without a Workbench.
    void setStatement(std::optional<Statement> statement);
    const ShownStatement &shown() const { return m_shown; }

    // Shows only rows whose payee, description or reference holds `text`, ignoring letter case;
    // an empty text shows every row.
    void setFilter(const QString &text);
    const QString &filter() const { return m_filter; }
    // Lists the rows that duplicate removal took out among the others, greyed and struck
    // through, and in sharing mode the texts that redaction takes out. What is exported and
    // counted stays as it is.
    void setShowRemoved(bool on);
    bool showRemoved() const { return m_showRemoved; }
    // The number of rows listed without a filter: the statement's, and the removed ones when shown.
    int statementRowCount() const;
    // Tab-separated lines (date, payee, description, amount) of the given table rows, in table
    // order.
    QString rowsAsText(std::vector<int> tableRows) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Column -1 returns to the statement's own order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    // One listed row while removed rows are shown: its stored position, and its position in
    // the shown statement or -1 for a removed row.
    struct Listed {
        uint32_t stored;
        int64_t shown;
    };

    void rebuildListed();
    void rebuildOrder();
    // The listed row (before sorting and finding) at table row `row`.
    std::size_t listedRow(int row) const;
    std::size_t listedCount() const;
    bool removed(std::size_t listed) const { return !m_listed.empty() && m_listed[listed].shown < 0; }
    // Texts of a listed row as the table shows them: the stored ones where the export has none.
    const BankRow &storedRow(std::size_t listed) const;
    bool originalTexts(std::size_t listed) const
    {
        return removed(listed) || (m_showRemoved && m_shown.redacted());
    }
    std::string_view date(std::size_t listed) const { return storedRow(listed).date; }
    int64_t cents(std::size_t listed) const { return storedRow(listed).cents; }
    std::string_view payee(std::size_t listed) const;
    std::string_view description(std::size_t listed) const;
    std::string_view reference(std::size_t listed) const;

    ShownStatement m_shown;
    std::optional<uint64_t> m_revision;
    QFont m_amountFont;
    QString m_filter;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    bool m_showRemoved = false;
    // Every row listed, removed ones included, in stored order; empty while no removed row is
    // shown, when the listed rows are the shown statement's.
    std::vector<Listed> m_listed;
    // Listed rows in table order; empty while neither a sort nor a filter applies.
    std::vector<int> m_order;
    bool m_ordered = false;
};
