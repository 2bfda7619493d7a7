/*
 * Runs the helper program confined, turns its exit and its answer into page texts and page words
 * or into a Failure, and joins page texts within fixed bounds. pageTexts looks for the helper
 * beside the running executable; pageTextsFrom then tests the run in a fixed order: a stop
 * request, the channel, the start, the timeout, the answer's length, the exit status, the fixed
 * failure answers, and last the decoding of the document. readPageTexts and readDocument turn any
 * failure into an OstrelError carrying message's sentence.
 */
#include "import/pdf/pdf_text_process.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

#include "import/statement_intake.h"
#include "model/ostrel_error.h"
#include "platform/confined_process.h"
#include "platform/pdf_text_wire.h"
#include "values/reading_stop.h"

// The helper refuses input that intake would not have read either.
static_assert(PDFTextWire::maxInputBytes == maxStatementFileSize);

namespace PDFTextProcess {
namespace {

// An empty path when /proc/self/exe cannot be read; pageTextsFrom reports that as missing.
std::filesystem::path helperPath()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return self.parent_path() / "ostrel-pdf-text";
}

// Lines as the reader cuts them: CR LF, LF, CR, VT, FF, NEL, U+2028 and U+2029 each end one.
size_t lineCount(std::string_view text)
{
    // Starts at one, since a text without breaks is one line; "a\r\nb" counts two, because CR LF
    // skips its LF.
    size_t lines = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\r') {
            ++lines;
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n' || c == '\v' || c == '\f') {
            ++lines;
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) {
            ++lines;
            ++i;
        } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
                   (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xA8) {
            ++lines;
            i += 2;
        }
    }
    return lines;
}

Failure failureOf(int status)
{
    // Being killed by SIGXCPU, the signal for a spent CPU-time limit, counts as a timeout; any
    // other signal, or any exit code other than notConfinedStatus, is a crash.
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGXCPU ? Failure::timedOut : Failure::crashed;
    if (WIFEXITED(status) && WEXITSTATUS(status) == PDFTextWire::notConfinedStatus)
        return Failure::notConfined;
    return Failure::crashed;
}

}  // namespace

std::string_view message(Failure failure)
{
    switch (failure) {
    case Failure::unreadable:
        return "Open an unlocked bank statement PDF.";
    case Failure::damaged:
        return "The file is damaged or is not a PDF, so it cannot be read.";
    case Failure::timedOut:
        return "Reading the PDF took too long, so it was stopped.";
    case Failure::crashed:
        return "The PDF reader stopped unexpectedly on this file.";
    case Failure::missing:
        return "The PDF reader program is missing from this installation.";
    case Failure::notConfined:
        return "The PDF reader could not be confined, so the PDF was not opened.";
    case Failure::tooMuchText:
        return "The PDF holds more than 64 MiB of text.";
    case Failure::tooManyWords:
        return "The PDF holds more than 4,000,000 words.";
    }
    // Reached only for a value outside the enumerators.
    return "Open an unlocked bank statement PDF.";
}

Extraction pageTexts(std::string_view bytes, std::chrono::milliseconds timeout)
{
    return pageTextsFrom(helperPath(), bytes, timeout);
}

Extraction pageTextsFrom(const std::filesystem::path &program, std::string_view bytes,
                         std::chrono::milliseconds timeout)
{
    // Checked before starting anything, so a helper that is absent or not executable is missing.
    if (program.empty() || ::access(program.c_str(), X_OK) != 0)
        return {.failure = Failure::missing};
    using Outcome = OstrelPlatform::ProcessRun::Outcome;
    const OstrelPlatform::ProcessRun run = OstrelPlatform::runConfined(
        program, bytes, timeout, PDFTextWire::maxAnswerBytes, &ReadingStop::requested);
    // The helper is gone already: the reading ends as every stopped reading does.
    if (run.outcome == Outcome::stopped)
        throw ReadingStop::Stopped();
    if (run.outcome == Outcome::noChannel)
        return {.failure = Failure::notConfined};
    if (run.outcome == Outcome::notStarted)
        return {.failure = Failure::missing};
    if (run.outcome == Outcome::timedOut)
        return {.failure = Failure::timedOut};
    if (run.outcome == Outcome::tooLong)
        return {.failure = Failure::tooMuchText};
    // The exit status is judged before the answer, so anything a failed helper wrote is ignored.
    if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0)
        return {.failure = failureOf(run.status)};
    // Only a finished run that exited with code zero gets this far.
    if (run.outcome != Outcome::finished)
        return {.failure = Failure::crashed};
    // The fixed answers are compared against the whole output.
    if (run.output == PDFTextWire::unreadableAnswer)
        return {.failure = Failure::unreadable};
    if (run.output == PDFTextWire::damagedAnswer)
        return {.failure = Failure::damaged};
    if (run.output == PDFTextWire::tooMuchTextAnswer)
        return {.failure = Failure::tooMuchText};
    if (run.output == PDFTextWire::tooManyWordsAnswer)
        return {.failure = Failure::tooManyWords};
    // Output that does not decode is not the helper's answer, so it counts as crashed.
    std::optional<PDFTextWire::Document> document = PDFTextWire::decodeDocument(run.output);
    if (!document)
        return {.failure = Failure::crashed};
    return {.pages = std::move(document->pages), .layout = std::move(document->layout)};
}

std::vector<std::string> readPageTexts(std::string_view bytes)
{
    return readDocument(bytes).pages;
}

PDFTextWire::Document readDocument(std::string_view bytes)
{
    Extraction extraction = pageTexts(bytes);
    if (extraction.failure)
        throwInvalid(std::string(message(*extraction.failure)));
    return {.pages = std::move(extraction.pages), .layout = std::move(extraction.layout)};
}

std::string joinedText(const std::vector<std::string> &pages)
{
    // Checked before joining, so text that is too long is never copied.
    if (PDFTextWire::tooMuchText(pages))
        throwInvalid(std::string(message(Failure::tooMuchText)));
    // One more byte per page than the separators need, which is enough for the reserve.
    size_t size = 0;
    for (const std::string &page : pages)
        size += page.size() + 1;
    std::string text;
    text.reserve(size);
    for (const std::string &page : pages) {
        if (!text.empty())
            text += '\n';
        text += page;
    }
    // Counted on the joined text, because the LF separators themselves add lines.
    if (lineCount(text) > maxTextLines)
        throwInvalid("The PDF holds more than 1,000,000 lines of text.");
    return text;
}

}  // namespace PDFTextProcess
