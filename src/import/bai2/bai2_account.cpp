/*
 * Turns one BAI2 account group into a Statement. The account-header summary fields, and the
 * pending transaction detail, are kept as string views until the next record makes them final.
 * addDetail and close first run applySummaries, which reads type codes and amounts, sums them into
 * the control total, and takes 010 and 015 as the opening and closing balances. They then run
 * emitDetail, which turns the pending detail into a row. continueRecord appends continuation
 * fields to the summary or the detail. holdPendingFields copies every pending view into a buffer
 * the account owns, so the viewed input may go away. close finally checks the trailer's total and
 * record count against the running values, and a mismatch only adds a warning.
 */
#include "import/bai2/bai2_account.h"

#include <cstdlib>

#include "model/ostrel_error.h"
#include "values/pattern.h"
#include "values/text.h"

namespace BAI2Statement {
namespace {

// Holds the magnitude of a control total of up to 36 digits, because 10^36 is below 2^128.
__extension__ typedef unsigned __int128 UnsignedTotal;

// Fifteen significant digits keep an amount below 10^15, so the ×100 for zero-digit currencies
// stays below 10^17.
constexpr size_t amountDigits = 15;  // amounts stay below 10^15
// Bounds the count of a D availability group, so fundsFieldCount returns at most 2 + 2 × 1000
// fields.
constexpr int64_t maxDistributions = 1000;
constexpr std::string_view accountTrailerWarning =
    "BAI2 account trailer total or record count differs from the records.";

// A null field comes from fieldAt for a position past the end, and it is treated like an empty
// one.
bool isEmptyOrMissing(const std::string_view *field)
{
    return !field || field->empty();
}

// A number as BAI2 writes it: an optional sign, digits and, where `fraction` allows, a full
// stop with more digits.
struct Number {
    bool negative = false;
    // An empty view means the value is zero, for example "000" or "-0".
    std::string_view significant;  // the whole digits without their leading zeros
    bool wholeValue = true;        // false when a fraction has a digit other than 0
};

// A plain loop: every amount and code of a file passes here, and the library's character-set
// search costs several times as much.
bool allDigits(std::string_view text)
{
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Example with fraction allowed, "-00120.50": negative, significant "120", wholeValue false.
// Without fraction the "." is never split off, so allDigits rejects it. A bare sign, or "" before
// the point, is rejected. "12." is accepted with wholeValue true.
std::optional<Number> readNumber(std::string_view text, bool fraction = false)
{
    Number number;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        number.negative = text[0] == '-';
        text.remove_prefix(1);
    }
    std::string_view decimals;
    if (const size_t point = fraction ? text.find('.') : std::string_view::npos;
        point != std::string_view::npos) {
        decimals = text.substr(point + 1);
        text = text.substr(0, point);
    }
    if (text.empty() || !allDigits(text) || !allDigits(decimals))
        return std::nullopt;
    const size_t firstNonZero = text.find_first_not_of('0');
    number.significant =
        firstNonZero == std::string_view::npos ? std::string_view() : text.substr(firstNonZero);
    number.wholeValue = decimals.find_first_not_of('0') == std::string_view::npos;
    return number;
}

// The magnitude of significant digits that `Unsigned` holds (the caller checks their count).
template <typename Unsigned> Unsigned magnitudeOf(std::string_view significant)
{
    // Cannot overflow because callers cap the digit count first, at 15, 19 or 36 digits for the
    // type used.
    Unsigned value = 0;
    for (char c : significant)
        value = value * 10 + static_cast<unsigned>(c - '0');
    return value;
}

// A summary type code: three characters that read as a whole integer.
bool isTypeCode(std::string_view field)
{
    // Example: "010" passes and "1a0" fails. Since wholeInteger allows a sign, "-10" also counts
    // as three characters that read as an integer.
    return field.size() == 3 && wholeInteger(field);
}

int minorUnitDigits(const std::string &currency)
{
    // Every code not listed here, as long as the pattern accepts it, gets 2 digits.
    static constexpr std::string_view none[] = {"BIF", "CLP", "DJF", "GNF", "ISK", "JPY", "KMF", "KRW", "PYG",
                                                "RWF", "UGX", "UYI", "VND", "VUV", "XAF", "XOF", "XPF"};
    static constexpr std::string_view three[] = {"BHD", "IQD", "JOD", "KWD", "LYD", "OMR", "TND"};
    static constexpr std::string_view four[] = {"CLF", "UYW"};
    for (std::string_view code : none) {
        if (code == currency)
            return 0;
    }
    for (std::string_view code : three) {
        if (code == currency)
            return 3;
    }
    for (std::string_view code : four) {
        if (code == currency)
            return 4;
    }
    return 2;
}

// The currency pattern runs at every conversion; an account converts many amounts in one
// currency, so the last answer is kept per thread. Gives the minor-unit digits, or nothing
// for an invalid code.
std::optional<int> currencyDigits(const std::string &currency)
{
    thread_local std::string lastCurrency;
    thread_local std::optional<int> lastDigits;
    // Separate from lastCurrency so that the first call is evaluated even when the currency is
    // empty.
    thread_local bool known = false;
    if (!known || currency != lastCurrency) {
        lastDigits = OstrelPattern::matches("^[A-Z]{3}$", currency)
                         ? std::optional<int>(minorUnitDigits(currency))
                         : std::nullopt;
        lastCurrency = currency;
        known = true;
    }
    return lastDigits;
}

// Joins the values from index `from` onwards, putting a comma between each pair and none before
// the first.
void appendJoined(std::string &out, const Fields &values, size_t from)
{
    for (size_t i = from; i < values.size(); ++i) {
        if (i > from)
            out.push_back(',');
        out.append(values[i]);
    }
}

[[noreturn]] void failFractionalCent(size_t line)
{
    throwInvalid("BAI2 amount on line " + std::to_string(line) + " contains a fractional cent.");
}

std::string counted(size_t count, const char *one, const char *many)
{
    // Example: count 2 gives "Read leniently: 2 transaction details have no amount and were
    // skipped."
    return "Read leniently: " + std::to_string(count) + " " + (count == 1 ? one : many) + ".";
}

}  // namespace

void failOnLine(size_t line, std::string_view rest)
{
    throwInvalid("BAI2 line " + std::to_string(line) + " " + std::string(rest));
}

void failTooManyFields(std::string_view code, size_t line, bool withContinuations)
{
    throwInvalid("BAI2 record " + std::string(code) + " on line " + std::to_string(line) +
                 " has more than 10,000 fields" + (withContinuations ? " with its continuations." : "."));
}

// Positions are 1-based, as in the BAI2 field numbering. Position 0, or one past the end, gives
// null.
const std::string_view *fieldAt(const Fields &fields, size_t position)
{
    return position >= 1 && position <= fields.size() ? &fields[position - 1] : nullptr;
}

// No decimal point is allowed. Leading zeros do not count toward the 15 digits, so
// "-0000000000001234" gives -1234 while a 16-digit value gives nothing.
std::optional<int64_t> bai2Amount(std::string_view text)
{
    const std::optional<Number> number = readNumber(text);
    if (!number || number->significant.size() > amountDigits)
        return std::nullopt;
    const auto value = static_cast<int64_t>(magnitudeOf<uint64_t>(number->significant));
    return number->negative ? -value : value;
}

std::optional<int64_t> wholeInteger(std::string_view text)
{
    const std::optional<Number> number = readNumber(text);
    if (!number || number->significant.size() > 19)
        return std::nullopt;
    const uint64_t magnitude = magnitudeOf<uint64_t>(number->significant);  // 19 digits fit 64 unsigned bits
    // The negative side allows one more, 2^63, so "-9223372036854775808" reads. The unsigned 0 -
    // magnitude then wraps to exactly INT64_MIN's bits.
    const uint64_t limit = number->negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    if (magnitude > limit)
        return std::nullopt;
    return number->negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

bool totalMatches(const std::string_view *field, ControlTotal total)
{
    // A trailer total may carry a decimal point, as in "5000.00". A missing field never matches.
    const std::optional<Number> number = field ? readNumber(*field, true) : std::nullopt;
    // A non-zero fraction can never equal a whole total, nor more digits than any total holds.
    if (!number || !number->wholeValue || number->significant.size() > 36)
        return false;
    const auto value = static_cast<ControlTotal>(magnitudeOf<UnsignedTotal>(number->significant));
    return (number->negative ? -value : value) == total;
}

bool countMatches(const std::string_view *field, int64_t count)
{
    const std::optional<int64_t> value = field ? wholeInteger(*field) : std::nullopt;
    return value && *value == count;
}

int64_t minorUnitsToCents(int64_t amount, const std::string &currency, size_t line, size_t accountLine)
{
    const std::optional<int> digits = currencyDigits(currency);
    if (!digits)
        throwInvalid("BAI2 account on line " + std::to_string(accountLine) +
                     " has an invalid currency code.");
    // Converts from the currency's minor units to hundredths. For example, JPY 1234 becomes
    // 123400. KWD 1230 becomes 123, while KWD 1234 throws because it would leave a fractional
    // cent. The invalid-code error names the account line, and the fractional-cent error names the
    // amount's line.
    switch (*digits) {
    case 0:
        return amount * 100;  // below 10^17, well inside 64 bits
    case 3:
        if (amount % 10 != 0)
            failFractionalCent(line);
        return amount / 10;
    case 4:
        if (amount % 100 != 0)
            failFractionalCent(line);
        return amount / 100;
    default:
        return amount;
    }
}

size_t fundsFieldCount(const Fields &fields, size_t position, size_t line)
{
    // Returns how many fields the funds-availability group starting at `position` takes, its type
    // field included. Each caller moves past the group by this count.
    const std::string_view *type = fieldAt(fields, position);
    if (!type)
        return 0;
    if (*type == "S")
        return 4;
    if (*type == "V")
        return 3;
    // A D group holds the type, a count and a pair per distribution. For example, "D,2,…" takes 2
    // + 2 × 2 = 6 fields.
    if (*type == "D") {
        const std::string_view *countField = fieldAt(fields, position + 1);
        const std::optional<int64_t> count = countField ? wholeInteger(*countField) : std::nullopt;
        if (!count || *count < 0 || *count > maxDistributions)
            failOnLine(line, "has invalid distributed funds availability.");
        return 2 + 2 * static_cast<size_t>(*count);
    }
    // Types with no further values, including an empty type field, take only the type's own field.
    if (type->empty() || *type == "0" || *type == "1" || *type == "2" || *type == "Z" || *type == "U")
        return 1;
    failOnLine(line, "has an unsupported funds availability type.");
}

Account::Account(std::string number, std::string currency, Fields summary, std::string asOfDate, size_t line,
                 bool lenient)
    : m_statement{.account = std::move(number),
                  .currency = std::move(currency),
                  .opening = std::nullopt,
                  .closing = std::nullopt,
                  .rows = {}},
      m_asOfDate(std::move(asOfDate)), m_lenient(lenient), m_line(line), m_summary(std::move(summary))
{
}

void Account::addDetail(const Fields &values, size_t line)
{
    // Summaries are applied first, which also clears them, so that later summary continuations
    // cannot be counted twice. The previous detail is only emitted once a new one arrives, because
    // continuation records may still extend it until then.
    applySummaries();
    emitDetail();
    m_detail.assign(values.begin(), values.end());
    m_detailLine = line;
    m_hasDetail = true;
}

bool Account::continueRecord(const Fields &values, std::string_view previousCode)
{
    // Continuations after an 03 record, or 88 records before any detail, extend the account
    // summary. Otherwise they extend the pending detail. With neither, false tells the caller that
    // nothing could take the record.
    if (previousCode == "03" || (previousCode == "88" && !m_hasDetail)) {
        m_summary.insert(m_summary.end(), values.begin(), values.end());
        return true;
    }
    if (!m_hasDetail)
        return false;
    extendDetail(values);
    return true;
}

void Account::holdPendingFields()
{
    // Every pending field's bytes are copied into one buffer and each view is pointed at its copy,
    // so the input the views pointed into may be freed afterwards.
    size_t bytes = 0;
    for (std::string_view field : m_summary)
        bytes += field.size();
    for (std::string_view field : m_detail)
        bytes += field.size();
    // A vector keeps its buffer when moved, so the views stay good after the move below.
    std::vector<char> held(bytes);
    size_t at = 0;
    const auto copy = [&](std::string_view &field) {
        std::copy(field.begin(), field.end(), held.begin() + static_cast<std::ptrdiff_t>(at));
        field = std::string_view(held.data() + at, field.size());
        at += field.size();
    };
    for (std::string_view &field : m_summary)
        copy(field);
    if (m_hasDetail) {
        for (std::string_view &field : m_detail)
            copy(field);
        if (m_detailText)
            m_detail.back() = *m_detailText;  // the account's own already
    }
    m_held = std::move(held);
}

Statement Account::close(const Fields &trailer)
{
    applySummaries();
    emitDetail();
    // A total or count mismatch only adds a warning and never throws. A missing trailer field
    // always counts as a mismatch. The statement is moved out, so it can be taken only once.
    if (!totalMatches(fieldAt(trailer, 1), m_total) || !countMatches(fieldAt(trailer, 2), m_records))
        m_statement.warnings.emplace_back(accountTrailerWarning);
    if (m_untypedSummaries > 0)
        m_statement.warnings.push_back(counted(m_untypedSummaries,
                                               "account summary field where a type code belongs is empty",
                                               "account summary fields where a type code belongs are empty"));
    if (m_skippedDetails > 0)
        m_statement.warnings.push_back(counted(m_skippedDetails,
                                               "transaction detail has no amount and was skipped",
                                               "transaction details have no amount and were skipped"));
    return std::move(m_statement);
}

void Account::applySummaries()
{
    // Trailing empty fields end the summaries; find where they begin once, not per summary.
    size_t lastFilled = 0;  // 1-based, 0 when every field is empty
    // Example: for "010,5000,,,015,6000,,", lastFilled is 6, so the two empty fields at the end
    // start no further summary.
    for (size_t i = m_summary.size(); i > 0; --i) {
        if (!m_summary[i - 1].empty()) {
            lastFilled = i;
            break;
        }
    }
    size_t p = 1;
    // Each summary is a type code, an amount, an item count and then a funds group. For the
    // example, p goes 1 → 5 → 9, because each empty funds type takes one field.
    while (p <= lastFilled) {
        const std::string_view typeCode = m_summary[p - 1];
        const std::string_view *amountField = fieldAt(m_summary, p + 1);
        // Only lenient reading accepts an empty type code. In strict reading it fails the
        // type-code check below.
        const bool untyped = m_lenient && typeCode.empty();
        if (untyped && amountField && isTypeCode(*amountField)) {
            // A stray empty field (a comma before the "/" of a record that continues): the
            // next summary begins one field on.
            ++m_untypedSummaries;
            ++p;
            continue;
        }
        if (!untyped && (!isTypeCode(typeCode) || !amountField))
            failOnLine(m_line, "has an invalid account summary.");
        if (untyped)
            ++m_untypedSummaries;  // its amount still counts in the control total
        // An empty amount adds nothing. The running total takes the raw minor-unit amount, while
        // the balances are converted to cents.
        if (!amountField->empty()) {
            const std::optional<int64_t> amount = bai2Amount(*amountField);
            if (!amount)
                failOnLine(m_line, "has an invalid summary amount.");
            m_total += *amount;
            if (typeCode == "010")
                m_statement.opening = minorUnitsToCents(*amount, m_statement.currency, m_line, m_line);
            else if (typeCode == "015")
                m_statement.closing = minorUnitsToCents(*amount, m_statement.currency, m_line, m_line);
        }
        // A funds position past the end counts as 0 fields, so a final summary may stop after its
        // item count.
        p += 3 + fundsFieldCount(m_summary, p + 3, m_line);
    }
    m_summary.clear();
}

void Account::emitDetail()
{
    if (!m_hasDetail)
        return;
    m_hasDetail = false;
    const Fields &values = m_detail;
    const size_t line = m_detailLine;
    // In lenient mode a valid type code followed by an empty amount skips the detail, but it still
    // counts toward the warning in close.
    if (m_lenient && values.size() >= 2 && values[1].empty() && wholeInteger(values[0])) {
        // A detail without an amount moves no money; it still counted as a record.
        ++m_skippedDetails;
        m_detailText.reset();
        return;
    }
    const std::optional<int64_t> code = values.size() >= 3 ? wholeInteger(values[0]) : std::nullopt;
    const std::optional<int64_t> amount = values.size() >= 3 ? bai2Amount(values[1]) : std::nullopt;
    if (!code || !amount)
        failOnLine(line, "has an invalid transaction code or amount.");
    // The funds group starts at field 3. After it come the bank reference at k + 3, the customer
    // reference at k + 4, and the text from k + 5 on. For example, an S group gives k = 4, so the
    // text starts at field 9.
    const size_t k = fundsFieldCount(values, 3, line);
    std::string_view reference;
    // The bank reference wins. The customer reference is used only when the bank reference is
    // empty or missing.
    if (const std::string_view *bankReference = fieldAt(values, k + 3); !isEmptyOrMissing(bankReference))
        reference = *bankReference;
    else if (const std::string_view *customerReference = fieldAt(values, k + 4);
             !isEmptyOrMissing(customerReference))
        reference = *customerReference;
    // Built once at its final size: a single text field is copied as it is, more are joined.
    std::string text;
    // Exactly one text field is copied as a trimmed view. Several fields mean the text contained
    // commas, so they are joined back with commas before trimming.
    if (k + 5 == values.size())
        text.assign(OstrelText::trimmedHorizontal(values.back()));
    else if (k + 5 < values.size()) {
        appendJoined(text, values, k + 4);
        if (const std::string_view kept = OstrelText::trimmedHorizontal(text); kept.size() != text.size())
            text = std::string(kept);
    }
    // The check comes before the amount is added to m_total, so a detail that is rejected leaves
    // the total unchanged.
    if (*code < 100 || *code > 699)
        failOnLine(line, "has a transaction type outside the supported credit/debit ranges.");
    m_total += *amount;
    // The type code alone decides the direction: 400 to 699 are debits.
    const int64_t magnitude = minorUnitsToCents(std::llabs(*amount), m_statement.currency, line, m_line);
    const int64_t cents = *code >= 400 ? -magnitude : magnitude;
    // A detail with no text is described by its type code, for example "BAI2 475". Every row takes
    // the account's as-of date.
    std::string description = text.empty() ? "BAI2 " + std::to_string(*code) : std::move(text);
    m_statement.rows.emplace_back(m_asOfDate, std::move(description), cents, std::string(reference));
    m_detailText.reset();
}

void Account::extendDetail(const Fields &values)
{
    Fields &detail = m_detail;
    // Recomputed for each continuation, because the funds group may itself have been completed by
    // an earlier continuation.
    const size_t k = fundsFieldCount(detail, 3, m_detailLine);
    const size_t fixedFields = k + 4;  // through the customer reference
    // While the fixed fields are still incomplete, the continuation's values are appended as
    // further fields.
    if (detail.size() < fixedFields) {
        detail.insert(detail.end(), values.begin(), values.end());
        return;
    }
    // The text field joins the continuation's values: a single value stays a view.
    if (detail.size() == fixedFields && values.size() == 1) {
        detail.push_back(values[0]);
        return;
    }
    if (detail.size() == fixedFields) {
        detail.emplace_back();
        m_detailText.emplace();
    } else {
        // The text is still a view into the input, so it is first copied into the owned string
        // before the space and the new values are appended. For example, "PAY" plus "ROLL,X" gives
        // "PAY ROLL,X".
        if (!m_detailText)
            m_detailText.emplace(detail.back());
        m_detailText->push_back(' ');
    }
    appendJoined(*m_detailText, values, 0);
    detail.back() = *m_detailText;
}

}  // namespace BAI2Statement
