#include "gui/row_table_model.h"

#include <QFontDatabase>

#include "values/ostrel_value.h"

RowTableModel::RowTableModel(QObject *parent)
    : QAbstractTableModel(parent), m_amountFont(QFontDatabase::systemFont(QFontDatabase::FixedFont))
{
}

void RowTableModel::setStatement(std::optional<Statement> statement)
{
    beginResetModel();
    m_statement = std::move(statement);
    endResetModel();
}

void RowTableModel::setStatement(const std::function<std::optional<Statement>()> &derive)
{
    beginResetModel();
    m_statement.reset();
    m_statement = derive();
    endResetModel();
}

int RowTableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_statement)
        return 0;
    return static_cast<int>(m_statement->rows.size());
}

int RowTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QVariant RowTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_statement || index.row() < 0 ||
        static_cast<std::size_t>(index.row()) >= m_statement->rows.size())
        return {};
    const BankRow &row = m_statement->rows[static_cast<std::size_t>(index.row())];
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
    // Rows are shown, never selected or edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemNeverHasChildren : Qt::NoItemFlags;
}
