#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Regular expressions in ICU syntax, applied to UTF-8 text. Compiled patterns are cached
// once per process and shared between threads; each thread keeps its own matchers.
// A pattern that does not compile never matches (false, nothing, or the text unchanged).
namespace OstrelPattern {

// True when `pattern` matches anywhere in `text`.
bool matches(std::string_view pattern, std::string_view text, bool caseInsensitive = false);

// Every non-overlapping match, left to right, replaced by the plain text `replacement`.
std::string replaceAll(std::string_view pattern, std::string_view text, std::string_view replacement);

// The first match as all its groups, group 0 first; a group that took no part is empty.
std::optional<std::vector<std::string>> firstMatchGroups(std::string_view pattern, std::string_view text);

}  // namespace OstrelPattern
