/*
 * Builds random MT940 texts from standard lines, bank-form lines and damaged lines, and reads each
 * one both ways. When the standard reading succeeds, the lenient reading must give the same
 * statements. When it fails, the test counts how often the lenient reading still succeeds.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "import/mt940/mt940_statement.h"
#include "import/mt940/same_statements.h"
#include "model/ostrel_error.h"

// Generated texts of standard lines, bank forms and damaged lines: every text the standard
// reading accepts gives the same statements when read leniently, and the lenient reading
// never fails where the standard one succeeds.
TEST(MT940Differential, LenientReadingEqualsTheStandardOneWhereThatSucceeds)
{
    static const std::string pieces[] = {
        ":20:REF",
        ":25:NL91ABNA0417164300",
        ":28C:1/1",
        ":60F:C240101EUR1,00",
        ":60M:D240101EUR0,5",
        ":62F:C240131EUR2,00",
        ":62M:C240131USD2,",
        ":61:2401150115C1,00NTRFREF//B1",
        ":61:240115D1,5NTRFEREF",
        ":61:2401150115RC100,00NONREF//B123",
        ":61:240115C1,NONREF",
        ":61:100722D25,03NOV NONREF",
        ":61:240312    DD212,39NMSCNONREF//",
        ":61:1602300301DR6,00N024NONREF",
        ":60F:C110615EUR0000000001000,89",
        ":62F:C150123EUR10235.43",
        ":61:2011301130CN220000,00//1923",
        ":86:/EREF/1/NAME/Cafe",
        ":86:/EREF/02-04-2013 22:56 1120000153447185/BENM//NAME/Nespresso Nede",
        "rland B.V./REMI/674725433",
        " indented text",
        "-",
        "-}",
        "{1:F01}{2:I940}{4:",
        ":940:",
        "",
        ":86:",
        ":61:bad",
    };
    // A fixed seed makes each run draw the same 4000 texts.
    std::mt19937 random(9400);
    const auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
    size_t accepted = 0;
    size_t lenientOnly = 0;
    for (int i = 0; i < 4000; ++i) {
        std::string text;
        const size_t lines = 1 + pick(12);
        for (size_t j = 0; j < lines; ++j) {
            std::string line = pieces[pick(std::size(pieces))];
            // About one nonempty line in eight has one byte replaced by one of nine characters,
            // which damages tags, dates and amounts.
            if (!line.empty() && pick(8) == 0)
                line[pick(line.size())] = " 0:,.CD/A"[pick(9)];
            // Line ends are CR LF or LF at random, so both reach the readers.
            text += line + (pick(2) ? "\r\n" : "\n");
        }
        SCOPED_TRACE(text);
        std::vector<Statement> standard;
        bool standardRead = true;
        try {
            standard = MT940Statement::parse(text);
        } catch (const OstrelError &) {
            standardRead = false;
        }
        if (standardRead) {
            ++accepted;
            expectSameStatements(MT940Statement::parseLenient(text), standard);
        } else {
            // Counts texts that only the lenient reading accepts; the lower bound below requires
            // this side to be reached too.
            try {
                MT940Statement::parseLenient(text);
                ++lenientOnly;
            } catch (const OstrelError &) {
            }
        }
    }
    // Both sides must be reached for the comparison to mean anything.
    EXPECT_GT(accepted, 400u);
    EXPECT_GT(lenientOnly, 400u);
}
