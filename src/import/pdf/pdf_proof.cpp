/*
 * Checks a statement's rows against its own printed balances and answers with one of a fixed set
 * of sentences. warning sums every row, then walks the running balance printed beside the rows,
 * comparing each printed balance with the one above plus the rows between them. Without a usable
 * running balance it compares opening plus the row sum with closing. Every addition goes through
 * add, so any overflow gives the tooLarge sentence, and agrees recognises the agreeing sentence by
 * its text.
 */
#include "import/pdf/pdf_proof.h"

#include "import/balance_proof.h"

namespace PDFProof {

namespace {

const char *const agreeing = "The rows agree with the statement's balances.";
const char *const noBalances = "No opening and closing balances were found on the statement, so the rows "
                               "could not be checked against them.";
const char *const tooLarge = "The rows add up to more than can be checked: check the rows against the PDF.";

std::string differ(int64_t sum, int64_t change)
{
    return BalanceProof::differenceSentence({.rows = sum, .balances = change}, "the PDF");
}

// False when the sum overflows int64_t; callers then return tooLarge at once.
bool add(int64_t &to, int64_t value)
{
    return !__builtin_add_overflow(to, value, &to);
}

}  // namespace

std::string warning(const Statement &statement, const std::vector<std::optional<int64_t>> &rowBalances)
{
    int64_t sum = 0;
    for (const BankRow &row : statement.rows)
        if (!add(sum, row.cents))
            return tooLarge;

    // The running balance: each printed balance must be the one above plus the rows between.
    std::optional<int64_t> start = statement.opening;
    std::optional<int64_t> previous = statement.opening;
    // The rows since the last printed balance. With opening 1000 and rows -200 (balance 800), +50
    // (none) and -100 (balance 750), the third row checks 800 + (50 - 100) = 750.
    int64_t pending = 0;
    size_t checks = 0;
    bool printed = false;  // any row printed with its balance
    bool agree = true;
    for (size_t i = 0; i < rowBalances.size() && i < statement.rows.size(); ++i) {
        if (!add(pending, statement.rows[i].cents))
            return tooLarge;
        if (!rowBalances[i])
            continue;
        printed = true;
        if (previous) {
            int64_t reached = *previous;
            if (!add(reached, pending))
                return tooLarge;
            agree = agree && reached == *rowBalances[i];
            ++checks;
        } else {
            // The balance before the first row is the first printed one less the rows up to it.
            start = *rowBalances[i] - pending;
        }
        previous = rowBalances[i];
        pending = 0;
    }
    // A single printed balance with neither opening nor closing checks nothing, so that case falls
    // through to the opening-plus-rows test below.
    if (printed && (checks > 0 || statement.closing)) {
        int64_t end = *previous;
        if (!add(end, pending))
            return tooLarge;
        if (statement.closing) {
            agree = agree && end == *statement.closing;
            end = *statement.closing;
        }
        if (agree)
            return agreeing;
        return differ(sum, end - *start);
    }

    if (!statement.opening || !statement.closing)
        return noBalances;
    int64_t reached = *statement.opening;
    if (!add(reached, sum))
        return tooLarge;
    if (reached == *statement.closing)
        return agreeing;
    return differ(sum, *statement.closing - *statement.opening);
}

bool agrees(const std::string &warning)
{
    return warning == agreeing;
}

}  // namespace PDFProof
