// The whole PDF reader on raw bytes. Extraction runs in this process: it is the same code
// that the confined helper runs, so the fuzzer sees its coverage, runs at full speed, and a
// crash in it is a finding. Replayed outside libFuzzer (the CTest run over the seeds and
// the kept findings), every input also goes through the helper, whose outcome must be the
// same: a helper that crashes, hangs or cannot confine itself fails the target.
#include <string>

#include "fuzz_support.h"
#include "import/pdf/pdf_statement.h"
#include "import/pdf/pdf_text_extraction.h"
#include "import/pdf/pdf_text_process.h"

namespace {

bool underLibFuzzer = false;

std::string summary(const Statement &statement)
{
    std::string text = statement.account + "|" + std::to_string(statement.rows.size());
    for (const std::string &warning : statement.warnings)
        text += "|" + warning;
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    underLibFuzzer = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view bytes = FuzzSupport::asText(data, size);
    std::string inProcess;
    FuzzSupport::expectReadOrKnownFailure([&] {
        bool locked = false;
        const auto document = PDFTextExtraction::document(bytes, &locked);
        if (!document) {
            inProcess = PDFTextProcess::message(locked ? PDFTextProcess::Failure::unreadable
                                                       : PDFTextProcess::Failure::damaged);
            return;
        }
        try {
            const Statement statement =
                PDFStatement::parsePages(document->pages, DateOrder::monthFirst, false);
            FuzzSupport::checkStatement(statement);
            inProcess = summary(statement);
        } catch (const OstrelError &error) {
            inProcess = error.what();
            throw;
        }
    });
    if (underLibFuzzer)
        return 0;
    std::string confined;
    try {
        confined = summary(PDFStatement::parse(bytes, DateOrder::monthFirst, false));
    } catch (const OstrelError &error) {
        confined = error.what();
    }
    if (confined != inProcess)
        FuzzSupport::fail("the confined helper and extraction in this process disagree",
                          confined + "\n  " + inProcess);
    return 0;
}
