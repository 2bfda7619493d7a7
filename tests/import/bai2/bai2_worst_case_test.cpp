#include <gtest/gtest.h>

#include "import/bai2/bai2_statement.h"
#include "import/statement_intake.h"
#include "model/ostrel_error.h"
#include "support/failure_texts.h"
#include "support/scratch_folder.h"
#include "worst_case_inputs.h"

namespace {

ImportResult imported(const std::string &text, Leniency leniency)
{
    const TestSupport::ScratchFolder folder("bai2-worst");
    return loadStatements({folder.write("worst.bai", text)}, DateOrder::monthFirst, false, leniency);
}

}  // namespace

// Records of millions of empty fields are refused by both readings before their fields take
// memory; the lenient reading first joins the comma lines to the open account record.
TEST(BAI2WorstCase, RecordsOfMillionsOfCommasAreRefused)
{
    // A file that both readings refuse keeps the standard reading's message.
    const std::string commaRuns = WorstCase::bai2CommaRuns(WorstCase::smallSize);
    for (Leniency leniency : {Leniency::strict, Leniency::lenient})
        EXPECT_EQ(failureTexts(imported(commaRuns, leniency)),
                  std::vector<std::string>{"File 1: BAI2 line 4 contains an unsupported record type."});
    try {
        BAI2Statement::parseLenient(commaRuns);
        ADD_FAILURE() << "the joined record was read";
    } catch (const OstrelError &error) {
        EXPECT_STREQ(error.what(), "BAI2 record 03 on line 3 has more than 10,000 fields.");
    }

    const std::string sixteen = WorstCase::bai2SixteenCommas(WorstCase::smallSize);
    for (Leniency leniency : {Leniency::strict, Leniency::lenient})
        EXPECT_EQ(failureTexts(imported(sixteen, leniency)),
                  std::vector<std::string>{"File 1: BAI2 record 16 on line 4 has more than 10,000 fields."});
}

// The limit counts an account's summary fields over its continuations too, and a record just
// at it is read.
TEST(BAI2WorstCase, FieldLimitCountsContinuationsAndAdmitsRecordsAtIt)
{
    const std::string head = std::string(WorstCase::bai2Head) + "03,100,USD,010,100,,/\n";
    // A detail of 10,000 fields: type, amount, funds type, two references and 9,995 text fields.
    const std::string detail = "16,195,250,0,B1,C1" + std::string(9'995, ',') + "x/\n";
    const std::string tail = "49,350,3/\n98,350,1,5/\n99,350,1,7/\n";
    const std::vector<Statement> statements = BAI2Statement::parse(head + detail + tail);
    ASSERT_EQ(statements.size(), 1u);
    ASSERT_EQ(statements[0].rows.size(), 1u);
    EXPECT_EQ(statements[0].rows[0].cents, 250);
    EXPECT_TRUE(statements[0].warnings.empty());

    const std::string oneMore = "16,195,250,0,B1,C1" + std::string(9'996, ',') + "x/\n";
    EXPECT_THROW(
        {
            try {
                BAI2Statement::parse(head + oneMore + tail);
            } catch (const OstrelError &error) {
                EXPECT_STREQ(error.what(), "BAI2 record 16 on line 4 has more than 10,000 fields.");
                throw;
            }
        },
        OstrelError);

    std::string continued = std::string(WorstCase::bai2Head) + "03,100,USD,010,100,,/\n";
    for (int i = 0; i < 11; ++i)
        continued += "88" + std::string(999, ',') + "/\n";
    try {
        BAI2Statement::parse(continued + tail);
        ADD_FAILURE() << "an account summary of 11,000 fields was read";
    } catch (const OstrelError &error) {
        EXPECT_STREQ(error.what(),
                     "BAI2 record 03 on line 3 has more than 10,000 fields with its continuations.");
    }
}

// Millions of empty lines, as CR alone or LF alone, read like the lines they separate; the
// reader walks them a piece at a time, and every line ending gives the same statements.
TEST(BAI2WorstCase, EmptyLinesOfEveryEndingReadAlike)
{
    for (const char *lineBreak : {"\r", "\n", "\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(std::string(lineBreak)));
        for (Leniency leniency : {Leniency::strict, Leniency::lenient}) {
            const ImportResult result =
                imported(WorstCase::bai2EmptyLines(WorstCase::smallSize, lineBreak), leniency);
            ASSERT_TRUE(result.errors.empty()) << failureText(result.errors[0]);
            ASSERT_EQ(result.statements.size(), 1u);
            EXPECT_EQ(result.statements[0].opening, 100);
            EXPECT_TRUE(result.statements[0].rows.empty());
            EXPECT_TRUE(result.statements[0].warnings.empty());
        }
    }

    // Three mebibytes of details, so that line breaks of each kind fall where pieces end.
    std::string body = std::string(WorstCase::bai2Head) + "03,100,USD,010,100,,/\n";
    int64_t total = 100;
    int details = 0;
    while (body.size() < (3u << 20)) {
        body += "16,195," + std::to_string(details + 1) + ",0,B" + std::to_string(details) +
                ",,Payment/\n88,continued/\n";
        total += details + 1;
        ++details;
    }
    const std::string records = std::to_string(2 + 2 * details);
    body += "49," + std::to_string(total) + "," + records + "/\n98," + std::to_string(total) + ",1," +
            std::to_string(4 + 2 * details) + "/\n99," + std::to_string(total) + ",1," +
            std::to_string(6 + 2 * details) + "/\n";
    const std::vector<Statement> withLF = BAI2Statement::parse(body);
    ASSERT_EQ(withLF.size(), 1u);
    EXPECT_EQ(withLF[0].rows.size(), static_cast<size_t>(details));
    EXPECT_TRUE(withLF[0].warnings.empty());
    for (const char *lineBreak : {"\r", "\r\n"}) {
        std::string other;
        other.reserve(body.size() * 2);
        for (char c : body) {
            if (c == '\n')
                other += lineBreak;
            else
                other += c;
        }
        const std::vector<Statement> read = BAI2Statement::parse(other);
        ASSERT_EQ(read.size(), 1u);
        EXPECT_EQ(read[0].rows, withLF[0].rows);
        EXPECT_EQ(read[0].warnings, withLF[0].warnings);
    }
}
