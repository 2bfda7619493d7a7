#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/umachine.h>

// The text services the writers need, over ICU, on UTF-8 text.
namespace ExportText {

// The user-perceived characters (extended grapheme clusters) of `text`, as views into it;
// a CR LF pair is one character.
std::vector<std::string_view> characters(std::string_view text);

// The first user-perceived character of `text`; empty for an empty text.
std::string_view firstCharacter(std::string_view text);

// The first `limit` user-perceived characters of `text` (all of it when shorter).
std::string_view firstCharacters(std::string_view text, size_t limit);

// `text` as Windows-1252 bytes; nothing when a character has no Windows-1252 form (the C1
// controls U+0081, U+008D, U+008F, U+0090 and U+009D, whose bytes the code page leaves
// unassigned, have none). Never substitutes.
std::optional<std::string> windows1252(std::string_view text);

// The same through ICU's converter as a whole; slower, kept to hold the two equal.
std::optional<std::string> windows1252WithConverter(std::string_view text);

// The Windows-1252 byte of one code point; nothing when it has none.
std::optional<char> windows1252Byte(UChar32 c);

// `text` with its diacritics removed: canonical decomposition without the combining marks,
// composed again.
std::string withoutDiacritics(std::string_view text);

}  // namespace ExportText
