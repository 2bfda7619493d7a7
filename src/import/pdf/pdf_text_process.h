#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/pdf_text_wire.h"

// The PDF text layer read by the confined helper program ostrel-pdf-text, which sits beside
// the running program, and the bounds on what the reader takes from it.
namespace PDFTextProcess {

// A 100-page statement is read in well under a second; this leaves a wide margin.
inline constexpr std::chrono::milliseconds defaultTimeout = std::chrono::seconds(15);
inline constexpr std::size_t maxTextBytes = PDFTextWire::maxTextBytes;
inline constexpr std::size_t maxTextLines = 1'000'000;

enum class Failure {
    unreadable,    // locked with a password
    damaged,       // not a PDF, or damaged beyond reading
    timedOut,      // no answer within the timeout
    crashed,       // the helper died, or answered something that is not its answer
    missing,       // no helper program beside this one
    notConfined,   // the helper could not confine itself and refused to read
    tooMuchText,   // more than maxTextBytes of text
    tooManyWords,  // more than PDFTextWire::maxWords words
};

// The sentence the user reads for each failure.
std::string_view message(Failure failure);

// Either the page texts (pages without text left out) and the words of every page, or why
// there are none.
struct Extraction {
    std::vector<std::string> pages;
    std::vector<PDFTextWire::PageWords> layout;
    std::optional<Failure> failure;
};

Extraction pageTexts(std::string_view bytes, std::chrono::milliseconds timeout = defaultTimeout);

// The same with any program in the helper's place, for tests.
Extraction pageTextsFrom(const std::filesystem::path &program, std::string_view bytes,
                         std::chrono::milliseconds timeout);

// pageTexts, throwing OstrelError with the failure's message.
std::vector<std::string> readPageTexts(std::string_view bytes);
PDFTextWire::Document readDocument(std::string_view bytes);

// The page texts joined with one LF between them, as the reader takes them. Throws
// OstrelError when the text is longer than maxTextBytes or has more than maxTextLines lines.
std::string joinedText(const std::vector<std::string> &pages);

}  // namespace PDFTextProcess
