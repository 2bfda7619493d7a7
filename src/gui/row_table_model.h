#pragma once

#include <functional>
#include <optional>

#include <QAbstractTableModel>
#include <QFont>

#include "model/statement.h"

// The rows of the shown statement as a read-only table of Date, Description and Amount.
// A new statement is one model reset; cell texts are made when a cell is drawn.
class RowTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { dateColumn, descriptionColumn, amountColumn, columnCount_ };
    // The row's amount in cents, for callers that want the value rather than the text.
    static constexpr int centsRole = Qt::UserRole + 1;

    explicit RowTableModel(QObject *parent = nullptr);

    // Shows `statement`'s rows, or none.
    void setStatement(std::optional<Statement> statement);
    // Shows the rows of the statement that `derive` gives. The rows shown so far are released
    // before `derive` runs, so that a large statement is never held twice.
    void setStatement(const std::function<std::optional<Statement>()> &derive);
    const std::optional<Statement> &statement() const { return m_statement; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    std::optional<Statement> m_statement;
    QFont m_amountFont;
};
