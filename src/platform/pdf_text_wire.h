#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the PDF helper ostrel-pdf-text and its reader say to each other over the helper's
// standard input and output. The reader sends the PDF's bytes; the helper answers with one of:
//   "P", then for each page its length as 8 bytes (little-endian) and its UTF-8 text, then "E";
//   "D", the length of a "P" answer as 8 bytes and that answer, then the words of every page
//     (encodeDocument says how), then "E";
//   "N" alone when the PDF needs a password to be opened;
//   "B" alone when the bytes do not open as a PDF: damaged, cut short, or no PDF at all;
//   "L" alone when the text, or the text of the words, is longer than maxTextBytes;
//   "M" alone when the pages hold more than maxWords words.
// It ends with exit status 3 when it cannot confine itself, and reads no more than
// maxInputBytes.
namespace PDFTextWire {

// The largest statement file the importer reads (32 MiB).
inline constexpr std::size_t maxInputBytes = 33'554'432;
// Far above any real statement, low enough that the text, its copies and its lines stay
// within a few hundred MiB of memory.
inline constexpr std::size_t maxTextBytes = std::size_t(64) << 20;
// A 50-page statement has some 30,000 words; a million lines of ten words are far beyond any.
inline constexpr std::size_t maxWords = 4'000'000;
// What frames one word beside its text: box, font size, rotation and the text's length.
inline constexpr std::size_t wordFrameBytes = 5 * 4 + 1 + 4;
// The text twice (pages and words), the words' frames, the page lengths and sizes; beyond
// this the helper is sending more than it may.
inline constexpr std::size_t maxAnswerBytes =
    2 * maxTextBytes + maxWords * wordFrameBytes + (std::size_t(1) << 20);

inline constexpr std::string_view unreadableAnswer = "N";
inline constexpr std::string_view damagedAnswer = "B";
inline constexpr std::string_view tooMuchTextAnswer = "L";
inline constexpr std::string_view tooManyWordsAnswer = "M";

// One word as the page shows it: its box in points from the page's top left corner, its font
// size and its rotation in quarter turns (0 upright, 1 to 3 turned clockwise).
struct Word {
    std::string text;
    float left = 0, top = 0, right = 0, bottom = 0;
    float fontSize = 0;
    unsigned char rotation = 0;
    bool operator==(const Word &) const = default;
};

// A page's size in points and its words in the order the page draws them.
struct PageWords {
    float width = 0, height = 0;
    std::vector<Word> words;
    bool operator==(const PageWords &) const = default;
};

// What the helper reads from a PDF: the text of the pages that have any, and the words of
// every page that loaded.
struct Document {
    std::vector<std::string> pages;
    std::vector<PageWords> layout;
    bool operator==(const Document &) const = default;
};

// Exit status of a helper that refused to read because it could not confine itself.
inline constexpr int notConfinedStatus = 3;

// True when the pages' text, joined with one line break between them, is longer than
// maxTextBytes: the helper answers tooMuchTextAnswer then.
bool tooMuchText(const std::vector<std::string> &pages);

// True when the words' text is longer than maxTextBytes, and when there are more than
// maxWords words: the helper answers tooMuchTextAnswer or tooManyWordsAnswer then.
bool tooMuchWordText(const std::vector<PageWords> &layout);
bool tooManyWords(const std::vector<PageWords> &layout);

// The answer that carries `document`: after the pages' answer, for each page its width and
// height, its word count, and for each word left, top, right, bottom and font size (each a
// 4-byte little-endian IEEE float), its rotation as one byte, its text's length as 4 bytes
// and its UTF-8 text; the counts are 4-byte little-endian.
std::string encodeDocument(const Document &document);

// The document of an answer made by encodeDocument, or of a pages' answer (with no words);
// nothing for any other text.
std::optional<Document> decodeDocument(std::string_view answer);

// The answer that carries `pages`.
std::string encodePages(const std::vector<std::string> &pages);

// The pages of an answer made by encodePages; nothing for any other text.
std::optional<std::vector<std::string>> decodePages(std::string_view answer);

}  // namespace PDFTextWire
