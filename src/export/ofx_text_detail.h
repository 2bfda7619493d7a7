#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The two ways ofxText cleans a text, open to the tests that hold them equal on ASCII.
namespace OFXTextDetail {

// Every step over ICU: code points, user-perceived characters, Windows-1252, folding.
std::string cleanedWithICU(std::string_view text, size_t limit, bool xml);

// The same result for ASCII text, byte by byte; the same in both forms.
std::string cleanedASCII(std::string_view text, size_t limit);

}  // namespace OFXTextDetail
