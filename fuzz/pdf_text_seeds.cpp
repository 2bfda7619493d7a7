// Writes seeds for fuzz_pdf_text: for each PDF named, the text its pages give, joined as the
// PDF reader joins them and led by the target's option byte (0: month first, not inverted).
// A PDF without a text layer gives none. Usage: pdf_text_seeds OUT_FOLDER PDF...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "import/pdf/pdf_text_extraction.h"
#include "import/pdf/pdf_text_process.h"
#include "model/ostrel_error.h"

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: pdf_text_seeds OUT_FOLDER PDF...\n");
        return 2;
    }
    const std::filesystem::path out(argv[1]);
    std::filesystem::create_directories(out);
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path pdf(argv[i]);
        std::ifstream in(pdf, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const auto pages = PDFTextExtraction::pageTexts(bytes);
        if (!pages || pages->empty())
            continue;
        try {
            std::ofstream(out / pdf.stem(), std::ios::binary) << '\0' << PDFTextProcess::joinedText(*pages);
        } catch (const OstrelError &) {
            // More text than the reader takes; the target would refuse it anyway.
        }
    }
    return 0;
}
