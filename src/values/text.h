#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <unicode/umachine.h>

#include "values/reading_stop.h"

// Small text services on UTF-8 shared by the readers and writers.
namespace OstrelText {

// White space and newline characters: the Unicode space separators, U+0009 to U+000D,
// U+0085, U+2028 and U+2029.
bool isWhitespaceOrNewline(UChar32 c);

// Horizontal white space: spaces of any width (no-break spaces included) and tabs.
bool isHorizontalWhitespace(UChar32 c);

// `text` without white space and newline characters at both ends.
std::string_view trimmed(std::string_view text);

// `text` without white space, newline characters and byte-order marks (U+FEFF) at both ends.
std::string_view trimmedWithByteOrderMarks(std::string_view text);

// `text` without horizontal white space at both ends.
std::string_view trimmedHorizontal(std::string_view text);

// The lines of `text`, cut at CR LF and at each of LF, CR, VT, FF, U+0085, U+2028 and
// U+2029. A text ending in a line break gives a last empty line; an empty text gives one.
std::vector<std::string_view> splitLines(std::string_view text);

// The lines of `text` as splitLines cuts them, one at a time, for readers of files that may
// hold millions of lines: none is kept, so a file of line breaks alone costs no memory.
class LineWalker {
public:
    explicit LineWalker(std::string_view text) : m_text(text) {}

    // The next line, or nothing after the last.
    std::optional<std::string_view> next();

    // The number of the line `next` gave last, from 1.
    size_t number() const { return m_number; }

private:
    std::string_view m_text;
    size_t m_position = 0;
    size_t m_number = 0;
    bool m_finished = false;
    ReadingStop::Poll m_stop;  // a reading of millions of lines can be stopped part-way
};

// Calls `visit(line, number)` for each line of `text` as splitLines cuts them, numbered from 1.
template <typename Visit> void forEachLine(std::string_view text, Visit visit)
{
    LineWalker lines(text);
    while (const std::optional<std::string_view> line = lines.next())
        visit(*line, lines.number());
}

// Full Unicode upper and lower case (root locale rules); ASCII text skips ICU.
std::string upper(std::string_view text);
std::string lower(std::string_view text);

// `text` in Unicode canonical composed form (NFC); ASCII text comes back as it is.
std::string composed(std::string_view text);

// `text` quoted for a message: in double quotes, on one line (control characters become
// spaces), with the quote marks inside turned to apostrophes so that none ends the quotation
// early, and cut to at most `maxBytes` bytes of it at a character's start.
std::string quotedForMessage(std::string_view text, size_t maxBytes = std::string_view::npos);

// True when every byte of `text` is ASCII.
bool isASCII(std::string_view text);

// True when `text` is well-formed UTF-8.
bool isValidUTF8(std::string_view text);

// The length (1 to 4) of the well-formed UTF-8 sequence at the start of a non-empty `text`,
// or 0 when it does not begin with one. `consumed` is set to the bytes the sequence covers: for
// a broken one, up to the first byte that cannot continue it, so that a caller replacing it
// looks at that byte afresh.
size_t utf8SequenceLength(std::string_view text, size_t &consumed);

}  // namespace OstrelText
