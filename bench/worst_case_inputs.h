#pragma once

// Statement files made to hit each reader's slow paths: the benchmarks read their largest forms
// (just under the intake's limit) and the import tests their 4 MiB forms, which must end with
// the right message. Each generator gives a text of about `size` bytes, never more.

#include <cstddef>
#include <string>
#include <string_view>

namespace WorstCase {

inline constexpr size_t smallSize = 4u << 20;
inline constexpr size_t largeSize = (32u << 20) - 4096;

// `unit` repeated until `text` holds about `size` bytes, leaving room for `reserve` more.
inline void fill(std::string &text, std::string_view unit, size_t size, size_t reserve = 0)
{
    text.reserve(size);
    while (text.size() + unit.size() + reserve <= size)
        text += unit;
}

inline const char *camtHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\">"
                              "<BkToCstmrStmt><Stmt><Id>1</Id>";
inline const char *camtTail = "</Stmt></BkToCstmrStmt></Document>\n";

// One start tag with as many distinct attributes as fit, on one line.
inline std::string camtManyAttributes(size_t size)
{
    std::string text = camtHead;
    text += "<Acct";
    for (size_t i = 0; text.size() + 64 < size; ++i)
        text += " a" + std::to_string(i) + "=\"\"";
    text += "/>";
    return text + camtTail;
}

// Very many distinct element names, each used once, on one line.
inline std::string camtManyNames(size_t size)
{
    std::string text = camtHead;
    for (size_t i = 0; text.size() + 64 < size; ++i)
        text += "<n" + std::to_string(i) + "/>";
    return text + camtTail;
}

inline const char *bai2Head = "01,SENDER,RECEIVER,240115,1200,1,80,,2/\n"
                              "02,RECEIVER,ORIGINATOR,1,240115,1200,USD,2/\n";
// Trailers that agree with an account of one summary amount of 100 and no detail.
inline const char *bai2Tail = "49,100,2/\n98,100,1,4/\n99,100,1,6/\n";

// An account record left open (no "/"), then lines that are runs of commas: the lenient
// reading joins them to it as one record of millions of empty values.
inline std::string bai2CommaRuns(size_t size)
{
    std::string text = bai2Head;
    text += "03,100,USD,010,100\n";
    fill(text, std::string(63, ',') + "\n", size, 64);
    return text + bai2Tail;
}

// An account, then one detail record of a type code and millions of commas.
inline std::string bai2SixteenCommas(size_t size)
{
    std::string text = bai2Head;
    text += "03,100,USD,010,100,,/\n16,195";
    fill(text, std::string(64, ','), size, 64);
    return text + "/\n" + bai2Tail;
}

// A statement's opening tags, then line breaks alone, then its closing tags.
inline std::string mt940EmptyLines(size_t size, const char *lineBreak)
{
    std::string text = ":20:REF\r\n:25:NL91ABNA0417164300\r\n:28C:1/1\r\n:60F:C240101EUR100,00\r\n";
    fill(text, lineBreak, size, 64);
    return text + ":62F:C240131EUR100,00\r\n";
}

inline std::string bai2EmptyLines(size_t size, const char *lineBreak)
{
    std::string text = bai2Head;
    text += "03,100,USD,010,100,,/\n";
    fill(text, lineBreak, size, 64);
    return text + bai2Tail;
}

// A download of nothing but empty statement aggregates.
inline std::string ofxEmptyStatements(size_t size)
{
    std::string text = "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\n\n<OFX><BANKMSGSRSV1>";
    fill(text, "<STMTTRNRS><STMTRS></STMTRS></STMTTRNRS>", size, 64);
    return text + "</BANKMSGSRSV1></OFX>\n";
}

// A header, a valid row, a quote that never closes near the start, then many short lines.
inline std::string csvUnclosedQuote(size_t size)
{
    std::string text = "Date,Description,Amount\n2024-01-02,Coffee,-3.50\n2024-01-03,\"Open quote,1.00\n";
    fill(text, "x\n", size);
    return text;
}

// 25 lines of 500 cells of CJK text each (about 1.1 MB): the lenient header search looks at
// every cell of the first 25 records for each delimiter.
inline std::string csvCJKLines()
{
    std::string cell;
    for (int i = 0; i < 30; ++i)
        cell += "\xE8\xB3\x87\xE6\x96\x99";  // two Han characters
    cell.resize(90);
    std::string line;
    for (int i = 0; i < 500; ++i)
        line += (i ? "," : "") + cell;
    std::string text;
    for (int i = 0; i < 25; ++i)
        text += line + "\n";
    return text;
}

}  // namespace WorstCase
