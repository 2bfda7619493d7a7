/*
 * Tests the CSV export helpers: quotedCSVField's quoting and formula guard, and renderCSV's two
 * layouts, where true selects the Xero layout and false the Excel one. Expected strings are
 * compared whole, so line endings, quotes and column order must match exactly.
 */
#include <gtest/gtest.h>

#include "export/csv_export.h"

TEST(QuotedCSVField, FormulaGuardQuotesAndEdges)
{
    // Every field is wrapped in double quotes with inner quotes doubled, and a leading formula
    // sign gets an apostrophe inside the quotes. Leading whitespace is looked past when deciding,
    // yet a lone \n or \r before plain text is not guarded while a tab or \r\n is.
    const std::pair<std::string, std::string> cases[] = {
        {"Coffee", "\"Coffee\""},
        {"", "\"\""},
        {"Say \"hi\"", "\"Say \"\"hi\"\"\""},
        {"=SUM(A1)", "\"'=SUM(A1)\""},
        {"+1", "\"'+1\""},
        {"-5", "\"'-5\""},
        {"@cmd", "\"'@cmd\""},
        {"\uFF1D1", "\"'\uFF1D1\""},
        {"\uFF0B1", "\"'\uFF0B1\""},
        {"\uFF0D1", "\"'\uFF0D1\""},
        {"\uFF201", "\"'\uFF201\""},
        {"  =1 ", "\"'  =1 \""},  // the spaces stay, after the apostrophe
        {"\n=1", "\"'\n=1\""},    // trimmed text starts with a formula sign
        {"\tabc", "\"'\tabc\""},
        {"\r\nabc", "\"'\r\nabc\""},
        {"\nabc", "\"\nabc\""},
        {"\rabc", "\"\rabc\""},
        {"a=b", "\"a=b\""},
        {"-\u0301x", "\"-\u0301x\""},  // a combining mark makes the sign another character
        {"=\"x\"", "\"'=\"\"x\"\"\""},
        {"   ", "\"   \""},
    };
    for (const auto &[text, field] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(quotedCSVField(text), field);
    }
}

TEST(RenderCSV, XeroAndExcelLayouts)
{
    // Amounts are in cents: -1234 prints as -12.34 and 500 as 5.00.
    const Statement statement{.account = "ACC",
                              .opening = 1,
                              .closing = 2,
                              .rows = {BankRow("2024-03-05", "Coffee", -1234, "R1"),
                                       BankRow("2024-03-06", "Pay, in", 500),
                                       BankRow("2024-03-07", "Line\r\nbreak", 0)}};
    // Xero: dates with slashes, one signed amount, an empty Payee column, and numbers without
    // quotes.
    EXPECT_EQ(renderCSV(statement, true), "Date,Amount,Payee,Description,Reference\r\n"
                                          "2024/03/05,-12.34,,\"Coffee\",\"R1\"\r\n"
                                          "2024/03/06,5.00,,\"Pay, in\",\"\"\r\n"
                                          "2024/03/07,0.00,,\"Line\r\nbreak\",\"\"\r\n");
    // Excel: three bytes before the header, dates with dashes, and the amount split into Debit or
    // Credit with Net signed; a zero amount goes under Credit.
    EXPECT_EQ(renderCSV(statement, false), "\xEF\xBB\xBF"
                                           "Date,Description,Debit,Credit,Net,Reference\r\n"
                                           "2024-03-05,\"Coffee\",12.34,,-12.34,\"R1\"\r\n"
                                           "2024-03-06,\"Pay, in\",,5.00,5.00,\"\"\r\n"
                                           "2024-03-07,\"Line\r\nbreak\",,0.00,0.00,\"\"\r\n");
}

TEST(RenderCSV, XeroCutsReferencesAt255Characters)
{
    // "é" written decomposed is one character of three bytes.
    std::string longReference;
    for (int i = 0; i < 300; ++i)
        longReference += "e\u0301";
    std::string first255;
    for (int i = 0; i < 255; ++i)
        first255 += "e\u0301";
    const Statement statement{.rows = {BankRow("2024-03-05", "x", 1, longReference)}};
    // Xero keeps the first 255 characters, here 765 bytes, counting each e with its combining mark
    // as one; the Excel layout keeps all 300.
    EXPECT_EQ(renderCSV(statement, true),
              "Date,Amount,Payee,Description,Reference\r\n2024/03/05,0.01,,\"x\",\"" + first255 + "\"\r\n");
    EXPECT_NE(renderCSV(statement, false).find("\"" + longReference + "\"\r\n"), std::string::npos);

    const std::string exactly255(255, 'r');
    const Statement whole{.rows = {BankRow("2024-03-05", "x", 1, exactly255 + "\r\n")}};
    // A reference of exactly 255 characters followed by a line break comes out as just the 255
    // characters, so what lies past the limit is cut off.
    EXPECT_NE(renderCSV(whole, true).find("\"" + exactly255 + "\"\r\n"), std::string::npos);
}
