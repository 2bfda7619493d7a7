/*
 * Times three value conversions: parsing amount text, normalizing date text, and formatting a cent
 * count. Each timed loop calls the conversion once per iteration on the next input, so each
 * measurement averages over a varied mix rather than one case. benchmark::DoNotOptimize keeps each
 * result live, so the call is not removed as unused.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "values/ostrel_value.h"

namespace {

// A realistic mix of amount cells: plain, grouped, European, signed, with currency marks.
const std::vector<std::string> &amountInputs()
{
    // A function-local static is built once, on the first call, and returned by reference, so
    // building these strings is never part of a timed loop.
    static const std::vector<std::string> inputs = {
        "1234.56",   "-45.00",   "12.5",         "1,234.56",  "1.234,56",
        "(12.00)",   "12.00 DR", "250.00 CR",    "$1,234.56", "\u20AC1.234,56",
        "-3,210.99", "1 234,56", "CHF 1'234.50", "0.99",      "100",
        "-",         "5.",       "1.500",        "99999.99-", "USD 17.25",
    };
    return inputs;
}

// A realistic mix of date cells: ISO, eight digits, both numeric orders, two-digit years, month names.
const std::vector<std::string> &dateInputs()
{
    static const std::vector<std::string> inputs = {
        "2024-01-15", "20240131",    "03/04/2024",  "13/04/2024", "31.12.99",     "1/2/2024",   "2024/12/31",
        "5 Jan 2024", "Jan 5, 2024", "05-Jan-2024", "05-Jan-24",  " 2024-01-05 ", "12-31-2023", "29.02.2024",
    };
    return inputs;
}

void BM_ParseAmount(benchmark::State &state)
{
    const auto &inputs = amountInputs();
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(OstrelValue::parseAmount(inputs[i]));
        // The index wraps at the end: after the twentieth amount, the next iteration parses
        // "1234.56" again.
        i = (i + 1) % inputs.size();
    }
}
BENCHMARK(BM_ParseAmount);

void BM_NormalizeDate(benchmark::State &state)
{
    const auto &inputs = dateInputs();
    size_t i = 0;
    for (auto _ : state) {
        // Every date is normalized under the day-first order only; the month-first order is not
        // timed here.
        benchmark::DoNotOptimize(OstrelValue::normalizeDate(inputs[i], DateOrder::dayFirst));
        i = (i + 1) % inputs.size();
    }
}
BENCHMARK(BM_NormalizeDate);

void BM_FormatCents(benchmark::State &state)
{
    int64_t cents = -123456789;
    for (auto _ : state) {
        benchmark::DoNotOptimize(OstrelValue::formatCents(cents));
        // The value starts negative and climbs by 7919 per iteration, so after 15,590 iterations
        // it has passed zero and turned positive, varying sign and digit count.
        cents += 7919;
    }
}
BENCHMARK(BM_FormatCents);

}  // namespace
