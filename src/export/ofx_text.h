#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Free text (UTF-8) made safe for one OFX element: white space collapsed to single spaces,
// characters XML forbids dropped, for SGML (`xml` false) only characters Windows-1252 can
// hold, cut to `limit` user-perceived characters, then "&", "<" and ">" escaped. The result
// is UTF-8. Never fails; white space only gives the empty text.
std::string ofxText(std::string_view text, size_t limit, bool xml);

// What stands for one user-perceived character (UTF-8) in the SGML form: the character
// itself when Windows-1252 holds it, else its accent-folded form when that fits, else "?".
std::string windows1252Character(std::string_view character);
