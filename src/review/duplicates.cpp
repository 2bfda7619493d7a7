#include "review/review.h"

#include <cstring>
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

namespace {

// Fingerprints seen so far, as their 12 digest bytes in an open-addressing table: one
// allocation for the whole pass instead of one node per row.
class FingerprintSet {
public:
    explicit FingerprintSet(size_t expected)
    {
        size_t capacity = 16;
        while (capacity < 2 * expected)
            capacity *= 2;
        m_slots.assign(capacity, Slot{});
        m_mask = capacity - 1;
    }

    // True when `digest` was not in the set yet.
    bool insert(const std::array<unsigned char, 12> &digest)
    {
        Slot key;
        std::memcpy(&key.high, digest.data(), 8);
        std::memcpy(&key.low, digest.data() + 8, 4);
        key.used = true;
        if (2 * (m_count + 1) > m_slots.size())
            grow();
        // The digest is uniformly distributed already: its first bytes make a good hash.
        for (size_t at = key.high & m_mask;; at = (at + 1) & m_mask) {
            Slot &slot = m_slots[at];
            if (!slot.used) {
                slot = key;
                ++m_count;
                return true;
            }
            if (slot.high == key.high && slot.low == key.low)
                return false;
        }
    }

private:
    struct Slot {
        uint64_t high = 0;
        uint32_t low = 0;
        bool used = false;
    };

    void grow()
    {
        std::vector<Slot> old = std::move(m_slots);
        m_slots.assign(old.size() * 2, Slot{});
        m_mask = m_slots.size() - 1;
        for (const Slot &slot : old) {
            if (!slot.used)
                continue;
            size_t at = slot.high & m_mask;
            while (m_slots[at].used)
                at = (at + 1) & m_mask;
            m_slots[at] = slot;
        }
    }

    std::vector<Slot> m_slots;
    size_t m_mask = 0;
    size_t m_count = 0;
};

}  // namespace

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
    FingerprintSet contentKeys(removeUnreferenced ? statement.rows.size() : 0);
    if (removeExact)
        exactKeys.reserve(statement.rows.size());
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
            keep = contentKeys.insert(ReviewText::fingerprintBytes(row));
        }
        if (keep)
            result.rows.push_back(row);
    }
    return result;
}
