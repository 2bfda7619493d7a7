/*
 * Removes or marks rows that repeat an earlier row of the same statement. A row whose reference is
 * non-empty and names no account is compared by date, cents and NFC reference in ExactKeySet; any
 * other row is compared by its content fingerprint in a FingerprintTable. removeDuplicates drops
 * repeats unless the balances already account for every row, and then only reports them;
 * repeatMarks records repeats of either kind, and droppedRows picks the positions whose marks
 * match.
 */
#include "review/review.h"

#include <cstdint>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/ostrel_error.h"
#include "review/account_reference.h"
#include "review/fingerprint_table.h"
#include "review/review_text.h"
#include "values/text.h"

namespace {

// Date, cents and reference of the rows seen so far, compared in NFC. ASCII texts (nearly
// all) are their own NFC form and are looked at in place; only others are composed and kept.
class ExactKeySet {
public:
    // Capacity is the smallest power of two of at least 16 and at least twice `expected`, so `hash
    // & m_mask` picks a slot; 100 expected rows give 256 slots.
    explicit ExactKeySet(size_t expected)
    {
        m_keys.reserve(expected);
        size_t capacity = 16;
        while (capacity < 2 * expected)
            capacity *= 2;
        m_slots.assign(capacity, empty);
        m_mask = capacity - 1;
    }

    // The texts are views into the row or into m_composed; the hash is stored so that probing and
    // grow() never recompute it.
    struct Key {
        std::string_view date;
        int64_t cents;
        std::string_view reference;
        size_t hash;
    };

    // The row's key; its texts stay valid as long as the set and the row.
    Key keyOf(const BankRow &row)
    {
        Key key{composedView(row.date), row.cents, composedView(row.reference), 0};
        key.hash = hashOf(key);
        return key;
    }

    // Starts loading the slot where `key` lives, as FingerprintTable::prefetch does.
    void prefetch(const Key &key) const { __builtin_prefetch(&m_slots[key.hash & m_mask]); }

    // True when no row with the same date, cents and reference was inserted before.
    bool insert(const Key &key)
    {
        // At most half the slots are ever filled, so a probe always meets a free slot; with 16
        // slots and 8 keys, the ninth insert doubles the table first.
        if (2 * (m_keys.size() + 1) > m_slots.size())
            grow();
        for (size_t at = key.hash & m_mask;; at = (at + 1) & m_mask) {
            const uint32_t index = m_slots[at];
            if (index == empty) {
                m_slots[at] = static_cast<uint32_t>(m_keys.size());
                m_keys.push_back(key);
                return true;
            }
            const Key &seen = m_keys[index];
            // The stored hash is compared first, so most non-matching slots cost no text
            // comparison.
            if (seen.hash == key.hash && seen.cents == key.cents && seen.date == key.date &&
                seen.reference == key.reference)
                return false;
        }
    }

private:
    static constexpr uint32_t empty = UINT32_MAX;

    // An ASCII text is viewed in the row itself, which must therefore outlive the key; a composed
    // text goes into a deque, whose emplace_back leaves earlier elements in place, so views
    // already handed out stay valid.
    std::string_view composedView(const std::string &text)
    {
        if (OstrelText::isASCII(text))
            return text;
        return m_composed.emplace_back(OstrelText::composed(text));
    }

    static size_t hashOf(const Key &key)
    {
        const std::hash<std::string_view> hashText;
        size_t hash = hashText(key.date);
        hash = hash * 1000003u ^ std::hash<int64_t>()(key.cents);
        hash = hash * 1000003u ^ hashText(key.reference);
        // The slot comes from the low bits only, so the last step folds high bits of the product
        // into them.
        return hash ^ (hash >> 29);
    }

    void grow()
    {
        m_slots.assign(m_slots.size() * 2, empty);
        m_mask = m_slots.size() - 1;
        // Keys are reinserted by position without comparing them, since each one is already
        // distinct.
        for (uint32_t index = 0; index < m_keys.size(); ++index) {
            size_t at = m_keys[index].hash & m_mask;
            while (m_slots[at] != empty)
                at = (at + 1) & m_mask;
            m_slots[at] = index;
        }
    }

    std::vector<Key> m_keys;
    std::vector<uint32_t> m_slots;
    size_t m_mask = 0;
    std::deque<std::string> m_composed;  // stable storage for the composed texts
};

}  // namespace

bool balancesAccountForRows(const Statement &statement)
{
    // Without both balances nothing can be checked; a reconcile that throws counts as not
    // balancing rather than as an error of this call.
    if (!statement.opening || !statement.closing)
        return false;
    try {
        const std::optional<int64_t> variance = reconcile(statement).variance;
        return variance && *variance == 0;
    } catch (const OstrelError &) {
        return false;
    }
}

namespace {

// "1,234,567": counts in sentences are grouped by thousands.
std::string groupedCount(std::size_t count)
{
    const std::string digits = std::to_string(count);
    std::string grouped;
    grouped.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes before each digit that leaves a multiple of three after it: for 1234567,
        // before the digits at positions 1 and 4, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

// "1 row ... was removed as a repeat of an earlier row with the same ...", or the plural.
std::string removedSentence(std::size_t count, std::string_view row, std::string_view rows,
                            std::string_view sameWhat)
{
    std::string sentence = count == 1 ? "1 " : groupedCount(count) + " ";
    sentence += count == 1 ? row : rows;
    sentence += count == 1 ? " was removed as a repeat of an earlier row with the same "
                           : " were removed as repeats of earlier rows with the same ";
    sentence += sameWhat;
    sentence += '.';
    return sentence;
}

}  // namespace

std::vector<std::string> repeatRemovalWarnings(const RepeatRemoval &removal)
{
    std::vector<std::string> sentences;
    // With nothing counted, no sentence is given, even when the balances kept the rows.
    if (removal.exact == 0 && removal.content == 0)
        return sentences;
    if (removal.keptByBalances) {
        sentences.emplace_back("No repeats were removed: the statement's balances account for every row.");
        return sentences;
    }
    if (removal.exact > 0)
        sentences.push_back(removedSentence(removal.exact, "row", "rows", "reference, date and amount"));
    if (removal.content > 0)
        sentences.push_back(removedSentence(removal.content, "row without a reference",
                                            "rows without a reference", "date, amount and description"));
    return sentences;
}

Statement removeDuplicates(const Statement &statement, bool removeUnreferenced, bool removeExact)
{
    Statement result{.account = statement.account,
                     .currency = statement.currency,
                     .opening = statement.opening,
                     .closing = statement.closing,
                     .warnings = statement.warnings};

    RepeatRemoval removal;
    // When neither option is on, the reconcile is skipped. When the balances account for every
    // row, repeatMarks counts what would have gone, only to word the warning.
    if ((removeExact || removeUnreferenced) && balancesAccountForRows(statement)) {
        // Every row is real: the options only decide whether that is worth saying.
        for (uint8_t mark : repeatMarks(statement)) {
            removal.exact += removeExact && mark == RepeatMark::exactRepeat;
            removal.content += removeUnreferenced && mark == RepeatMark::contentRepeat;
        }
        removal.keptByBalances = true;
        result.rows = statement.rows;
        for (std::string &sentence : repeatRemovalWarnings(removal))
            result.warnings.push_back(std::move(sentence));
        return result;
    }
    result.rows.reserve(statement.rows.size());

    // Keys in NFC, so that canonically equivalent texts meet. Content keys are fingerprints,
    // already built from composed text.
    const AccountReferences accounts(statement.account);
    // A set for an option that is off is built at its minimum of 16 slots and never used.
    ExactKeySet exactKeys(removeExact ? statement.rows.size() : 0);
    FingerprintTable contentKeys(removeUnreferenced ? statement.rows.size() : 0);
    for (const BankRow &row : statement.rows) {
        // A reference that names an account is shared by many payments, so such rows are compared
        // by content, like rows with no reference.
        const bool referenced = !row.reference.empty() && !accounts.namesAccount(row.reference);
        // A row is copied while its key's slot loads, and taken back if it is a repeat.
        if (referenced && removeExact) {
            const ExactKeySet::Key key = exactKeys.keyOf(row);
            exactKeys.prefetch(key);
            // Copying the row overlaps the slot load begun by prefetch; a repeat is then popped
            // off again, which keeps the output in input order.
            result.rows.push_back(row);
            if (!exactKeys.insert(key)) {
                result.rows.pop_back();
                ++removal.exact;
            }
        } else if (!referenced && removeUnreferenced) {
            const auto digest = ReviewText::fingerprintBytes(row);
            contentKeys.prefetch(digest);
            result.rows.push_back(row);
            if (!contentKeys.insert(digest).second) {
                result.rows.pop_back();
                ++removal.content;
            }
        } else {
            result.rows.push_back(row);
        }
    }
    for (std::string &sentence : repeatRemovalWarnings(removal))
        result.warnings.push_back(std::move(sentence));
    return result;
}

std::vector<uint8_t> repeatMarks(const Statement &statement,
                                 std::span<const std::array<unsigned char, 12>> digests)
{
    // Zero marks a row that repeats nothing; unlike removeDuplicates, both kinds are always
    // checked and the balances are not consulted.
    std::vector<uint8_t> marks(statement.rows.size(), 0);
    const AccountReferences accounts(statement.account);
    ExactKeySet exactKeys(statement.rows.size());
    FingerprintTable contentKeys(statement.rows.size());
    for (size_t i = 0; i < statement.rows.size(); ++i) {
        const BankRow &row = statement.rows[i];
        if (!row.reference.empty() && !accounts.namesAccount(row.reference)) {
            if (!exactKeys.insert(exactKeys.keyOf(row)))
                marks[i] = RepeatMark::exactRepeat;
        } else {
            // `digests`, when not empty, is read by row position and must hold one digest per row.
            const auto digest = digests.empty() ? ReviewText::fingerprintBytes(row) : digests[i];
            if (!contentKeys.insert(digest).second)
                marks[i] = RepeatMark::contentRepeat;
        }
    }
    return marks;
}

std::vector<uint32_t> droppedRows(std::span<const uint8_t> marks, uint8_t drop)
{
    std::vector<uint32_t> dropped;
    for (size_t i = 0; i < marks.size(); ++i) {
        // `drop` is a bit mask: a row is listed when its mark shares any bit with it.
        if ((marks[i] & drop) != 0)
            dropped.push_back(static_cast<uint32_t>(i));
    }
    return dropped;
}
