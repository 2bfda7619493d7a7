/*
 * Implements the invariant checks the fuzz targets share. Each broken rule ends in fail, which
 * prints it and aborts. checkStatement runs isISODay on each row date and checkMessage on each
 * warning. sameStatements compares two readings field by field, so the standard and lenient
 * readings can be required to agree. intakeExtensions builds the table that fuzz_intake and
 * intake_seeds both index with an input's first byte.
 */
#include "fuzz_support.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "import/statement_intake.h"
#include "model/sentences.h"
#include "values/ascii.h"

namespace FuzzSupport {

void fail(std::string_view what, std::string_view detail)
{
    // The %.*s precision prints each view without needing a terminating NUL; it takes an int,
    // hence the casts.
    std::fprintf(stderr, "INVARIANT BROKEN: %.*s\n  %.*s\n", static_cast<int>(what.size()), what.data(),
                 static_cast<int>(detail.size()), detail.data());
    // Aborting makes libFuzzer record a crash, and it ends a replay run at the first broken input.
    std::abort();
}

void checkMessage(std::string_view message)
{
    if (!KnownMessages::isKnown(message))
        fail("unknown message", message);
}

// Month-name dates may lie outside the 1900 to 9999 that the numeric forms (and export) take.
bool isISODay(std::string_view date)
{
    // Checking the length and dashes first keeps the digit loop within indices 0 to 9.
    if (date.size() != 10 || date[4] != '-' || date[7] != '-')
        return false;
    int fields[3] = {0, 0, 0};
    // YYYY starts at 0, MM at 5, DD at 8.
    const size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
    for (int f = 0; f < 3; ++f) {
        for (size_t i = starts[f]; i < starts[f] + lengths[f]; ++i) {
            if (date[i] < '0' || date[i] > '9')
                return false;
            // "2024-02-30" gives fields 2024, 2 and 30.
            fields[f] = fields[f] * 10 + (date[i] - '0');
        }
    }
    using namespace std::chrono;
    // Year 0000 is refused, and ok() refuses month 0 or 13 and days past the month's end:
    // 2024-02-30 fails, 2024-02-29 passes.
    return fields[0] >= 1 && year_month_day(year(fields[0]), month(static_cast<unsigned>(fields[1])),
                                            day(static_cast<unsigned>(fields[2])))
                                 .ok();
}

void checkStatement(const Statement &statement)
{
    for (const BankRow &row : statement.rows) {
        if (!isISODay(row.date))
            fail("row date is not the ISO text of a real day", row.date);
    }
    for (const std::string &warning : statement.warnings)
        checkMessage(warning);
}

bool sameStatements(const std::vector<Statement> &a, const std::vector<Statement> &b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].account != b[i].account || a[i].currency != b[i].currency || a[i].opening != b[i].opening ||
            a[i].closing != b[i].closing || a[i].rows != b[i].rows || a[i].warnings != b[i].warnings)
            return false;
    }
    return true;
}

std::vector<std::string> intakeExtensions()
{
    std::vector<std::string> all;
    // Extensions are collected in reader order, so a seed's first byte keeps naming the same
    // extension as long as that order holds.
    for (const StatementReader &reader : statementReaders()) {
        for (const std::string_view extension : reader.extensions)
            all.emplace_back(all.size() % 3 == 2 ? OstrelASCII::uppered(extension) : std::string(extension));
    }
    // Always the last entry, after every reader's own.
    all.emplace_back("xlsx");
    return all;
}

}  // namespace FuzzSupport
