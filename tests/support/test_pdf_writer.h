#pragma once

#include <string>
#include <vector>

// Minimal PDFs written in memory for the reader's tests.
namespace TestPDF {

// One page per entry, each printed line in Helvetica from the top of the page down. Bytes 1
// to 5 in a line draw the ff, fi, fl, ffi and ffl ligature glyphs, and the font's character
// map gives them back as the single ligature characters, as embedded fonts often do.
std::string withText(const std::vector<std::vector<std::string>> &pages);

// A word drawn at a chosen place: `x` points from the page's left edge to the word's start,
// `y` points from the page's top down to its baseline. `turned` draws it up the page, as
// margin codes and watermarks are.
struct Placed {
    double x;
    double y;
    std::string text;
    bool turned = false;
};

// One page (612 by 792 points) per entry with its words in 9-point Helvetica. A word that
// ends at a column's right edge is drawn with `rightAligned`.
std::string withWords(const std::vector<std::vector<Placed>> &pages);

// The x at which `text` starts when it is to end at `right` in 9-point Helvetica.
double rightAligned(const std::string &text, double right);

// One page that holds only an image and no text, as a scanned statement does.
std::string scanOnly();

}  // namespace TestPDF
