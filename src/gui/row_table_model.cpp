#include "gui/row_table_model.h"

#include <algorithm>
#include <cctype>

#include <QFontDatabase>

#include "values/ostrel_value.h"

namespace {

char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case-insensitive for ASCII letters; other bytes must match exactly, which is right for an
// ASCII needle and for any needle in the letter case the statement uses.
bool containsFolded(const std::string &haystack, const std::string &lowerNeedle)
{
    return std::search(haystack.begin(), haystack.end(), lowerNeedle.begin(), lowerNeedle.end(),
                       [](char a, char b) { return asciiLower(a) == b; }) != haystack.end();
}

bool lessFolded(const std::string &a, const std::string &b)
{
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return asciiLower(x) < asciiLower(y); });
}

QString cellText(std::string text)
{
    // A tab or line break inside a cell would split the copied row.
    std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return QString::fromStdString(text);
}

}  // namespace

RowTableModel::RowTableModel(QObject *parent)
    : QAbstractTableModel(parent), m_amountFont(QFontDatabase::systemFont(QFontDatabase::FixedFont))
{
}

void RowTableModel::setStatement(std::optional<Statement> statement)
{
    beginResetModel();
    m_statement = std::move(statement);
    rebuildOrder();
    endResetModel();
}

void RowTableModel::setStatement(const std::function<std::optional<Statement>()> &derive)
{
    beginResetModel();
    m_statement.reset();
    m_statement = derive();
    rebuildOrder();
    endResetModel();
}

void RowTableModel::setFilter(const QString &text)
{
    if (text == m_filter)
        return;
    beginResetModel();
    m_filter = text;
    rebuildOrder();
    endResetModel();
}

void RowTableModel::sort(int column, Qt::SortOrder order)
{
    if (column == m_sortColumn && order == m_sortOrder)
        return;
    beginResetModel();
    m_sortColumn = column >= 0 && column < columnCount_ ? column : -1;
    m_sortOrder = order;
    rebuildOrder();
    endResetModel();
}

void RowTableModel::rebuildOrder()
{
    m_order.clear();
    m_ordered = m_statement && (m_sortColumn >= 0 || !m_filter.isEmpty());
    if (!m_ordered)
        return;
    const std::vector<BankRow> &rows = m_statement->rows;
    m_order.reserve(rows.size());
    if (m_filter.isEmpty()) {
        for (std::size_t i = 0; i < rows.size(); ++i)
            m_order.push_back(static_cast<int>(i));
    } else {
        const bool ascii = std::all_of(m_filter.begin(), m_filter.end(), [](QChar c) { return c.unicode() < 128; });
        std::string needle = m_filter.toStdString();
        std::transform(needle.begin(), needle.end(), needle.begin(), asciiLower);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const BankRow &row = rows[i];
            const bool match =
                ascii ? containsFolded(row.description, needle) || containsFolded(row.reference, needle)
                      : QString::fromStdString(row.description).contains(m_filter, Qt::CaseInsensitive) ||
                            QString::fromStdString(row.reference).contains(m_filter, Qt::CaseInsensitive);
            if (match)
                m_order.push_back(static_cast<int>(i));
        }
    }
    if (m_sortColumn < 0)
        return;
    // Stable, so that equal keys keep the statement's order in either direction.
    const auto key = [&rows, this](int a, int b) {
        const BankRow &x = rows[static_cast<std::size_t>(a)];
        const BankRow &y = rows[static_cast<std::size_t>(b)];
        switch (m_sortColumn) {
        case dateColumn:
            return x.date < y.date;
        case descriptionColumn:
            return lessFolded(x.description, y.description);
        default:
            return x.cents < y.cents;
        }
    };
    if (m_sortOrder == Qt::AscendingOrder)
        std::stable_sort(m_order.begin(), m_order.end(), key);
    else
        std::stable_sort(m_order.begin(), m_order.end(), [&key](int a, int b) { return key(b, a); });
}

int RowTableModel::statementRowCount() const
{
    return m_statement ? static_cast<int>(m_statement->rows.size()) : 0;
}

std::size_t RowTableModel::statementRow(int row) const
{
    return m_ordered ? static_cast<std::size_t>(m_order[static_cast<std::size_t>(row)]) : static_cast<std::size_t>(row);
}

QString RowTableModel::rowsAsText(std::vector<int> tableRows) const
{
    std::sort(tableRows.begin(), tableRows.end());
    tableRows.erase(std::unique(tableRows.begin(), tableRows.end()), tableRows.end());
    QString text;
    for (int tableRow : tableRows) {
        if (tableRow < 0 || tableRow >= rowCount())
            continue;
        const BankRow &row = m_statement->rows[statementRow(tableRow)];
        text += cellText(row.date) + QLatin1Char('\t') + cellText(row.description) + QLatin1Char('\t') +
                QString::fromStdString(OstrelValue::formatCents(row.cents)) + QLatin1Char('\n');
    }
    return text;
}

int RowTableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_statement)
        return 0;
    return m_ordered ? static_cast<int>(m_order.size()) : static_cast<int>(m_statement->rows.size());
}

int RowTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QVariant RowTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const std::size_t position = statementRow(index.row());
    const BankRow &row = m_statement->rows[position];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case dateColumn:
            return QString::fromStdString(row.date);
        case descriptionColumn:
            return QString::fromStdString(row.description);
        case amountColumn:
            return QString::fromStdString(OstrelValue::formatCents(row.cents));
        }
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == amountColumn)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::FontRole:
        // Digits of equal width keep the amounts' decimal points in line.
        if (index.column() == amountColumn)
            return m_amountFont;
        return {};
    case centsRole:
        return QVariant::fromValue<qlonglong>(row.cents);
    case statementRowRole:
        return QVariant::fromValue<qulonglong>(position);
    }
    return {};
}

QVariant RowTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case dateColumn:
        return QStringLiteral("Date");
    case descriptionColumn:
        return QStringLiteral("Description");
    case amountColumn:
        return QStringLiteral("Amount");
    }
    return {};
}

Qt::ItemFlags RowTableModel::flags(const QModelIndex &index) const
{
    // Rows can be selected to copy them, never edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}
