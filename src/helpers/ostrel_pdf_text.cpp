// ostrel-pdf-text: reads a PDF on standard input and writes its page texts and words on standard
// output, confined so that a fault in the PDF library reached by a hostile file can do no harm:
// no network, no files opened after start-up, no new processes, limited CPU time and memory.
// It refuses to read when it cannot confine itself. What it answers: platform/pdf_text_wire.h.
#include <cstdio>
#include <string>
#include <string_view>

#include <unistd.h>

#include "import/pdf/pdf_text_extraction.h"
#include "platform/no_network.h"
#include "platform/pdf_text_wire.h"
#include "platform/sandbox.h"
#include "platform/sanitizers.h"

#ifdef OSTREL_UNDER_ASAN
// The leak check at exit needs to start a thread and trace it, which the sandbox forbids.
extern "C" const char *__asan_default_options()
{
    return "detect_leaks=0";
}
#endif

namespace {

// A one-page PDF with a line of text: extracting it once loads everything the library reads
// from disk (its settings and tables) before the sandbox closes the file system.
constexpr std::string_view warmUpPDF =
    "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n"
    "2 0 obj<</Type/Pages/Kids[3 0 R]/Count 1>>endobj\n"
    "3 0 obj<</Type/Page/Parent 2 0 R/MediaBox[0 0 200 50]/Contents 4 0 R"
    "/Resources<</Font<</F1 5 0 R>>>>>>endobj\n"
    "4 0 obj<</Length 44>>stream\nBT /F1 12 Tf 10 20 Td (01/15/2024 Ok 1.00) Tj ET\nendstream endobj\n"
    "5 0 obj<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>endobj\n"
    "trailer<</Root 1 0 R>>\n%%EOF\n";

bool writeAll(std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

}  // namespace

int main()
{
    OstrelPlatform::disableCoreDumps();
    // Whatever the parent left open (a file it writes, a socket) is out of reach from here on.
    OstrelPlatform::closeInheritedDescriptors();
    // A little above the reader's timeout, which normally ends a helper that runs too long.
    OstrelPlatform::limitResources(20, 3ULL << 30);
    if (!OstrelPlatform::forbidNetwork())
        return PDFTextWire::notConfinedStatus;

    std::string input;
    char buffer[1 << 16];
    while (true) {
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got < 0)
            return 2;
        if (got == 0)
            break;
        input.append(buffer, static_cast<size_t>(got));
        if (input.size() > PDFTextWire::maxInputBytes)
            return 2;
    }

    PDFTextExtraction::pageTexts(warmUpPDF);
    if (!OstrelPlatform::enterComputeOnlySandbox())
        return PDFTextWire::notConfinedStatus;

    bool locked = false;
    const auto document = PDFTextExtraction::document(input, &locked);
    if (!document)
        return writeAll(locked ? PDFTextWire::unreadableAnswer : PDFTextWire::damagedAnswer) ? 0 : 2;
    if (PDFTextWire::tooMuchText(document->pages) || PDFTextWire::tooMuchWordText(document->layout))
        return writeAll(PDFTextWire::tooMuchTextAnswer) ? 0 : 2;
    if (PDFTextWire::tooManyWords(document->layout))
        return writeAll(PDFTextWire::tooManyWordsAnswer) ? 0 : 2;
    return writeAll(PDFTextWire::encodeDocument(*document)) ? 0 : 2;
}
