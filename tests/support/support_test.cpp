/*
 * Checks the test helpers themselves: the EXPECT_THROW_MSG and ASSERT_THROW_MSG macros, the
 * ScratchFolder temporary directory and the KnownMessages sentence check. The macro cases run
 * inside gtest-spi's EXPECT_NONFATAL_FAILURE and EXPECT_FATAL_FAILURE. These catch the failure the
 * macro reports and compare a piece of its text, so a wrong pass or a wrong failure message both
 * show up here.
 */
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "model/ostrel_error.h"
#include "model/sentences.h"
#include "support/expect_message.h"
#include "support/scratch_folder.h"

namespace {

void throwsInvalid()
{
    throwInvalid("No MT940 statement was found.");
}

// This throws the same sentence as throwsInvalid but as a different type, so a case using it can
// only fail on the type.
void throwsOther()
{
    throw std::runtime_error("No MT940 statement was found.");
}

void throwsNothing() {}

TEST(ExpectThrowMsg, PassesOnlyOnTheExactMessageOfTheNamedException)
{
    EXPECT_THROW_MSG(throwsInvalid(), OstrelError, "No MT940 statement was found.");
    // A message that lacks only its final period must fail, which shows the comparison is exact
    // and not by prefix.
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW_MSG(throwsInvalid(), OstrelError, "No MT940 statement was found"),
                            "expected \"No MT940 statement was found\"");
    // An empty expected text fails as well, and the report quotes the message that was actually
    // thrown.
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW_MSG(throwsInvalid(), OstrelError, ""), "threw \"No MT940");
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW_MSG(throwsOther(), OstrelError, "No MT940 statement was found."),
                            "another kind of exception");
    EXPECT_NONFATAL_FAILURE(EXPECT_THROW_MSG(throwsNothing(), OstrelError, "No MT940 statement was found."),
                            "threw nothing");
    // The ASSERT form must report a fatal failure, which is what EXPECT_FATAL_FAILURE requires.
    EXPECT_FATAL_FAILURE(ASSERT_THROW_MSG(throwsNothing(), OstrelError, "x"), "threw nothing");
}

TEST(ScratchFolder, IsFreshPerObjectAndGoesAwayWithIt)
{
    std::filesystem::path kept;
    {
        TestSupport::ScratchFolder first("support"), second("support");
        EXPECT_NE(first.path(), second.path());
        EXPECT_TRUE(std::filesystem::is_empty(first.path()));
        // The content holds a NUL byte and is built with an explicit length of 3, so reading it
        // back shows that write stores the bytes after the NUL, in binary.
        const auto file = first.write("a.csv", std::string("x\0y", 3));
        std::ifstream in(file, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), std::string("x\0y", 3));
        EXPECT_EQ(file, first / "a.csv");
        kept = first.path();
    }
    // Once both objects leave the scope their folders must be gone; kept holds only the path
    // copied out of the first one.
    EXPECT_FALSE(std::filesystem::exists(kept));
}

TEST(KnownMessages, AcceptsTheProductsSentencesOnly)
{
    EXPECT_TRUE(KnownMessages::isKnown("No MT940 statement was found."));
    EXPECT_TRUE(KnownMessages::isKnown("File 2: No MT940 statement was found."));
    EXPECT_TRUE(KnownMessages::isKnown("CSV row 12 skipped because its date or amount is invalid."));
    EXPECT_TRUE(KnownMessages::isKnown("Read leniently: the amounts use a comma."));
    EXPECT_FALSE(KnownMessages::isKnown(""));
    EXPECT_FALSE(KnownMessages::isKnown("No MT940 statement was found"));
    // File and row numbers count from 1, so number 0 makes the sentence unknown.
    EXPECT_FALSE(KnownMessages::isKnown("File 0: No MT940 statement was found."));
    EXPECT_FALSE(KnownMessages::isKnown("CSV row 0 skipped because its date or amount is invalid."));
}

}  // namespace
