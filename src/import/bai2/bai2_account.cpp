#include "import/bai2/bai2_account.h"

#include <cstdlib>

#include "model/ostrel_error.h"
#include "values/pattern.h"
#include "values/text.h"

namespace BAI2Statement {
namespace {

constexpr int64_t amountLimit = 1'000'000'000'000'000;  // 10^15, exclusive
constexpr int64_t maxDistributions = 1000;

// The field at a 1-based position, or nothing past the end.
const std::string *fieldAt(const std::vector<std::string> &fields, size_t position)
{
    return position >= 1 && position <= fields.size() ? &fields[position - 1] : nullptr;
}

bool isEmptyOrMissing(const std::string *field) { return !field || field->empty(); }

// Sign and digits of a whole number; the digits without their leading zeros.
struct Digits {
    bool negative = false;
    std::string_view significant;
};

std::optional<Digits> splitSign(std::string_view text)
{
    Digits digits;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        digits.negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    const size_t firstNonZero = text.find_first_not_of('0');
    digits.significant = firstNonZero == std::string_view::npos ? std::string_view() : text.substr(firstNonZero);
    return digits;
}

int minorUnitDigits(const std::string &currency)
{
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
    thread_local bool known = false;
    if (!known || currency != lastCurrency) {
        lastDigits = OstrelPattern::matches("^[A-Z]{3}$", currency) ? std::optional<int>(minorUnitDigits(currency))
                                                                     : std::nullopt;
        lastCurrency = currency;
        known = true;
    }
    return lastDigits;
}

void appendJoined(std::string &out, const std::vector<std::string> &values, size_t from)
{
    for (size_t i = from; i < values.size(); ++i) {
        if (i > from)
            out.push_back(',');
        out.append(values[i]);
    }
}

}  // namespace

std::optional<int64_t> bai2Amount(std::string_view text)
{
    const std::optional<Digits> digits = splitSign(text);
    if (!digits || digits->significant.size() > 15)
        return std::nullopt;
    int64_t value = 0;
    for (char c : digits->significant)
        value = value * 10 + (c - '0');
    if (value >= amountLimit)
        return std::nullopt;
    return digits->negative ? -value : value;
}

std::optional<int64_t> wholeInteger(std::string_view text)
{
    const std::optional<Digits> digits = splitSign(text);
    if (!digits || digits->significant.size() > 19)
        return std::nullopt;
    uint64_t magnitude = 0;
    for (char c : digits->significant)
        magnitude = magnitude * 10 + static_cast<uint64_t>(c - '0');  // 19 digits fit 64 unsigned bits
    const uint64_t limit = digits->negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    if (magnitude > limit)
        return std::nullopt;
    return digits->negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

int64_t minorUnitsToCents(int64_t amount, const std::string &currency)
{
    const std::optional<int> digits = currencyDigits(currency);
    if (!digits)
        throwInvalid("BAI2 account has an invalid currency code.");
    switch (*digits) {
    case 0:
        return amount * 100;  // below 10^17, well inside 64 bits
    case 3:
        if (amount % 10 != 0)
            throwInvalid("BAI2 amount contains a fractional cent.");
        return amount / 10;
    case 4:
        if (amount % 100 != 0)
            throwInvalid("BAI2 amount contains a fractional cent.");
        return amount / 100;
    default:
        return amount;
    }
}

size_t fundsFieldCount(const std::vector<std::string> &fields, size_t position)
{
    const std::string *type = fieldAt(fields, position);
    if (!type)
        return 0;
    if (*type == "S")
        return 4;
    if (*type == "V")
        return 3;
    if (*type == "D") {
        const std::string *countField = fieldAt(fields, position + 1);
        const std::optional<int64_t> count = countField ? wholeInteger(*countField) : std::nullopt;
        if (!count || *count < 0 || *count > maxDistributions)
            throwInvalid("BAI2 has invalid distributed funds availability.");
        return 2 + 2 * static_cast<size_t>(*count);
    }
    if (type->empty() || *type == "0" || *type == "1" || *type == "2" || *type == "Z" || *type == "U")
        return 1;
    throwInvalid("BAI2 has an unsupported funds availability type.");
}

void applySummaries(std::vector<std::string> &summary, Statement &statement, ControlTotal &total)
{
    // Trailing empty fields end the summaries; find where they begin once, not per summary.
    size_t lastFilled = 0;  // 1-based, 0 when every field is empty
    for (size_t i = summary.size(); i > 0; --i) {
        if (!summary[i - 1].empty()) {
            lastFilled = i;
            break;
        }
    }
    size_t p = 1;
    while (p <= lastFilled) {
        const std::string &typeCode = summary[p - 1];
        const std::string *amountField = fieldAt(summary, p + 1);
        if (typeCode.size() != 3 || !wholeInteger(typeCode) || !amountField)
            throwInvalid("BAI2 has an invalid account summary.");
        if (!amountField->empty()) {
            const std::optional<int64_t> amount = bai2Amount(*amountField);
            if (!amount)
                throwInvalid("BAI2 has an invalid summary amount.");
            total += *amount;
            if (typeCode == "010")
                statement.opening = minorUnitsToCents(*amount, statement.currency);
            else if (typeCode == "015")
                statement.closing = minorUnitsToCents(*amount, statement.currency);
        }
        p += 3 + fundsFieldCount(summary, p + 3);
    }
    summary.clear();
}

void emitDetail(std::optional<std::vector<std::string>> &detail, Statement &statement, ControlTotal &total,
                const std::string &asOfDate)
{
    if (!detail)
        return;
    std::vector<std::string> &values = *detail;
    const std::optional<int64_t> code = values.size() >= 3 ? wholeInteger(values[0]) : std::nullopt;
    const std::optional<int64_t> amount = values.size() >= 3 ? bai2Amount(values[1]) : std::nullopt;
    if (!code || !amount)
        throwInvalid("BAI2 has an invalid transaction code or amount.");
    const size_t k = fundsFieldCount(values, 3);
    std::string reference;
    if (const std::string *bankReference = fieldAt(values, k + 3); !isEmptyOrMissing(bankReference))
        reference = *bankReference;
    else if (const std::string *customerReference = fieldAt(values, k + 4); !isEmptyOrMissing(customerReference))
        reference = *customerReference;
    // The detail is used up here, so a single text field can be taken over as it is.
    std::string text;
    if (k + 5 == values.size())
        text = std::move(detail->back());
    else if (k + 5 < values.size())
        appendJoined(text, values, k + 4);
    if (const std::string_view kept = OstrelText::trimmedHorizontal(text); kept.size() != text.size())
        text = std::string(kept);
    if (*code < 100 || *code > 699)
        throwInvalid("BAI2 has a transaction type outside the supported credit/debit ranges.");
    total += *amount;
    // The type code alone decides the direction: 400 to 699 are debits.
    const int64_t magnitude = minorUnitsToCents(std::llabs(*amount), statement.currency);
    const int64_t cents = *code >= 400 ? -magnitude : magnitude;
    std::string description = text.empty() ? "BAI2 " + std::to_string(*code) : std::move(text);
    statement.rows.emplace_back(asOfDate, std::move(description), cents, std::move(reference));
    detail.reset();
}

void extendDetail(std::vector<std::string> &detail, const std::vector<std::string> &values)
{
    const size_t k = fundsFieldCount(detail, 3);
    const size_t fixedFields = k + 4;  // through the customer reference
    if (detail.size() < fixedFields) {
        detail.insert(detail.end(), values.begin(), values.end());
    } else if (detail.size() == fixedFields) {
        detail.emplace_back();
        appendJoined(detail.back(), values, 0);
    } else {
        detail.back().push_back(' ');
        appendJoined(detail.back(), values, 0);
    }
}

}  // namespace BAI2Statement
