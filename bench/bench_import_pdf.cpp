/*
 * Times the PDF statement reader in two ways: parseText on plain text lines, and parse on a
 * generated text-layer PDF, which runs extraction and the text stage together. pageLines supplies
 * the same fifty lines per page to both, so each counts 48 transaction lines per page as its
 * items.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "import/pdf/pdf_statement.h"

namespace {

// Fifty printed lines of a statement page under an amount and balance header.
std::vector<std::string> pageLines(int page)
{
    // Two header lines, then 48 transactions such as "01/5/2024 Card purchase at store 3 -13.25
    // 1,103.00" on page 1; dates are month-first without zero padding, and the day shifts with the
    // page.
    std::vector<std::string> lines{"Account Number: 12-3456-7", "Date Description Amount Balance"};
    for (int line = 0; line < 48; ++line)
        lines.push_back("01/" + std::to_string(1 + (page + line) % 28) + "/2024 Card purchase at store " +
                        std::to_string(line) + " -" + std::to_string(10 + line) + ".25 1," +
                        std::to_string(100 + line) + ".00");
    return lines;
}

// A text-layer PDF of `pages` pages, each drawing pageLines in Helvetica.
std::string statementPDF(int pages)
{
    // Objects are numbered from 1 by their place in this vector: 1 is the catalog, 2 the page
    // tree, left empty until the kids are known, and 3 the font.
    std::vector<std::string> objects{"<< /Type /Catalog /Pages 2 0 R >>", "",
                                     "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"};
    std::string kids;
    for (int page = 0; page < pages; ++page) {
        // Sets 9-point F1 with 11-point leading at (30, 770); each line below is drawn with Tj,
        // and T* moves down one line. The lines hold no parentheses or backslashes, so they need
        // no escaping inside the string operands.
        std::string content = "BT /F1 9 Tf 11 TL 30 770 Td\n";
        for (const std::string &line : pageLines(page))
            content += "(" + line + ") Tj T*\n";
        content += "ET";
        // Each page takes two objects, its page and then its content stream: page 0 is object 4
        // with contents 5, page 1 is 6 with 7.
        const int pageObject = static_cast<int>(objects.size()) + 1;
        kids += std::to_string(pageObject) + " 0 R ";
        objects.push_back(
            "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 3 0 R"
            " >> >> /Contents " +
            std::to_string(pageObject + 1) + " 0 R >>");
        // /Length counts only the bytes of content, not the newlines around it.
        objects.push_back("<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content +
                          "\nendstream");
    }
    objects[1] = "<< /Type /Pages /Count " + std::to_string(pages) + " /Kids [" + kids + "] >>";
    std::string pdf = "%PDF-1.4\n";
    // Each xref entry is 20 bytes: offsets padded to ten digits, with object 0 as the free head at
    // generation 65535.
    std::string xref = "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, so it points at its "N 0 obj" line.
        const std::string offset = std::to_string(pdf.size());
        xref += std::string(10 - offset.size(), '0') + offset + " 00000 n \n";
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    // startxref must hold the byte at which the xref table begins.
    const size_t xrefOffset = pdf.size();
    return pdf + xref + "trailer\n<< /Size " + std::to_string(objects.size() + 1) +
           " /Root 1 0 R >>\nstartxref\n" + std::to_string(xrefOffset) + "\n%%EOF\n";
}

void BM_PDFParseText(benchmark::State &state)
{
    std::string text;
    for (int page = 0; page < state.range(0); ++page) {
        for (const std::string &line : pageLines(page))
            text += line + "\n";
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(PDFStatement::parseText(text, DateOrder::monthFirst, false));
    // Counts only the 48 transaction lines of each page, not the two header lines.
    state.SetItemsProcessed(state.iterations() * state.range(0) * 48);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_PDFParseText)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

// Extraction and text stage together, as an import runs them.
void BM_PDFParse(benchmark::State &state)
{
    // The PDF is built once, outside the timed loop.
    const std::string pdf = statementPDF(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(PDFStatement::parse(pdf, DateOrder::monthFirst, false));
    state.SetItemsProcessed(state.iterations() * state.range(0) * 48);
}
BENCHMARK(BM_PDFParse)->Arg(10)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
