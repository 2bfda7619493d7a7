#pragma once

#include <string>
#include <vector>

// Minimal PDFs written in memory for the reader's tests.
namespace TestPDF {

// One page per entry, each printed line in Helvetica from the top of the page down. Bytes 1
// to 5 in a line draw the ff, fi, fl, ffi and ffl ligature glyphs, and the font's character
// map gives them back as the single ligature characters, as embedded fonts often do.
std::string withText(const std::vector<std::vector<std::string>> &pages);

// One page that holds only an image and no text, as a scanned statement does.
std::string scanOnly();

}  // namespace TestPDF
