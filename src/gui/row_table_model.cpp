/*
 * Presents a shown statement's rows as a four-column Qt table model that can filter, sort and show
 * the rows duplicate removal took out, each struck through. setShown or setStatement loads
 * m_shown. rebuildListed then fills m_listed, a merge of shown and removed rows in stored order,
 * but only while removed rows are shown and some exist. rebuildOrder then fills m_order, mapping
 * table rows to listed positions, but only while a filter or sort is active. Every setter resets
 * the model around these steps, and rebuildListed must run first because rebuildOrder counts and
 * reads listed positions.
 */
#include "gui/row_table_model.h"

#include <algorithm>
#include <cctype>
#include <iterator>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPalette>

#include "values/ostrel_value.h"

namespace {

// Only A to Z are folded; every other byte, UTF-8 lead and continuation bytes included, comes back
// unchanged, so multibyte text keeps its encoding.
char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case-insensitive for ASCII letters; other bytes must match exactly, which is right for an
// ASCII needle and for any needle in the letter case the statement uses.
QString qText(std::string_view text)
{
    // The size is passed because a string_view need not end in a null byte.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Only haystack bytes are folded here, so the caller must lower the needle first, as rebuildOrder
// does.
bool containsFolded(std::string_view haystack, const std::string &lowerNeedle)
{
    return std::search(haystack.begin(), haystack.end(), lowerNeedle.begin(), lowerNeedle.end(),
                       [](char a, char b) { return asciiLower(a) == b; }) != haystack.end();
}

QString cellText(std::string_view view)
{
    // The view is copied into an owned string so the replacement can edit it.
    std::string text(view);
    // A tab or line break inside a cell would split the copied row.
    std::replace_if(
        text.begin(), text.end(), [](char c) { return c == '\t' || c == '\n' || c == '\r'; }, ' ');
    return QString::fromStdString(text);
}

}  // namespace

// The system fixed-width font is kept for the amount column; the FontRole case returns it.
RowTableModel::RowTableModel(QObject *parent)
    : QAbstractTableModel(parent), m_amountFont(QFontDatabase::systemFont(QFontDatabase::FixedFont))
{
}

void RowTableModel::setShown(const ShownStatement &shown, uint64_t revision)
{
    // An equal revision means this content is already loaded, so the reset and both rebuilds are
    // skipped.
    if (m_revision == revision)
        return;
    beginResetModel();
    m_shown = shown;
    m_revision = revision;
    rebuildListed();
    rebuildOrder();
    endResetModel();
}

void RowTableModel::setStatement(std::optional<Statement> statement)
{
    beginResetModel();
    // A given statement is moved into a shared ImportedStatement; with none, the model holds a
    // default ShownStatement.
    m_shown = statement ? ShownStatement(std::make_shared<const ImportedStatement>(std::move(*statement)),
                                         nullptr, false, std::nullopt, std::nullopt)
                        : ShownStatement();
    // Clearing the revision makes the next setShown reload whatever revision it brings.
    m_revision.reset();
    rebuildListed();
    rebuildOrder();
    endResetModel();
}

void RowTableModel::setFilter(const QString &text)
{
    if (text == m_filter)
        return;
    // A filter changes only which listed rows appear and in what order, so m_listed is left as it
    // is.
    beginResetModel();
    m_filter = text;
    rebuildOrder();
    endResetModel();
}

void RowTableModel::setShowRemoved(bool on)
{
    if (on == m_showRemoved)
        return;
    beginResetModel();
    m_showRemoved = on;
    rebuildListed();
    rebuildOrder();
    endResetModel();
}

void RowTableModel::rebuildListed()
{
    // An empty m_listed means listed position equals shown index; storedRow, description,
    // reference and data all test for this.
    m_listed.clear();
    if (!m_showRemoved || !m_shown)
        return;
    const std::vector<uint32_t> removed = m_shown.removedRows();
    // With nothing removed the plain mapping serves, so m_listed stays empty even while removed
    // rows are shown.
    if (removed.empty())
        return;
    // Both lists are in stored order: merged, every row stands where the statement has it.
    m_listed.reserve(m_shown.size() + removed.size());
    std::size_t next = 0;
    // Both lists must be ascending. Example: shown rows stored at 0, 2, 5 and removed rows 1, 3
    // give (0,0), (1,-1), (2,1), (3,-1), (5,2), where -1 marks a row with no shown index.
    for (std::size_t i = 0; i < m_shown.size(); ++i) {
        const auto stored = static_cast<uint32_t>(m_shown.storedIndex(i));
        for (; next < removed.size() && removed[next] < stored; ++next)
            m_listed.push_back({removed[next], -1});
        m_listed.push_back({stored, static_cast<int64_t>(i)});
    }
    // Removed rows stored after the last shown row go at the end.
    for (; next < removed.size(); ++next)
        m_listed.push_back({removed[next], -1});
}

std::size_t RowTableModel::listedCount() const
{
    if (!m_shown)
        return 0;
    return m_listed.empty() ? m_shown.size() : m_listed.size();
}

const BankRow &RowTableModel::storedRow(std::size_t listed) const
{
    // A listed position becomes a stored index either through the shown statement or through the
    // merged entry.
    const std::size_t stored = m_listed.empty() ? m_shown.storedIndex(listed) : m_listed[listed].stored;
    return m_shown.stored().rows[stored];
}

std::string_view RowTableModel::description(std::size_t listed) const
{
    // When originalTexts holds for the position, the stored row's own text is returned; otherwise
    // the shown statement's text at the row's shown index.
    if (originalTexts(listed))
        return storedRow(listed).description;
    return m_shown.description(m_listed.empty() ? listed : static_cast<std::size_t>(m_listed[listed].shown));
}

std::string_view RowTableModel::reference(std::size_t listed) const
{
    if (originalTexts(listed))
        return storedRow(listed).reference;
    return m_shown.reference(m_listed.empty() ? listed : static_cast<std::size_t>(m_listed[listed].shown));
}

void RowTableModel::sort(int column, Qt::SortOrder order)
{
    if (column == m_sortColumn && order == m_sortOrder)
        return;
    beginResetModel();
    // Any column outside 0 to columnCount_ - 1 becomes -1, which keeps statement order.
    m_sortColumn = column >= 0 && column < columnCount_ ? column : -1;
    m_sortOrder = order;
    rebuildOrder();
    endResetModel();
}

void RowTableModel::rebuildOrder()
{
    m_order.clear();
    // With no filter and no sort, m_order stays empty and listedRow passes table rows straight
    // through.
    m_ordered = m_shown && (m_sortColumn >= 0 || !m_filter.isEmpty());
    if (!m_ordered)
        return;
    const std::size_t count = listedCount();
    m_order.reserve(count);
    if (m_filter.isEmpty()) {
        for (std::size_t i = 0; i < count; ++i)
            m_order.push_back(static_cast<int>(i));
    } else {
        // An all-ASCII filter takes the byte-wise search. Otherwise QString's case-insensitive
        // contains folds non-ASCII letters too, at the cost of converting each text.
        const bool ascii =
            std::all_of(m_filter.begin(), m_filter.end(), [](QChar c) { return c.unicode() < 128; });
        // The needle is lowered once here, as containsFolded expects.
        std::string needle = m_filter.toStdString();
        std::transform(needle.begin(), needle.end(), needle.begin(), asciiLower);
        for (std::size_t i = 0; i < count; ++i) {
            const std::string_view descriptionText = description(i), referenceText = reference(i),
                                   payeeText = payee(i);
            const bool match = ascii ? containsFolded(descriptionText, needle) ||
                                           containsFolded(referenceText, needle) ||
                                           containsFolded(payeeText, needle)
                                     : qText(descriptionText).contains(m_filter, Qt::CaseInsensitive) ||
                                           qText(referenceText).contains(m_filter, Qt::CaseInsensitive) ||
                                           qText(payeeText).contains(m_filter, Qt::CaseInsensitive);
            if (match)
                m_order.push_back(static_cast<int>(i));
        }
    }
    if (m_sortColumn < 0)
        return;
    // Each row's key is made once: the first eight bytes compared as one number, the rest of a
    // text only where those meet. The place before sorting comes last, so that equal keys keep
    // the statement's order in either direction.
    struct Keyed {
        // Up to eight leading bytes packed big-endian, so unsigned comparison matches byte order.
        uint64_t prefix;
        // Offset of the remaining bytes in folded. An offset stays valid when folded reallocates;
        // a pointer would not.
        uint32_t rest;
        // Count of bytes past the prefix; zero when the whole text fits in it.
        uint32_t restLength;
        // Listed position; it is the final tie-break and the sort's output.
        int row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(m_order.size());
    std::string folded;  // the texts as compared, one after another
    for (int row : m_order) {
        const auto x = static_cast<std::size_t>(row);
        Keyed key{0, 0, 0, row};
        if (m_sortColumn == amountColumn) {
            // Flipping the top bit turns signed order into unsigned order: -1 becomes
            // 0x7FFF...FFFF and 0 becomes 0x8000...0000, so debits sort below credits.
            key.prefix = static_cast<uint64_t>(cents(x)) ^ (uint64_t{1} << 63);
        } else {
            const std::string_view text = m_sortColumn == dateColumn    ? date(x)
                                          : m_sortColumn == payeeColumn ? payee(x)
                                                                        : description(x);
            const std::size_t start = folded.size();
            // Each byte is an ASCII digit, most significant first, so year, month and day compare
            // as one number and there is no rest.
            if (m_sortColumn == dateColumn && text.size() == 10 && text[4] == '-' && text[7] == '-') {
                // YYYY-MM-DD: its eight digits are the whole key.
                for (const std::size_t at : {0, 1, 2, 3, 5, 6, 8, 9})
                    key.prefix = key.prefix << 8 | static_cast<unsigned char>(text[at]);
                keyed.push_back(key);
                continue;
            }
            // Dates in other shapes are compared as written; payee and description are lowered
            // first.
            if (m_sortColumn == dateColumn)
                folded.append(text);
            else
                std::transform(text.begin(), text.end(), std::back_inserter(folded), asciiLower);
            // Shorter texts are padded with zero bytes, so "ab" packs to 0x6162000000000000 and
            // sorts before "abc", as a byte compare would.
            const std::size_t head = std::min<std::size_t>(8, text.size());
            for (std::size_t i = 0; i < 8; ++i)
                key.prefix =
                    key.prefix << 8 | (i < head ? static_cast<unsigned char>(folded[start + i]) : 0u);
            key.rest = static_cast<uint32_t>(start + head);
            key.restLength = static_cast<uint32_t>(text.size() - head);
        }
        keyed.push_back(key);
    }
    const bool ascending = m_sortOrder == Qt::AscendingOrder;
    // The prefix decides most pairs. The stored rest is compared only when prefixes meet, and the
    // direction flag flips each result.
    std::sort(keyed.begin(), keyed.end(), [&folded, ascending](const Keyed &a, const Keyed &b) {
        if (a.prefix != b.prefix)
            return ascending == (a.prefix < b.prefix);
        if (a.restLength != 0 || b.restLength != 0) {
            const int order = std::string_view(folded.data() + a.rest, a.restLength)
                                  .compare(std::string_view(folded.data() + b.rest, b.restLength));
            if (order != 0)
                return ascending == (order < 0);
        }
        return a.row < b.row;
    });
    // There is one key per row in m_order, so the sorted rows overwrite it in place.
    for (std::size_t i = 0; i < keyed.size(); ++i)
        m_order[i] = keyed[i].row;
}

std::string_view RowTableModel::payee(std::size_t listed) const
{
    // In redaction the payee is blank unless originalTexts holds for the position.
    if (m_shown.redacted() && !originalTexts(listed))
        return {};
    return storedRow(listed).payee;
}

int RowTableModel::statementRowCount() const
{
    return static_cast<int>(listedCount());
}

std::size_t RowTableModel::listedRow(int row) const
{
    // Expects row within rowCount(); m_order is indexed without a check.
    return m_ordered ? static_cast<std::size_t>(m_order[static_cast<std::size_t>(row)])
                     : static_cast<std::size_t>(row);
}

QString RowTableModel::rowsAsText(std::vector<int> tableRows) const
{
    // Sorting and dropping duplicates copies each row once, in table order, whatever order the
    // selection came in.
    std::sort(tableRows.begin(), tableRows.end());
    tableRows.erase(std::unique(tableRows.begin(), tableRows.end()), tableRows.end());
    QString text;
    for (int tableRow : tableRows) {
        // Rows outside the table are skipped rather than read.
        if (tableRow < 0 || tableRow >= rowCount())
            continue;
        const std::size_t row = listedRow(tableRow);
        // One tab-separated line per row: date, payee, description, then the amount formatted as
        // the table shows it.
        text += cellText(date(row)) + QLatin1Char('\t') + cellText(payee(row)) + QLatin1Char('\t') +
                cellText(description(row)) + QLatin1Char('\t') +
                QString::fromStdString(OstrelValue::formatCents(cents(row))) + QLatin1Char('\n');
    }
    return text;
}

int RowTableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_shown)
        return 0;
    // With a filter or sort the table shows m_order's rows, which may be fewer than the listed
    // ones.
    return m_ordered ? static_cast<int>(m_order.size()) : static_cast<int>(listedCount());
}

int RowTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : columnCount_;
}

QVariant RowTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= rowCount())
        return {};
    const std::size_t position = listedRow(index.row());
    // Removed and redacted cells share the struck, greyed style below; only their tooltips differ.
    const bool gone = removed(position);
    // Texts that redaction takes out, shown while removed rows are.
    const bool redactedText = m_showRemoved && m_shown.redacted() &&
                              (index.column() == payeeColumn || index.column() == descriptionColumn);
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case dateColumn:
            return qText(date(position));
        case payeeColumn:
            return qText(payee(position));
        case descriptionColumn:
            return qText(description(position));
        case amountColumn:
            return QString::fromStdString(OstrelValue::formatCents(cents(position)));
        }
        return {};
    case Qt::TextAlignmentRole:
        if (index.column() == amountColumn)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return {};
    case Qt::FontRole: {
        // Digits of equal width keep the amounts' decimal points in line.
        if (!gone && !redactedText)
            return index.column() == amountColumn ? QVariant(m_amountFont) : QVariant();
        // Struck through: shown, but not in the export.
        QFont font = index.column() == amountColumn ? m_amountFont : QGuiApplication::font();
        font.setStrikeOut(true);
        return font;
    }
    case Qt::ForegroundRole:
        if (gone || redactedText)
            return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Text);
        return {};
    case Qt::ToolTipRole:
        if (gone)
            return tr("Removed as a repeat of an earlier row: not exported and not counted.");
        if (redactedText)
            return tr("Sharing mode takes this text out of the export.");
        return {};
    // Raw integer cents, unformatted, for callers that need the number.
    case centsRole:
        return QVariant::fromValue<qlonglong>(cents(position));
    case statementRowRole:
        // A removed row has no shown index, so it gets no value; otherwise the shown index, taken
        // directly when m_listed is empty.
        if (gone)
            return {};
        return QVariant::fromValue<qulonglong>(
            m_listed.empty() ? position : static_cast<std::size_t>(m_listed[position].shown));
    case removedRole:
        return gone;
    }
    return {};
}

QVariant RowTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and other roles fall back to the base class.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case dateColumn:
        return tr("Date");
    case payeeColumn:
        return tr("Payee");
    case descriptionColumn:
        return tr("Description");
    case amountColumn:
        return tr("Amount");
    }
    return {};
}

Qt::ItemFlags RowTableModel::flags(const QModelIndex &index) const
{
    // Rows can be selected to copy them, never edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren
                           : Qt::NoItemFlags;
}
