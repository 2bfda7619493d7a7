#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// The steps of ofxText, open to the OFX writer (which cleans a description once for two
// elements) and to the tests that hold the fast paths equal to the ICU ones.
namespace OFXTextDetail {

// The cleaned text before escaping, cut to `limit` user-perceived characters; every step
// over ICU: code points, user-perceived characters, Windows-1252, folding.
std::string lineWithICU(std::string_view text, size_t limit, bool xml);

// The same result for ASCII text, byte by byte; the same in both forms.
std::string lineASCII(std::string_view text, size_t limit);

// The same result for text whose code points all lie in ASCII or U+00A0 to U+00FF, where each
// code point is one user-perceived character that Windows-1252 holds; nothing for other text.
std::optional<std::string> lineLatin1(std::string_view text, size_t limit);

// lineASCII for ASCII text, lineLatin1 where it applies, else lineWithICU.
std::string line(std::string_view text, size_t limit, bool xml);

// The first `limit` user-perceived characters of a cleaned line: equal to cleaning the
// original text with that limit, since a cleaned line is its own cleaned form.
std::string_view firstCharacters(std::string_view line, size_t limit);

// Appends `text` with "&", "<" and ">" escaped.
void appendEscaped(std::string &out, std::string_view text);

}  // namespace OFXTextDetail
