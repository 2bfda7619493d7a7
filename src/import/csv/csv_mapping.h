#pragma once

// Reading a delimited text exactly as the user said: which column is which, how dates and
// amounts are written, and which records are not rows. Nothing is guessed.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/statement.h"

// What a column of the file holds.
enum class CSVRole {
    ignored,
    date,
    description,
    payee,
    reference,
    amount,
    debit,
    credit,
    direction,
    balance,
    account,
    currency
};

// The name the user and the profile files know a role by ("date", "debit", ...).
std::string_view roleName(CSVRole role);
std::optional<CSVRole> roleFromName(std::string_view name);

// RFC 4180 quotes; or every delimiter splits, and only quotes around a whole field are taken
// off, for banks that write quotes inside quoted fields without doubling them.
enum class CSVQuoting { standard, none };
enum class CSVDecimal { automatic, point, comma };  // what separates the cents
// `inverted` changes the sign of every amount; `card` changes it only for single amounts, as
// card exports write charges as positive numbers, while debit and credit columns keep theirs.
enum class CSVSign { asWritten, inverted, card };
enum class CSVDateOrder { dayFirst, monthFirst, yearFirst };

// A record whose cell in `column` (from 0) is `text`, trimmed and in any letter case, is no row.
struct CSVSkipRule {
    size_t column = 0;
    std::string text;

    friend bool operator==(const CSVSkipRule &, const CSVSkipRule &) = default;
};

struct CSVMapping {
    std::string encoding;  // an ICU name; empty reads UTF-8, else Windows-1252
    char delimiter = ',';
    CSVQuoting quoting = CSVQuoting::standard;
    size_t linesBeforeHeader = 0;  // lines above the header (or the first row) that are not read
    bool hasHeader = true;
    std::vector<CSVRole> roles;  // per column, left to right; columns further right are ignored
    // With a direction column: the words (any letter case) that mean money out and money in.
    std::vector<std::string> outWords;
    std::vector<std::string> inWords;
    CSVDateOrder dateOrder = CSVDateOrder::dayFirst;
    // A pattern such as "dd.MM.yy" or "yyyyMMdd" (d, M, y; MMM for an English month name)
    // replaces the order when set.
    std::string datePattern;
    bool ignoreTime = true;  // text after the date (a time of day, a zone) is not read
    CSVDecimal decimal = CSVDecimal::automatic;
    CSVSign sign = CSVSign::asWritten;
    std::vector<CSVSkipRule> skip;

    friend bool operator==(const CSVMapping &, const CSVMapping &) = default;
};

namespace CSVStatement {

// The statements of `text` (already decoded) read with `mapping`: one per account when an
// account column holds several. Row numbers in warnings count the file's records from 1, the
// lines above the header included. Throws OstrelError with a plain message when the mapping
// cannot apply (no date or amount column, a column beyond the records) or no row can be read.
std::vector<Statement> parseMapped(std::string_view text, const CSVMapping &mapping);

// Throws the message `parseMapped` gives for a mapping that cannot apply to any file.
void checkMapping(const CSVMapping &mapping);

// The file's bytes decoded in the mapping's encoding, then read as `parseMapped` reads.
std::vector<Statement> parseMappedBytes(std::string_view bytes, const CSVMapping &mapping);

// The bytes as text in `encoding` (empty: UTF-8, else Windows-1252); throws OstrelError.
std::string decodedForMapping(std::string_view bytes, const std::string &encoding);

// A field split without quoting, without the quotes around it if it has them.
std::string_view unquotedField(std::string_view field);

// The records of `text` as the mapping splits them, after the lines above the header; at most
// `limit` of them.
std::vector<std::vector<std::string>> mappedRecords(std::string_view text, const CSVMapping &mapping,
                                                    size_t limit);

// The date of a cell as the mapping reads dates, ISO; nothing when it is no date.
std::optional<std::string> mappedDate(std::string_view cell, const CSVMapping &mapping,
                                      const std::chrono::year_month_day &today);

// The cents of a cell as the mapping reads amounts, as written (no sign convention applied).
std::optional<int64_t> mappedAmount(std::string_view cell, CSVDecimal decimal);

// How the automatic readings would read `text`, as a mapping to start the user's from: the
// header's known columns, else a guess per column (dates, amounts, text). Nothing when the
// text has no records at all.
std::optional<CSVMapping> guessedMapping(std::string_view text);

}  // namespace CSVStatement
