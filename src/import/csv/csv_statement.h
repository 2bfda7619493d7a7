#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "import/csv/csv_record.h"
#include "model/date_order.h"
#include "model/row_text.h"
#include "model/statement.h"

// The position of each known column in a header record, or nothing.
struct CSVColumns {
    std::optional<size_t> date;
    std::optional<size_t> description;
    std::optional<size_t> reference;
    std::optional<size_t> amount;
    std::optional<size_t> debit;
    std::optional<size_t> credit;
    std::optional<size_t> balance;
    std::optional<size_t> account;
    std::optional<size_t> currency;
    // Only in the default reading: the counterparty, the posting type and the purpose, each
    // apart from the description. The standard reading leaves them empty.
    std::optional<size_t> payee;
    std::optional<size_t> postingType;
    std::optional<size_t> purpose;

    friend bool operator==(const CSVColumns &, const CSVColumns &) = default;
};

namespace CSVStatement {

// The records of `text` split at `delimiter` (",", ";", tab or "|"), with RFC 4180 quoting
// read leniently. Records without visible content are dropped. Throws OstrelError for an
// unclosed or malformed quoted field.
std::vector<CSVRecord> records(std::string_view text, char delimiter);

// A header cell as a comparable key: lower case, runs of other characters as one space.
std::string headerKey(std::string_view cell);

// A header cell as the lenient reading compares it: the cell without a currency in brackets
// at its end, camelCase split, accents and other marks removed (Währung gives wahrung), then
// made a key as `headerKey` makes it.
std::string foldedKey(std::string_view cell);

// The known columns of a header record, each at its leftmost matching cell. The standard
// reading's description is the leftmost payee, posting type, purpose or description cell; with
// `RowText::payeeAndPurpose` each of those keeps its own column.
CSVColumns columns(const CSVRecord &header, RowText rowText = RowText::standard);

// The rows and balances of the records below a header. `firstRecordNumber` is how warnings
// name the first of them. Throws OstrelError when no row can be read or the records name
// two accounts or two currencies. Two-digit years are read against `today`.
Statement readRecords(std::span<const CSVRecord> records, const CSVColumns &columns,
                      int64_t firstRecordNumber, DateOrder dateOrder, bool invert,
                      const std::chrono::year_month_day &today);

// The statements of a bank CSV text: finds the delimiter and the header itself, or reads a
// header-less date, description, amount file. `mend` adds the default reading's mends, each
// with a warning (repeated headers skipped, amounts checked against balances, one statement
// per account, ...); without it there is exactly one statement. Throws OstrelError when the
// text cannot be read.
// `rowText` says whether descriptions are split into payee and purpose.
std::vector<Statement> readStatements(std::string_view text, DateOrder dateOrder, bool invert, bool mend,
                                      RowText rowText = RowText::standard);

// The standard reading's one statement.
Statement parse(std::string_view text, DateOrder dateOrder, bool invert, RowText rowText = RowText::standard);

// The statement of a bank CSV text whose header the standard reading does not know (column
// names in other languages, direction columns, dates with times), with a warning beginning
// "Read leniently: " that says what was recognised. For a text that `parse` refuses; throws
// OstrelError when this reading fails too. Mended as `readStatements` mends.
std::vector<Statement> readStatementsLeniently(std::string_view text, DateOrder dateOrder, bool invert);

// The lenient reading of a text of one account (else "CSV contains multiple accounts.").
Statement parseLenient(std::string_view text, DateOrder dateOrder, bool invert);

// True when `text` begins like an opening or closing balance line; the same answers as the
// two balance patterns applied case-insensitively, quickly for the usual transaction text.
bool isOpeningBalanceText(std::string_view text);
bool isClosingBalanceText(std::string_view text);

}  // namespace CSVStatement
