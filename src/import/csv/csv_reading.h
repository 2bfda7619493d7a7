#pragma once

// What the standard and the lenient CSV readings share: reading the records below a header,
// with the choices that only the lenient reading makes.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "import/csv/csv_statement.h"
#include "import/csv/csv_tables.h"
#include "import/csv/csv_tokenizer.h"
#include "model/ostrel_error.h"
#include "values/date_evidence.h"
#include "values/ostrel_value.h"

namespace CSVReading {

using ColumnField = std::optional<size_t> CSVColumns::*;
ColumnField columnField(CSVTables::ColumnKind kind);

struct Options {
    // Cells per record that the header names; columns further right are no direction column.
    size_t headerWidth = 0;
    // The next header cell right of the description whose key is also a description name: it
    // describes the rows when the description column holds only direction words.
    std::optional<size_t> nextDescription;
    // Date cells with a time of day after the date, and year:month:day dates.
    bool lenientDates = false;
    // Per header cell, the direction words its name announces (lenient only; may be empty).
    std::vector<const CSVTables::DirectionHeader *> directionHeaders;
    // The day two-digit years are read against, taken once per file.
    std::chrono::year_month_day today = OstrelValue::today();

    // The default reading's mends, each with a warning: records that repeat the header are
    // skipped, amounts are checked against the balance column, balance lines in other
    // languages are recognised, an order no date proves is said to be unproven, and an account
    // column of several accounts gives one statement per account.
    bool mend = false;
    const CSVRecord *header = nullptr;  // for its repeats among the data
    std::string_view headerLanguage;    // a clue to the date order; empty for English names
    std::string headerCurrency;         // named in a money column's header: "Amount (EUR)"
    // The amount and balance columns were inferred from a file without header, so they may be
    // the wrong way round.
    bool inferredBalance = false;
};

// What a reading relied on, for the lenient warning.
struct Findings {
    bool datesWithTimes = false;
    bool datesWithColons = false;
    std::optional<size_t> directionColumn;
    bool directionFromHeader = false;  // the direction column's words came from its header's language
    bool balancesDisagree = false;     // some amounts match no reading of the balance column
    bool balancesSwapped = false;      // the amount and balance columns were the other way round
};

// The records below a header, walked from the first as often as a reading needs: split from
// the text anew on each walk, so that no list of them is ever built, or taken from a list.
class RecordWalk {
public:
    RecordWalk(std::string_view text, char delimiter, size_t from)
        : m_text(text), m_delimiter(delimiter), m_from(from)
    {
    }
    explicit RecordWalk(std::span<const CSVRecord> records) : m_records(records), m_listed(true) {}

    // Calls `visit` with each record in order until it returns false. A walk of the text
    // throws CSVStatement::QuotingStopped where its quoting fails.
    template <class Visit> void forEach(Visit &&visit) const
    {
        if (m_listed) {
            for (const CSVRecord &record : m_records) {
                if (!visit(record))
                    return;
            }
            return;
        }
        CSVStatement::Tokenizer tokenizer(m_text, m_delimiter, m_from);
        CSVRecord record;
        while (tokenizer.next(record)) {
            if (!visit(record))
                return;
        }
        if (const std::optional<CSVStatement::QuotingFault> fault = tokenizer.fault())
            throw CSVStatement::QuotingStopped{*fault, tokenizer.unclosedQuoteLine()};
    }

    // At least as many as the records, and not many more for a usual text: its lines.
    size_t sizeHint() const;

private:
    std::string_view m_text;
    char m_delimiter = ',';
    size_t m_from = 0;
    std::span<const CSVRecord> m_records;
    bool m_listed = false;
};

// One statement, or with `options.mend` one per account of the account column.
std::vector<Statement> readTable(const RecordWalk &records, const CSVColumns &columns,
                                 int64_t firstRecordNumber, DateOrder dateOrder, bool invert,
                                 const Options &options, Findings *findings = nullptr);
inline std::vector<Statement> readTable(std::span<const CSVRecord> records, const CSVColumns &columns,
                                        int64_t firstRecordNumber, DateOrder dateOrder, bool invert,
                                        const Options &options, Findings *findings = nullptr)
{
    return readTable(RecordWalk(records), columns, firstRecordNumber, dateOrder, invert, options, findings);
}

// The statements of the records below a header that `findHeader` found with `delimiter`, read
// as they are split. Nothing when the quoting below the header fails other than by an
// unclosed quoted field (the next delimiter may serve); throws OstrelError for that one, and
// for what `readTable` refuses.
template <class Read>
std::optional<std::vector<Statement>> readBelowHeader(std::string_view text, char delimiter, size_t from,
                                                      Read &&read)
{
    const auto answer = [](const CSVStatement::QuotingStopped &stop) {
        if (stop.fault == CSVStatement::QuotingFault::unclosed)
            throwInvalid(CSVStatement::unclosedBelowHeaderMessage(stop.line));
    };
    try {
        return read(RecordWalk(text, delimiter, from));
    } catch (const CSVStatement::QuotingStopped &stop) {
        answer(stop);
    } catch (const OstrelError &) {
        // A fault further down was found before any row was read, and still comes first.
        if (const std::optional<CSVStatement::QuotingStopped> stop =
                CSVStatement::quotingStopBelow(text, delimiter, from))
            answer(*stop);
        else
            throw;
    }
    return std::nullopt;
}

// The default reading's changes to a header's columns: an account column that only the
// lenient names know ("Account Name"), and the booking date where a value date came first.
void mendColumns(const CSVRecord &header, CSVColumns &columns);

// The currency that a money column's header names ("Amount (EUR)", "Betrag in EUR"), in upper
// case; empty when it names none.
std::string currencyInHeader(std::string_view cell);

// An opening or closing balance line in the languages of the tables ("Saldo anterior",
// "Endsaldo"). `startOnly` takes a text that begins with a phrase; otherwise the whole text
// must be the phrase.
enum class BalanceLine { none, opening, closing };
BalanceLine balanceLineInAnyLanguage(std::string_view text, bool startOnly);

// An amount cell's value as OstrelValue::parseAmount reads it, found without its general
// decoding for the usual "-1234.56" and "1,234.56": every row reads two such cells.
std::optional<int64_t> cellAmount(std::string_view cell);

// True when `word` is one of the space-separated words of `words` (the tables' word lists).
bool isListedWord(std::string_view words, std::string_view word);

// A date cell as the lenient reading sees it: without a time of day after the date, and with
// year:month:day written with hyphens (in `buffer`). Notes in `findings` what it allowed.
std::string_view lenientDateCell(std::string_view cell, std::string &buffer, Findings &findings);

// Checks the amounts of a statement's rows, in record order, against the balance written on
// each (`balances`, nothing where a row has none) as the default reading does, with its
// warnings and the opening and closing balances it fills in. `recordNumbers` name the rows.
void checkRunningBalances(Statement &statement, std::span<const int64_t> recordNumbers,
                          std::span<const std::optional<int64_t>> balances);

// The date-order evidence every reader shares.
using OstrelDateEvidence::DateShape;
using OstrelDateEvidence::dateShape;
using OstrelDateEvidence::swapMonthAndDay;

}  // namespace CSVReading
