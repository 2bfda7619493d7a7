/*
 * Runs ICU regular expressions over UTF-8 text. Each pattern is compiled once per process into a
 * shared cache. Each thread keeps its own matcher per compiled pattern and points it at every new
 * input. `matches`, `replaceAll` and `firstMatchGroups` all go through `matcherFor`, which goes
 * through `compiled`. A pattern that fails to compile gives false, the unchanged text or nothing.
 */
#include "values/pattern.h"

#include <memory>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include <unicode/regex.h>
#include <unicode/unistr.h>

namespace OstrelPattern {
namespace {

// Patterns compile once per process; icu::RegexPattern is immutable and safe to share.
const icu::RegexPattern *compiled(std::string_view pattern, bool caseInsensitive)
{
    static std::shared_mutex mutex;
    static std::unordered_map<std::string, std::unique_ptr<icu::RegexPattern>> cache;

    std::string key;
    key.reserve(pattern.size() + 1);
    // The flag character in front of the key keeps the same pattern compiled with and without case
    // folding as two separate entries.
    key.push_back(caseInsensitive ? 'i' : '-');
    key.append(pattern);
    {
        std::shared_lock lock(mutex);
        if (auto it = cache.find(key); it != cache.end())
            return it->second.get();
    }
    // Compiling happens outside any lock. If two threads compile the same key at once,
    // `try_emplace` keeps the first entry stored and discards the other. A failed compile is
    // stored as null, so a bad pattern is never compiled again.
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    std::unique_ptr<icu::RegexPattern> built(icu::RegexPattern::compile(
        icu::UnicodeString::fromUTF8(icu::StringPiece(pattern.data(), static_cast<int32_t>(pattern.size()))),
        caseInsensitive ? UREGEX_CASE_INSENSITIVE : 0, parseError, status));
    if (U_FAILURE(status))
        built.reset();
    std::unique_lock lock(mutex);
    auto [it, inserted] = cache.try_emplace(std::move(key), std::move(built));
    return it->second.get();
}

// A matcher is stateful, so each thread keeps one per pattern and resets it for every text.
icu::RegexMatcher *matcherFor(std::string_view pattern, bool caseInsensitive, const icu::UnicodeString &text)
{
    const icu::RegexPattern *regex = compiled(pattern, caseInsensitive);
    if (!regex)
        return nullptr;
    // The key is the cached pattern's address. The cache never erases an entry, so the address
    // stays the same for the whole process.
    thread_local std::unordered_map<const icu::RegexPattern *, std::unique_ptr<icu::RegexMatcher>> matchers;
    auto &slot = matchers[regex];
    if (!slot) {
        UErrorCode status = U_ZERO_ERROR;
        slot.reset(regex->matcher(status));
        if (U_FAILURE(status)) {
            slot.reset();
            return nullptr;
        }
    }
    slot->reset(text);
    return slot.get();
}

icu::UnicodeString toUnicode(std::string_view text)
{
    return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

}  // namespace

bool matches(std::string_view pattern, std::string_view text, bool caseInsensitive)
{
    // `input` stays a local for as long as the matcher reads it.
    const icu::UnicodeString input = toUnicode(text);
    icu::RegexMatcher *matcher = matcherFor(pattern, caseInsensitive, input);
    if (!matcher)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    const bool found = matcher->find(status);
    return U_SUCCESS(status) && found;
}

// Every match is replaced with `replacement`, and matching is always case-sensitive. For example,
// pattern "\s+" on "a  b c" with " " gives "a b c". No match, or an error, returns the text
// unchanged.
std::string replaceAll(std::string_view pattern, std::string_view text, std::string_view replacement)
{
    const icu::UnicodeString input = toUnicode(text);
    icu::RegexMatcher *matcher = matcherFor(pattern, false, input);
    if (!matcher)
        return std::string(text);
    // Copy the replacement literally: the texts used carry no group references.
    icu::UnicodeString result;
    int32_t copiedUpTo = 0;
    UErrorCode status = U_ZERO_ERROR;
    bool changed = false;
    while (matcher->find(status) && U_SUCCESS(status)) {
        const int32_t start = matcher->start(status);
        const int32_t end = matcher->end(status);
        // Copies the stretch of input between the previous match's end and this match's start,
        // then the replacement.
        result.append(input, copiedUpTo, start - copiedUpTo);
        result.append(toUnicode(replacement));
        copiedUpTo = end;
        changed = true;
    }
    if (U_FAILURE(status) || !changed)
        return std::string(text);
    result.append(input, copiedUpTo, input.length() - copiedUpTo);
    std::string out;
    result.toUTF8String(out);
    return out;
}

std::optional<std::vector<std::string>> firstMatchGroups(std::string_view pattern, std::string_view text)
{
    const icu::UnicodeString input = toUnicode(text);
    icu::RegexMatcher *matcher = matcherFor(pattern, false, input);
    if (!matcher)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    if (!matcher->find(status) || U_FAILURE(status))
        return std::nullopt;
    std::vector<std::string> groups;
    // The result always holds `count + 1` entries: the whole match first, then each group in
    // order. A group that took no part in the match has start -1 and stays an empty string. For
    // example, "(\d+)-(x)?" on "12-" gives "12-", "12" and "".
    const int32_t count = matcher->groupCount();
    groups.reserve(static_cast<size_t>(count) + 1);
    for (int32_t group = 0; group <= count; ++group) {
        const int32_t start = matcher->start(group, status);
        const int32_t end = matcher->end(group, status);
        std::string piece;
        if (U_SUCCESS(status) && start >= 0)
            input.tempSubStringBetween(start, end).toUTF8String(piece);
        groups.push_back(std::move(piece));
    }
    return groups;
}

}  // namespace OstrelPattern
