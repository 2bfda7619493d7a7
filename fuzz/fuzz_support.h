#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_format.h"
#include "model/statement.h"

// Invariants every fuzz target asserts. A broken invariant prints what broke and aborts, so
// libFuzzer and the replay runner both report it as a finding.
namespace FuzzSupport {

// The account the targets that write QBO files export to; any valid settings do.
inline const QBOSettings qboSettings{.bankID = "123456789",
                                     .accountID = "9876543210",
                                     .currency = "USD",
                                     .intubid = "3000",
                                     .institution = "Fuzz Bank",
                                     .type = BankAccountType::checking};

[[noreturn]] void fail(std::string_view what, std::string_view detail);

// Every row date is the ISO text of a real day; every warning is a known sentence.
// YYYY-MM-DD naming a day of the proleptic Gregorian calendar, years 1 to 9999.
bool isISODay(std::string_view date);

void checkStatement(const Statement &statement);

// `message` is one of the product's own sentences (an intake error may carry "File N: ").
void checkMessage(std::string_view message);

// Runs `read`, accepting only success or OstrelError with a known sentence.
template <typename Read> void expectReadOrKnownFailure(Read read);

// The same accounts, currencies, balances, rows and warnings, in the same order.
bool sameStatements(const std::vector<Statement> &a, const std::vector<Statement> &b);

// The standard reading of `text`, then the lenient one: each reads or fails with a known
// sentence, and where the standard reading succeeds the lenient one gives the very same
// statements.
template <typename Standard, typename Lenient>
void checkStandardThenLenient(std::string_view text, Standard standardRead, Lenient lenientRead);

// The file name extensions fuzz_intake names its input with, chosen by the input's first byte:
// every reader's, some in capitals, and one that no reader takes.
std::vector<std::string> intakeExtensions();

// The bytes of one fuzz input as text.
inline std::string_view asText(const uint8_t *data, size_t size)
{
    return {reinterpret_cast<const char *>(data), size};
}

}  // namespace FuzzSupport

#include "model/ostrel_error.h"

template <typename Read> void FuzzSupport::expectReadOrKnownFailure(Read read)
{
    try {
        read();
    } catch (const OstrelError &error) {
        checkMessage(error.what());
    } catch (const std::exception &error) {
        fail("a reader threw something other than OstrelError", error.what());
    }
}

template <typename Standard, typename Lenient>
void FuzzSupport::checkStandardThenLenient(std::string_view text, Standard standardRead, Lenient lenientRead)
{
    std::optional<std::vector<Statement>> standard;
    expectReadOrKnownFailure([&] {
        standard = standardRead(text);
        for (const Statement &statement : *standard)
            checkStatement(statement);
    });
    bool lenientDone = false;
    expectReadOrKnownFailure([&] {
        const std::vector<Statement> lenient = lenientRead(text);
        lenientDone = true;
        for (const Statement &statement : lenient)
            checkStatement(statement);
        if (standard && !sameStatements(*standard, lenient))
            fail("the lenient reading changed a text the standard reading accepts", text.substr(0, 200));
    });
    if (standard && !lenientDone)
        fail("the lenient reading refused a text the standard reading accepts", text.substr(0, 200));
}
