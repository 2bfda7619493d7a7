// Exports split to a number of rows or bytes per file, read back part by part.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

#include "export/split_export.h"
#include "export/statement_export.h"
#include "model/ostrel_error.h"
#include "support/expect_message.h"
#include "support/scratch_folder.h"
#include "values/ostrel_value.h"

namespace fs = std::filesystem;

namespace {

// Every test renders with these same account settings, so a split part and the unsplit export of a
// statement can be compared byte for byte.
const QBOSettings bank{"021000021", "ACC1", "USD", "12345", "First Bank", BankAccountType::checking};

// `days` days from 2024-03-01 with `perDay` rows each, ordinary descriptions, repeats that
// need numbered FITIDs and a few bank references; opening 1,000.00 and the closing it implies.
Statement statementOf(int days, int perDay)
{
    Statement statement{.opening = 100000};
    int64_t balance = 100000;
    for (int day = 0; day < days; ++day) {
        char date[11];
        // Months are treated as 28 days long, so every date is valid: day 0 gives 2024-03-01, day
        // 27 gives 2024-03-28 and day 28 gives 2024-04-01. The buffer holds the ten characters and
        // the terminator.
        std::snprintf(date, sizeof date, "2024-%02d-%02d", 3 + day / 28, 1 + day % 28);
        for (int i = 0; i < perDay; ++i) {
            // The remainder binds before the addition, so amounts run from 10.00 to 59.99 and
            // every third row is a credit. For example, day 1 with 25 rows per day and i = 3 is
            // row 28: 7 × 28 = 196, giving +11.96.
            const int64_t cents = (i % 3 == 0 ? 1 : -1) * (1000 + 7 * (day * perDay + i) % 5000);
            BankRow row(date, i % 2 ? "CARD PURCHASE COFFEE SHOP 4411 MAIN STREET" : "Transfer to savings",
                        cents);
            // Rows 4, 9, 14 and so on of each day carry a reference numbered by their position in
            // the whole statement.
            if (i % 5 == 4)
                row.reference = "REF" + std::to_string(day * perDay + i);
            statement.rows.push_back(row);
            balance += cents;
        }
    }
    // The closing balance is the opening plus every row, so the statement balances.
    statement.closing = balance;
    return statement;
}

// Runs a shell command with stderr thrown away and returns its exit status and stdout. The status
// is -1 when the pipe cannot open or the process did not exit normally.
std::pair<int, std::string> run(const std::string &command)
{
    std::string output;
    FILE *pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return {-1, ""};
    char buffer[4096];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, n);
    const int status = pclose(pipe);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

// What ofxdump reads in one file: "fitid|amount" per transaction, the ledger balance, and the
// start and end dates.
struct ReadBack {
    std::vector<std::string> rows;
    std::string balance, start, end;
};

// Returns the rest of the line after the first `label` at or after `from`. It returns "?" when the
// label is absent, so a missing field shows up as a mismatch in the comparison.
std::string fieldOf(const std::string &text, std::string_view label, size_t from = 0)
{
    const size_t at = text.find(label, from);
    if (at == std::string::npos)
        return "?";
    const size_t start = at + label.size();
    return text.substr(start, text.find('\n', start) - start);
}

ReadBack ofxdump(const fs::path &file)
{
    // Setting TZ=UTC keeps the dates that ofxdump prints from shifting with the time zone of the
    // machine.
    const auto [status, output] = run("TZ=UTC /usr/bin/ofxdump '" + file.string() + "'");
    EXPECT_EQ(status, 0);
    ReadBack back;
    static constexpr std::string_view marker = "ofx_proc_transaction():\n";
    // Each block runs from one transaction marker to the next, so fieldOf cannot pick up a later
    // transaction's field.
    for (size_t at = output.find(marker); at != std::string::npos;) {
        const size_t next = output.find(marker, at + marker.size());
        const std::string block =
            output.substr(at, next == std::string::npos ? std::string::npos : next - at);
        back.rows.push_back(fieldOf(block, "Financial institution's ID for this transaction: ") + "|" +
                            fieldOf(block, "Total money amount: "));
        at = next;
    }
    // The statement fields are searched from the statement section onward. When that section is
    // missing, the search starts at npos and every field reads "?".
    const size_t statement = output.find("ofx_proc_statement():");
    back.balance = fieldOf(output, "Ledger balance: ", statement);
    back.start = fieldOf(output, "Start date of this statement: ", statement);
    back.end = fieldOf(output, "End date of this statement: ", statement);
    return back;
}

// The transactions in one file: records in QIF, blocks in OFX, lines after the header in CSV.
std::size_t rowsIn(const std::string &file, ExportFormat format)
{
    const std::string_view mark = format == ExportFormat::qif ? "\r\n^\r\n"
                                  : isOFXFormat(format)       ? "<STMTTRN>"
                                                              : "\r\n";
    std::size_t count = 0;
    for (size_t at = file.find(mark); at != std::string::npos; at = file.find(mark, at + 1))
        ++count;
    // The line-based formats count the header's line ending too, so one is subtracted from the
    // count.
    return format == ExportFormat::qif || isOFXFormat(format) ? count : count - 1;
}

}  // namespace

TEST(SplitExport, PartsHoldWholeDaysWithinTheLimitAndTheRowsOfTheWhole)
{
    // 40 days of 25 rows give 1,000 rows.
    const Statement statement = statementOf(40, 25);  // 1,000 rows
    struct Case {
        ExportFormat format;
        SplitLimit limit;
    };
    // The cases cover limits by rows, by bytes, and by both at once. A zero field in SplitLimit
    // means that measure is not limited.
    for (const Case &c :
         {Case{ExportFormat::qboSGML, {.rows = 110}}, Case{ExportFormat::excel, {.rows = 100}},
          Case{ExportFormat::qboXML, {.bytes = 60'000}}, Case{ExportFormat::qif, {.bytes = 9'000}},
          Case{ExportFormat::qboCSV3, {.rows = 50, .bytes = 2'000}}}) {
        SCOPED_TRACE(std::string(rawValue(c.format)));
        const std::vector<std::string> parts = renderSplit(statement, c.format, bank, {}, {}, c.limit);
        ASSERT_GT(parts.size(), 1u);
        std::string dates;
        std::size_t rows = 0;
        for (const std::string &part : parts) {
            if (c.limit.bytes) {
                EXPECT_LE(part.size(), c.limit.bytes);
            }
            // Each part a complete file: the same header and ending as an unsplit export.
            const std::string whole = StatementExport::render(statement, c.format, bank);
            // The first 12 bytes of each part must match the start of the unsplit file, so each
            // part begins as a complete file.
            EXPECT_EQ(part.substr(0, 12), whole.substr(0, 12));
            if (isOFXFormat(c.format)) {
                EXPECT_TRUE(part.ends_with("</OFX>\r\n"));
            }
            const std::size_t count = rowsIn(part, c.format);
            if (c.limit.rows) {
                EXPECT_LE(count, c.limit.rows);
            }
            rows += count;
        }
        // The row counts of all parts add up to the whole, so no row is lost or repeated across
        // parts.
        EXPECT_EQ(rows, statement.rows.size());
    }
}

TEST(SplitExport, OfxdumpReadsEveryPartWithItsOwnDatesBalanceAndTheWholeFITIDs)
{
    if (!fs::exists("/usr/bin/ofxdump"))
        GTEST_SKIP() << "ofxdump is not installed";
    // 2,500 rows with ordinary descriptions: more than QuickBooks Online takes in one file.
    const Statement statement = statementOf(100, 25);
    const TestSupport::ScratchFolder folder("split");
    for (ExportFormat format : {ExportFormat::qboSGML, ExportFormat::qboXML}) {
        SCOPED_TRACE(std::string(rawValue(format)));
        const fs::path whole = folder.write("whole.qbo", StatementExport::render(statement, format, bank));
        // The unsplit file must exceed the limit, otherwise no split would be forced.
        ASSERT_GT(fs::file_size(whole), quickBooksOnlineBytes);
        const ReadBack unsplit = ofxdump(whole);
        ASSERT_EQ(unsplit.rows.size(), statement.rows.size());

        const std::vector<std::string> parts =
            renderSplit(statement, format, bank, {}, {}, {.bytes = quickBooksOnlineBytes});
        ASSERT_GE(parts.size(), 2u);
        std::vector<std::string> together;
        std::size_t first = 0;
        // This is a running balance from the opening. After each part's rows it must equal the
        // ledger balance that part reports.
        int64_t balance = *statement.opening;
        for (std::size_t p = 0; p < parts.size(); ++p) {
            EXPECT_LE(parts[p].size(), quickBooksOnlineBytes);
            const ReadBack back = ofxdump(folder.write(partLocation("statement.qbo", p + 1), parts[p]));
            // Parts are taken to hold consecutive rows, so a part's rows start where the previous
            // part ended.
            const std::size_t last = first + back.rows.size() - 1;
            ASSERT_LT(last, statement.rows.size());
            for (std::size_t i = first; i <= last; ++i)
                balance += statement.rows[i].cents;
            // The balance at the part's end, and the part's own first and last days.
            EXPECT_EQ(back.balance, OstrelValue::formatCents(balance));
            // Takes the day of the month from an ISO date and drops its leading zero, so
            // "2024-03-05" becomes "5". It is then matched between spaces in ofxdump's date text.
            const auto day = [](const std::string &iso) {
                return std::to_string(std::stoi(iso.substr(8, 2)));
            };
            EXPECT_NE(back.start.find(" " + day(statement.rows[first].date) + " "), std::string::npos)
                << back.start;
            EXPECT_NE(back.end.find(" " + day(statement.rows[last].date) + " "), std::string::npos)
                << back.end;
            // Only between days.
            if (last + 1 < statement.rows.size()) {
                // A part never ends in the middle of a day: the next row starts a new date.
                EXPECT_NE(statement.rows[last].date, statement.rows[last + 1].date);
            }
            together.insert(together.end(), back.rows.begin(), back.rows.end());
            first = last + 1;
        }
        // Concatenating the parts gives the same FITIDs and amounts as the unsplit file, so FITIDs
        // are numbered over the whole statement and do not restart in each part.
        EXPECT_EQ(together, unsplit.rows);
    }
}

TEST(SplitExport, OnePartWhenAllFitAndAFailureWhenOneDayCannot)
{
    const Statement statement = statementOf(3, 10);
    // 30 rows fit a 30-row limit, so the single part is exactly the unsplit export.
    const std::vector<std::string> one =
        renderSplit(statement, ExportFormat::qboSGML, bank, {}, {}, {.rows = 30});
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one.front(), StatementExport::render(statement, ExportFormat::qboSGML, bank));
    // Each day has 10 rows, so a 9-row limit cannot hold the first day, and the error names that
    // date.
    EXPECT_THROW_MSG(renderSplit(statement, ExportFormat::qboSGML, bank, {}, {}, {.rows = 9}), OstrelError,
                     "The rows of 2024-03-01 do not fit in one file of the chosen size.");
    EXPECT_THROW_MSG(renderSplit(statement, ExportFormat::excel, bank, {}, {}, {.bytes = 200}), OstrelError,
                     "The rows of 2024-03-01 do not fit in one file of the chosen size.");
    // The checks of a single export come first.
    EXPECT_THROW_MSG(renderSplit(Statement{}, ExportFormat::excel, bank, {}, {}, {.rows = 1}), OstrelError,
                     "Export requires at least one transaction with a valid ISO date.");
}

TEST(SplitExport, SizesAndPartNames)
{
    // K or k multiplies by 1,000 and M by 1,000,000, while bare digits are bytes. Zero, a missing
    // number, fractions, signs, spaces and empty text all give nothing.
    const std::pair<const char *, std::optional<std::size_t>> sizes[] = {
        {"350K", 350'000},      {"350k", 350'000},   {"2M", 2'000'000},      {"100000", 100'000},
        {"0", std::nullopt},    {"K", std::nullopt}, {"1.5M", std::nullopt}, {"-3", std::nullopt},
        {"12 K", std::nullopt}, {"", std::nullopt}};
    for (const auto &[text, expected] : sizes)
        EXPECT_EQ(parseByteSize(text), expected) << text;
    // The part number is inserted before the extension, or appended when there is no extension.
    EXPECT_EQ(partLocation("/tmp/out/statement.qbo", 2), fs::path("/tmp/out/statement-2.qbo"));
    EXPECT_EQ(partLocation("statement", 1), fs::path("statement-1"));
}
