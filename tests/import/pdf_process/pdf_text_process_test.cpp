#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "import/pdf/pdf_statement.h"
#include "import/pdf/pdf_text_extraction.h"
#include "import/pdf/pdf_text_process.h"
#include "model/ostrel_error.h"
#include "support/expect_message.h"
#include "support/filter_refusal.h"
#include "support/scratch_folder.h"
#include "support/test_pdf_writer.h"

using PDFTextProcess::Failure;

namespace {

// A PDF with one printed line on each page.
std::string pdfWithPages(const std::vector<std::string> &lines)
{
    std::vector<std::vector<std::string>> pages;
    for (const std::string &line : lines)
        pages.push_back({line});
    return TestPDF::withText(pages);
}

// Stand-in helpers written as shell scripts in a folder of the test's own. Each run waits for
// its helper to end, so no helper outlives the folder.
class StandIn : public ::testing::Test {
protected:
    std::filesystem::path script(const std::string &name, const std::string &body)
    {
        const std::filesystem::path path = folder.write(name, "#!/bin/sh\n" + body + "\n");
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }
    std::optional<Failure> failureOf(const std::string &body)
    {
        return PDFTextProcess::pageTextsFrom(script("helper", body), pdf, std::chrono::seconds(20)).failure;
    }
    TestSupport::ScratchFolder folder{"helper"};
    std::string pdf = pdfWithPages({"01/15/2024 Coffee -4.50"});
};

}  // namespace

TEST(PDFTextProcess, GivesTheSamePageTextsAsExtractionInProcess)
{
    const std::string pdf = pdfWithPages({"01/15/2024 Coffee -4.50", "01/16/2024 Salary 2000.00"});
    const auto inProcess = PDFTextExtraction::pageTexts(pdf);
    ASSERT_TRUE(inProcess);
    ASSERT_EQ(inProcess->size(), 2u);
    EXPECT_NE((*inProcess)[0].find("Coffee"), std::string::npos);
    const PDFTextProcess::Extraction confined = PDFTextProcess::pageTexts(pdf);
    EXPECT_FALSE(confined.failure);
    EXPECT_EQ(confined.pages, *inProcess);
    const auto document = PDFTextExtraction::document(pdf);
    ASSERT_TRUE(document);
    EXPECT_EQ(confined.layout, document->layout);
}

// The words come with the page's size and their boxes measured from the top left corner:
// the writer prints the first line at 40 points from the left and 32 from the top.
TEST(PDFTextProcess, TheHelperGivesEachPageItsSizeAndItsWordsWithBoxes)
{
    const PDFTextProcess::Extraction extraction =
        PDFTextProcess::pageTexts(TestPDF::withText({{"01/15/2024 Coffee -4.50"}, {}}));
    ASSERT_FALSE(extraction.failure);
    ASSERT_EQ(extraction.layout.size(), 2u);
    EXPECT_EQ(extraction.pages.size(), 1u);
    const PDFTextWire::PageWords &page = extraction.layout[0];
    EXPECT_EQ(page.width, 612);
    EXPECT_EQ(page.height, 792);
    ASSERT_EQ(page.words.size(), 3u);
    std::vector<std::string> texts;
    for (const PDFTextWire::Word &word : page.words) {
        texts.push_back(word.text);
        EXPECT_EQ(word.rotation, 0);
        EXPECT_NEAR(word.fontSize, 10, 0.01);
        EXPECT_NEAR(word.bottom, 792 - 760 + 2.5, 1.5);
        EXPECT_LT(word.top, word.bottom);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"01/15/2024", "Coffee", "-4.50"}));
    EXPECT_NEAR(page.words[0].left, 40, 0.5);
    EXPECT_LT(page.words[0].right, page.words[1].left);
    EXPECT_TRUE(extraction.layout[1].words.empty());
}

// Bytes that do not open as a PDF are damaged, not locked (the locked fixture is read in the
// statement tests).
TEST(PDFTextProcess, DamagedBytesAreToldApartFromALockedPDF)
{
    std::mt19937 random(7);
    std::string noise(100000, '\0');
    for (char &c : noise)
        c = static_cast<char>(random());
    const std::string pdf = pdfWithPages({"01/15/2024 Coffee -4.50"});
    for (const std::string &bytes :
         {std::string(), noise, std::string("%PDF-1.4\n") + noise, pdf.substr(0, pdf.size() / 3)}) {
        SCOPED_TRACE(bytes.size());
        EXPECT_EQ(PDFTextProcess::pageTexts(bytes).failure, Failure::damaged);
        EXPECT_THROW_MSG(PDFStatement::parse(bytes, DateOrder::monthFirst, false), OstrelError,
                         "The file is damaged or is not a PDF, so it cannot be read.");
    }
}

TEST(PDFTextProcess, AHelperOutOfTimeIsKilledAndSaysSo)
{
    std::vector<std::string> lines(3000, "01/15/2024 Coffee -4.50");
    EXPECT_EQ(PDFTextProcess::pageTexts(pdfWithPages(lines), std::chrono::milliseconds(1)).failure,
              Failure::timedOut);
    EXPECT_LE(PDFTextProcess::defaultTimeout, std::chrono::seconds(30));
}

TEST_F(StandIn, EachWayOfFailingHasItsOwnOutcome)
{
    EXPECT_EQ(failureOf("cat >/dev/null; kill -SEGV $$"), Failure::crashed);
    EXPECT_EQ(failureOf("cat >/dev/null; printf 'P\\001'"), Failure::crashed);
    EXPECT_EQ(failureOf("exit 0"), Failure::crashed);
    EXPECT_EQ(failureOf("cat >/dev/null; exit 2"), Failure::crashed);
    EXPECT_EQ(failureOf("exit 3"), Failure::notConfined);
    EXPECT_EQ(failureOf("cat >/dev/null; printf N"), Failure::unreadable);
    EXPECT_EQ(failureOf("cat >/dev/null; printf B"), Failure::damaged);
    EXPECT_EQ(failureOf("cat >/dev/null; printf L"), Failure::tooMuchText);
    EXPECT_EQ(failureOf("cat >/dev/null; printf M"), Failure::tooManyWords);
    EXPECT_EQ(failureOf("cat >/dev/null; kill -XCPU $$"), Failure::timedOut);
    EXPECT_EQ(PDFTextProcess::pageTextsFrom(folder / "missing", pdf, std::chrono::seconds(5)).failure,
              Failure::missing);
    // A well-behaved stand-in shows that the stand-ins above fail for what they do.
    const auto page = PDFTextProcess::pageTextsFrom(
        script("fine", "cat >/dev/null; printf 'P\\002\\000\\000\\000\\000\\000\\000\\000okE'"), pdf,
        std::chrono::seconds(20));
    EXPECT_FALSE(page.failure);
    EXPECT_EQ(page.pages, std::vector<std::string>{"ok"});

    // The messages differ from each other and from the one for a locked file.
    std::set<std::string_view> messages;
    for (Failure failure :
         {Failure::unreadable, Failure::damaged, Failure::timedOut, Failure::crashed, Failure::missing,
          Failure::notConfined, Failure::tooMuchText, Failure::tooManyWords})
        messages.insert(PDFTextProcess::message(failure));
    EXPECT_EQ(messages.size(), 8u);
}

// A helper that sends without end is cut off at the limit, long before memory runs out.
TEST_F(StandIn, TextBeyondTheLimitIsRefused)
{
    // The answer may hold the text twice (pages and words) and the words' frames.
    EXPECT_EQ(failureOf("cat >/dev/null; printf P; head -c " +
                        std::to_string(PDFTextWire::maxAnswerBytes + 1) + " /dev/zero | tr '\\0' 'a'"),
              Failure::tooMuchText);
    EXPECT_EQ(PDFTextProcess::message(Failure::tooMuchText), "The PDF holds more than 64 MiB of text.");
}

TEST(PDFTextProcess, TheReaderTakesAtMostAMillionLines)
{
    const std::string tooMany = "The PDF holds more than 1,000,000 lines of text.";
    // Exactly a million lines, counted as the reader cuts them, pass.
    std::string page(999'999, '\n');
    EXPECT_EQ(PDFTextProcess::joinedText({page}).size(), page.size());
    EXPECT_THROW_MSG(PDFTextProcess::joinedText({page, "x"}), OstrelError, tooMany);
    // Each of these makes one line break more than a million.
    for (const char *extra : {"\r", "\v", "\f", "\xC2\x85", "\xE2\x80\xA8", "\xE2\x80\xA9"}) {
        SCOPED_TRACE(extra);
        EXPECT_THROW_MSG(PDFTextProcess::joinedText({page + std::string(extra)}), OstrelError, tooMany);
    }
    // A CR LF pair is one break, not two.
    std::string crlf;
    for (int i = 0; i < 999'999; ++i)
        crlf += "\r\n";
    EXPECT_NO_THROW(PDFTextProcess::joinedText({crlf}));
    // The join itself adds a line per page.
    EXPECT_THROW_MSG(PDFTextProcess::joinedText({page.substr(1), "a", "b"}), OstrelError, tooMany);
    EXPECT_THROW_MSG(PDFTextProcess::joinedText({std::string(PDFTextProcess::maxTextBytes + 1, 'a')}),
                     OstrelError, "The PDF holds more than 64 MiB of text.");
}

// A descriptor that the parent left open (here the write end of a pipe) must be closed by
// the helper at once: its sandbox allows writing to whatever it holds.
TEST(PDFTextProcess, TheHelperClosesInheritedDescriptorsBeforeReading)
{
    int probe[2];
    int input[2];
    ASSERT_EQ(::pipe(probe), 0);
    ASSERT_EQ(::pipe2(input, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, probe[1], 9);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string program = std::string(OSTREL_BIN_DIR) + "/ostrel-pdf-text";
    char *arguments[] = {const_cast<char *>(program.c_str()), nullptr};
    char *noEnvironment[] = {nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments, noEnvironment), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(probe[1]);
    ::close(input[0]);

    // The helper now waits for its input; the probe ends only if it closed descriptor 9.
    pollfd watch{probe[0], POLLIN, 0};
    const bool closed = ::poll(&watch, 1, 5000) == 1 && (watch.revents & POLLHUP);
    ::close(input[1]);
    ::close(probe[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(closed) << "descriptor 9 stayed open in the helper";
}

// Where the helper cannot confine itself it reads nothing, and the user is told that, not
// that the PDF is locked.
TEST(PDFTextProcess, AHelperThatCannotConfineItselfSaysSo)
{
    const std::string pdf = pdfWithPages({"01/15/2024 Coffee -4.50"});
    int answer[2];
    ASSERT_EQ(::pipe(answer), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(answer[0]);
        if (!refuseFurtherSeccompFilters())
            ::_exit(100);
        // The child hands its message to the parent, which makes the assertion.
        std::string message;
        try {
            PDFStatement::parse(pdf, DateOrder::monthFirst, false);
        } catch (const OstrelError &error) {
            message = error.what();
        }
        const bool written =
            ::write(answer[1], message.data(), message.size()) == static_cast<ssize_t>(message.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(answer[1]);
    std::string message;
    char buffer[256];
    ssize_t got;
    while ((got = ::read(answer[0], buffer, sizeof buffer)) > 0)
        message.append(buffer, static_cast<size_t>(got));
    ::close(answer[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 100)
        GTEST_SKIP() << "no seccomp on this machine";
    EXPECT_EQ(message, "The PDF reader could not be confined, so the PDF was not opened.");
}
