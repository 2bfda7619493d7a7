/*
 * Builds 3000 BAI2 files from fixed standard records and bank-style records, with a seeded
 * generator and the odd character damaged. Wherever the standard reading accepts a file, the test
 * checks that the lenient reading gives the same statements. It also counts the files only the
 * lenient reading accepts, so that both outcomes are shown to occur.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "import/bai2/bai2_statement.h"
#include "import/mt940/same_statements.h"
#include "model/ostrel_error.h"

// Generated files of standard records, bank forms and damaged records: every file the
// standard reading accepts gives the same statements when read leniently.
TEST(BAI2Differential, LenientReadingEqualsTheStandardOneWhereThatSucceeds)
{
    static const std::string details[] = {
        "16,195,50000,0,B1,C1,Deposit/",
        "16,475,25000,V,240116,0900,,CHQ7,Cheque/",
        "88,number 7/",
        "16,699,3000,0,,,Fee/",
        "16,890,,,,,/",
        "16,195,100,S,10,20,70,B,C,Text",
        "88,more text",
        "continued text/",
        "16,142,2500,Z,,,TRANSFER",
        "16,195,1,D,1,0,1,B,C/",
        "16,195,-7,0/",
    };
    static const std::string summaries[] = {
        "03,123,USD,010,100000,,,015,150000,,/",
        "03,123,,010,1,,,015,35217175,,,/",
        "03,9,JPY/",
        "03,123,USD,,,,,060,13053325440,,,100,000,0,/",
        "03,123,USD,015,1,,,/",
    };
    static const std::string headers[] = {"01,S,R,240115,1200,1,,,2/", "01,S,R,240115,1200,1,,,3/",
                                          "01,S,R,240115,1200,1,,,/"};
    // The fixed seed builds the same files on every run, so any failure reproduces.
    std::mt19937 random(2002);
    // The result is uniform over 0 to n-1, so n must be at least one.
    const auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    size_t accepted = 0;
    size_t lenientOnly = 0;
    for (int i = 0; i < 3000; ++i) {
        std::vector<std::string> records = {headers[pick(std::size(headers))], "02,R,O,1,240115,1200,,2/"};
        // Each file gets one or two accounts.
        const size_t accounts = 1 + pick(2);
        for (size_t a = 0; a < accounts; ++a) {
            records.push_back(summaries[pick(std::size(summaries))]);
            // One account in three continues its summary in an 88 record.
            if (pick(3) == 0)
                records.push_back("88,040,5,,,045,6,,,/");
            // Each account gets zero to three details, picked with repeats.
            for (size_t d = pick(4); d > 0; --d)
                records.push_back(details[pick(std::size(details))]);
            // The trailer total 0 to 2 and the count 4 seldom match the records, so trailer
            // warnings appear on both sides of the comparison.
            records.push_back("49," + std::to_string(pick(3)) + ",4/");
        }
        records.push_back("98,1,1,1/");
        records.push_back("99,1,1,1/");
        std::string text;
        for (std::string &record : records) {
            // About one record in thirty gets one character replaced by a space, comma, slash or
            // zero.
            if (pick(30) == 0)
                record[pick(record.size())] = " ,/0"[pick(4)];
            text += record + "\n";
        }
        SCOPED_TRACE(text);
        std::vector<Statement> standard;
        bool standardRead = true;
        try {
            standard = BAI2Statement::parse(text);
        } catch (const OstrelError &) {
            standardRead = false;
        }
        if (standardRead) {
            ++accepted;
            expectSameStatements(BAI2Statement::parseLenient(text), standard);
        } else {
            try {
                // A file counts here only when the lenient reading accepts what the standard
                // reading refused.
                BAI2Statement::parseLenient(text);
                ++lenientOnly;
            } catch (const OstrelError &) {
            }
        }
    }
    // Both sides must be reached for the comparison to mean anything.
    EXPECT_GT(accepted, 200u);
    EXPECT_GT(lenientOnly, 300u);
}
