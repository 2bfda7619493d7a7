#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/statement.h"

// The contents of one BAI2 account: summaries, transaction details, funds availability and
// minor units. Used only by the BAI2 reader; every failure throws OstrelError.
namespace BAI2Statement {

// Exact running control total in the file's own minor units. Every amount is below 10^15
// and a 32 MiB file holds fewer than 2^25 of them, so 128 bits never overflow.
__extension__ typedef __int128 ControlTotal;

// A record's values, numbered from 1 after its code: views into the text being read, which
// outlives them. A file of half a million details then costs no string per field.
using Fields = std::vector<std::string_view>;

// No record of a real file comes near this many fields, not even with its continuations; past
// it a record is refused before its fields take memory in proportion to its commas. `line` is
// where the record begins.
inline constexpr size_t maxRecordFields = 10'000;
[[noreturn]] void failTooManyFields(std::string_view code, size_t line, bool withContinuations = false);

// Refuses the file with "BAI2 line `line` " and `rest`, the sentence's predicate ("has an
// invalid ...").
[[noreturn]] void failOnLine(size_t line, std::string_view rest);

// The field at a 1-based position (the first value after a record code is 1), or nothing
// past the end.
const std::string_view *fieldAt(const Fields &fields, size_t position);

// A signed whole number below 10^15 in magnitude ("+", "-", digits and nothing else).
std::optional<int64_t> bai2Amount(std::string_view text);

// A signed whole number that fits 64 bits.
std::optional<int64_t> wholeInteger(std::string_view text);

// True when a trailer's total reads as `total`: an optional sign, digits and an optional
// fraction of zeros. A missing, empty or unreadable field is a difference.
bool totalMatches(const std::string_view *field, ControlTotal total);

// True when a trailer's count is the whole integer `count`.
bool countMatches(const std::string_view *field, int64_t count);

// `amount` in the minor unit of `currency` as cents; throws for a fraction of a cent, naming
// `line`, where the amount's record begins, or for an invalid currency code, naming the
// account's `accountLine`.
int64_t minorUnitsToCents(int64_t amount, const std::string &currency, size_t line, size_t accountLine);

// How many fields the funds-availability group at the 1-based `position` takes (0 past
// the end); throws for an unknown funds type or a bad distribution count, naming `line`.
size_t fundsFieldCount(const Fields &fields, size_t position, size_t line);

// One account from its "03" record to its "49" trailer: the statement being built, the
// summaries and the detail not yet read, and the control total and record count that the
// trailer is checked against. The summaries and the detail are views into the text read
// until they are read or `holdPendingFields` copies them.
class Account {
public:
    // The account of an "03" record on line `line`: its number, its currency (already
    // defaulted to the group's), the summary fields from value 3 on and the group's as-of
    // date. `lenient` reads the forms that real banks write where the standard reading would
    // refuse them.
    Account(std::string number, std::string currency, Fields summary, std::string asOfDate, size_t line,
            bool lenient = false);
    Account(const Account &) = delete;
    Account &operator=(const Account &) = delete;

    // A record read inside the account, counted for the trailer (its header included).
    void countRecord() { ++m_records; }

    // A "16" record beginning on line `line`: the pending summaries and the previous detail
    // are read, and this one waits for its continuations.
    void addDetail(const Fields &values, size_t line);

    // An "88" record, after a record with the code `previousCode`: it continues the "03"
    // record and its continuations, or else the pending detail. False when there is nothing
    // to continue.
    bool continueRecord(const Fields &values, std::string_view previousCode);

    // Copies the fields still pending into the account's own storage, for a caller about to
    // reuse the text they view.
    void holdPendingFields();

    // The "49" record: reads what is pending, checks the trailer's total and count and gives
    // the finished statement.
    Statement close(const Fields &trailer);

    ControlTotal total() const { return m_total; }

    // The summary fields gathered from the "03" record and its continuations, not yet read.
    size_t summaryFields() const { return m_summary.size(); }

private:
    void applySummaries();
    void emitDetail();
    void extendDetail(const Fields &values);

    Statement m_statement;
    std::string m_asOfDate;
    bool m_lenient;
    ControlTotal m_total = 0;
    int64_t m_records = 1;
    size_t m_line;  // where the "03" record begins
    Fields m_summary;
    bool m_hasDetail = false;
    Fields m_detail;  // reused from detail to detail, so that its room is taken once
    size_t m_detailLine = 0;
    // The detail's last field when continuations joined text to it; the last view then shows it.
    std::optional<std::string> m_detailText;
    std::vector<char> m_held;       // what holdPendingFields copied
    size_t m_untypedSummaries = 0;  // lenient: summaries without their type code
    size_t m_skippedDetails = 0;    // lenient: details without an amount
};

}  // namespace BAI2Statement
