#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "import/pdf/pdf_text_extraction.h"
#include "import/pdf/pdf_text_process.h"
#include "support/test_pdf_writer.h"

#include <unistd.h>

namespace {

// A PDF with one printed line on each page.
std::string pdfWithPages(const std::vector<std::string> &lines)
{
    std::vector<std::vector<std::string>> pages;
    for (const std::string &line : lines)
        pages.push_back({line});
    return TestPDF::withText(pages);
}

}  // namespace

TEST(PDFTextProcess, GivesTheSamePageTextsAsExtractionInProcess)
{
    const std::string pdf = pdfWithPages({"01/15/2024 Coffee -4.50", "01/16/2024 Salary 2000.00"});
    const auto inProcess = PDFTextExtraction::pageTexts(pdf);
    ASSERT_TRUE(inProcess);
    ASSERT_EQ(inProcess->size(), 2u);
    EXPECT_NE((*inProcess)[0].find("Coffee"), std::string::npos);
    EXPECT_EQ(PDFTextProcess::pageTexts(pdf), inProcess);
}

TEST(PDFTextProcess, UnreadableBytesGiveNothing)
{
    std::mt19937 random(7);
    std::string noise(100000, '\0');
    for (char &c : noise)
        c = static_cast<char>(random());
    const std::string pdf = pdfWithPages({"01/15/2024 Coffee -4.50"});
    for (const std::string &bytes : {std::string(), noise, std::string("%PDF-1.4\n") + noise, pdf.substr(0, pdf.size() / 3)}) {
        SCOPED_TRACE(bytes.size());
        EXPECT_FALSE(PDFTextProcess::pageTexts(bytes));
    }
}

TEST(PDFTextProcess, AHelperOutOfTimeIsKilledAndGivesNothing)
{
    std::vector<std::string> lines(3000, "01/15/2024 Coffee -4.50");
    EXPECT_FALSE(PDFTextProcess::pageTexts(pdfWithPages(lines), std::chrono::milliseconds(1)));
}

TEST(PDFTextProcess, AHelperThatCrashesOrAnswersGarbageGivesNothing)
{
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / ("ostrel-helper-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto script = [&](const std::string &name, const std::string &body) {
        const std::filesystem::path path = folder / name;
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    };
    const std::string pdf = pdfWithPages({"01/15/2024 Coffee -4.50"});
    const auto timeout = std::chrono::seconds(20);
    EXPECT_FALSE(PDFTextProcess::pageTextsFrom(script("crash", "cat >/dev/null; kill -SEGV $$"), pdf, timeout));
    EXPECT_FALSE(PDFTextProcess::pageTextsFrom(script("garbage", "cat >/dev/null; printf 'P\\001'"), pdf, timeout));
    EXPECT_FALSE(PDFTextProcess::pageTextsFrom(script("early", "exit 0"), pdf, timeout));
    EXPECT_FALSE(PDFTextProcess::pageTextsFrom(folder / "missing", pdf, timeout));
    // A well-behaved stand-in shows that the stand-ins above fail for what they do.
    const auto page = PDFTextProcess::pageTextsFrom(
        script("fine", "cat >/dev/null; printf 'P\\002\\000\\000\\000\\000\\000\\000\\000okE'"), pdf, timeout);
    EXPECT_EQ(page, std::vector<std::string>{"ok"});
    std::filesystem::remove_all(folder);
}
