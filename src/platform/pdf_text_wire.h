#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the PDF helper ostrel-pdf-text and its reader say to each other over the helper's
// standard input and output. The reader sends the PDF's bytes; the helper answers with one of:
//   "P", then for each page its length as 8 bytes (little-endian) and its UTF-8 text, then "E";
//   "N" alone when the bytes do not open as an unlocked PDF;
//   "L" alone when the text is longer than maxTextBytes.
// It ends with exit status 3 when it cannot confine itself, and reads no more than
// maxInputBytes.
namespace PDFTextWire {

// The largest statement file the importer reads (32 MiB).
inline constexpr std::size_t maxInputBytes = 33'554'432;
// Far above any real statement, low enough that the text, its copies and its lines stay
// within a few hundred MiB of memory.
inline constexpr std::size_t maxTextBytes = std::size_t(64) << 20;
// The page lengths framing the text; beyond this the helper is sending more than it may.
inline constexpr std::size_t maxAnswerBytes = maxTextBytes + (std::size_t(1) << 20);

inline constexpr std::string_view unreadableAnswer = "N";
inline constexpr std::string_view tooMuchTextAnswer = "L";

// Exit status of a helper that refused to read because it could not confine itself.
inline constexpr int notConfinedStatus = 3;

// True when the pages' text, joined with one line break between them, is longer than
// maxTextBytes: the helper answers tooMuchTextAnswer then.
bool tooMuchText(const std::vector<std::string> &pages);

// The answer that carries `pages`.
std::string encodePages(const std::vector<std::string> &pages);

// The pages of an answer made by encodePages; nothing for any other text.
std::optional<std::vector<std::string>> decodePages(std::string_view answer);

}  // namespace PDFTextWire
