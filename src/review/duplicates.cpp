#include "review/review.h"

#include <unordered_set>

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include "review/review_text.h"

namespace ReviewText {

std::string composed(std::string_view text)
{
    bool ascii = true;
    for (char c : text)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii)
        return std::string(text);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfc = icu::Normalizer2::getNFCInstance(status);
    const icu::UnicodeString source = icu::UnicodeString::fromUTF8(text);
    if (U_FAILURE(status) || nfc->isNormalized(source, status))
        return std::string(text);
    const icu::UnicodeString normalized = nfc->normalize(source, status);
    if (U_FAILURE(status))
        return std::string(text);
    std::string result;
    normalized.toUTF8String(result);
    return result;
}

}  // namespace ReviewText

Statement removeDuplicates(const Statement &statement, bool removeUnreferenced, bool removeExact)
{
    Statement result{.account = statement.account,
                     .currency = statement.currency,
                     .opening = statement.opening,
                     .closing = statement.closing,
                     .warnings = statement.warnings};
    result.rows.reserve(statement.rows.size());

    // Keys in NFC, so that canonically equivalent texts meet in the same bucket. Content
    // keys are fingerprints, already built from composed text.
    std::unordered_set<std::string> exactKeys;
    std::unordered_set<std::string> contentKeys;
    for (const BankRow &row : statement.rows) {
        bool keep = true;
        if (!row.reference.empty()) {
            if (removeExact) {
                std::string key = ReviewText::composed(row.date);
                key += '|';
                key += std::to_string(row.cents);
                key += '|';
                key += ReviewText::composed(row.reference);
                keep = exactKeys.insert(std::move(key)).second;
            }
        } else if (removeUnreferenced) {
            keep = contentKeys.insert(fingerprint(row)).second;
        }
        if (keep)
            result.rows.push_back(row);
    }
    return result;
}
