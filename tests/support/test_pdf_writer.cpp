/*
 * Builds small PDF files as strings for tests of the PDF reader. Every document starts from
 * documentWithPages, which fixes objects 1 to 4: the catalog, the page tree, the Helvetica font
 * and its ToUnicode map. Each public builder then appends a page dictionary and a content stream
 * for each page, in that order, which keeps the numbers 5 + 2k and 6 + 2k listed in the page tree
 * correct. assemble then numbers the objects and writes the cross-reference table and the trailer.
 * withText flows lines down from the top of the page, withWords places each word with its own text
 * matrix, and scanOnly draws one image and no text.
 */
#include "support/test_pdf_writer.h"

#include <cstdio>

namespace TestPDF {

namespace {

// Objects are numbered from 1 in the order given; the cross-reference table is computed.
std::string assemble(const std::vector<std::string> &objects)
{
    std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    // offsets[i] is the byte offset of object i + 1, and its cross-reference entry must give
    // exactly that offset.
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t xref = pdf.size();
    // Entry 0 is the head of the free list, so the table has one more entry than there are
    // objects; with 3 objects the header reads "0 4".
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (size_t offset : offsets) {
        // Each entry is exactly 20 bytes, and the array has one byte more for the NUL that
        // snprintf writes.
        char entry[21];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        pdf += entry;
    }
    // Root is always object 1, because every builder starts from documentWithPages, which puts the
    // catalog first.
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

std::string stream(const std::string &dictionary, const std::string &data)
{
    // Length counts only the bytes of data, not the newlines written around it.
    return "<< " + dictionary + " /Length " + std::to_string(data.size()) + " >>\nstream\n" + data +
           "\nendstream";
}

// Codes 1 to 5 map to the ligature characters U+FB00 to U+FB04, as embedded fonts often say;
// every other code keeps its standard meaning.
const std::string toUnicode = "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
                              "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                              "/CMapName /Adobe-Identity-UCS def /CMapType 2 def\n"
                              "1 begincodespacerange <00> <FF> endcodespacerange\n"
                              "1 beginbfrange <01> <05> <FB00> endbfrange\n"
                              "endcmap CMapName currentdict /CMap defineresource pop end end";

std::string literal(const std::string &text)
{
    std::string result = "(";
    // Parentheses and backslashes are escaped so that the string literal ends where it should;
    // every other byte is copied unchanged.
    for (char c : text) {
        if (c == '(' || c == ')' || c == '\\')
            result += '\\';
        result += c;
    }
    return result + ")";
}

// Catalog, page tree, font and its character map come first; page k (from 0) is object
// 5 + 2k, its content 6 + 2k.
std::vector<std::string> documentWithPages(size_t pageCount)
{
    std::string kids;
    // With 2 pages the kids are "5 0 R 7 0 R ". The numbers are odd because each page object is
    // followed by its content stream.
    for (size_t k = 0; k < pageCount; ++k)
        kids += std::to_string(5 + 2 * k) + " 0 R ";
    return {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Count " + std::to_string(pageCount) + " /Kids [" + kids + "] >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding << /Type /Encoding"
        " /BaseEncoding /WinAnsiEncoding /Differences [1 /ff /fi /fl /ffi /ffl] >> /ToUnicode 4 0 R >>",
        stream("", toUnicode),
    };
}

std::string page(size_t k, const std::string &resources)
{
    return "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources " + resources + " /Contents " +
           std::to_string(6 + 2 * k) + " 0 R >>";
}

}  // namespace

std::string withText(const std::vector<std::vector<std::string>> &pages)
{
    std::vector<std::string> objects = documentWithPages(pages.size());
    const std::string resources = "<< /Font << /F1 3 0 R >> >>";
    for (size_t k = 0; k < pages.size(); ++k) {
        // The text is 10-point with 12-point leading and starts 40 points from the left and 760
        // up; each T* after a line moves down by the leading.
        std::string content = "BT /F1 10 Tf 12 TL 40 760 Td\n";
        for (const std::string &line : pages[k])
            content += literal(line) + " Tj T*\n";
        content += "ET";
        objects.push_back(page(k, resources));
        objects.push_back(stream("", content));
    }
    return assemble(objects);
}

namespace {

// Helvetica's advance widths in thousandths of the size, for the characters a statement uses.
double helveticaWidth(char c)
{
    if (c >= '0' && c <= '9')
        return 556;
    switch (c) {
    case ' ':
    case ',':
    case '.':
    case '/':
        return 278;
    case '-':
    case '(':
    case ')':
        return 333;
    case '\'':
        return 191;
    default:
        return c >= 'A' && c <= 'Z' ? 667 : 556;
    }
}

// The WinAnsi bytes of UTF-8 text whose characters are all in Latin-1 ("Débit").
std::string latin1(const std::string &text)
{
    std::string bytes;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        // A lead byte C2 or C3 followed by another byte forms a two-byte UTF-8 character below
        // U+0100, whose code equals its Latin-1 byte. The lead's low two bits become the top bits
        // and the next byte's low six bits the rest, so C3 A9 gives (3 << 6) | 0x29 = 0xE9. All
        // other bytes are copied through as they are.
        if ((c == 0xC2 || c == 0xC3) && i + 1 < text.size()) {
            bytes += static_cast<char>(((c & 0x03) << 6) | (static_cast<unsigned char>(text[++i]) & 0x3F));
        } else {
            bytes += static_cast<char>(c);
        }
    }
    return bytes;
}

std::string number(double value)
{
    char text[32];
    // Coordinates are written with two decimals, so 477.482 becomes "477.48".
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

}  // namespace

double rightAligned(const std::string &text, double right)
{
    // At 9 points "12.50" is (4 * 556 + 278) * 9 / 1000 = 22.518 points wide, so with right at 500
    // it starts at 477.482.
    double width = 0;
    for (char c : text)
        width += helveticaWidth(c) * 9 / 1000;
    return right - width;
}

std::string withWords(const std::vector<std::vector<Placed>> &pages)
{
    std::vector<std::string> objects = documentWithPages(pages.size());
    const std::string resources = "<< /Font << /F1 3 0 R >> >>";
    for (size_t k = 0; k < pages.size(); ++k) {
        std::string content;
        for (const Placed &word : pages[k]) {
            // Placed.y counts down from the top, while PDF y counts up from the bottom, so a y of
            // 100 is written as 692.00 on the 792-point page.
            const std::string x = number(word.x), y = number(792 - word.y);
            // A turned word uses the matrix of a quarter turn anticlockwise, so it runs up the
            // page from (x, y); any other word uses the identity matrix moved to (x, y).
            content += "BT /F1 9 Tf " + (word.turned ? "0 1 -1 0 " + x + " " + y : "1 0 0 1 " + x + " " + y) +
                       " Tm " + literal(latin1(word.text)) + " Tj ET\n";
        }
        objects.push_back(page(k, resources));
        objects.push_back(stream("", content));
    }
    return assemble(objects);
}

std::string scanOnly()
{
    std::vector<std::string> objects = documentWithPages(1);
    // Object 5 is the page, and its resources name only the image Im1, which is object 7, with no
    // font.
    objects.push_back(page(0, "<< /XObject << /Im1 7 0 R >> >>"));
    // The content scales the unit image to 500 by 700 points at (50, 50) and draws it, so the page
    // has no text operators.
    objects.push_back(stream("", "q 500 0 0 700 50 50 cm /Im1 Do Q"));
    // A 2 by 2 gray image at 8 bits per component needs four bytes of data, one per pixel.
    objects.push_back(stream("/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceGray"
                             " /BitsPerComponent 8",
                             std::string("\x10\xF0\xF0\x10", 4)));
    return assemble(objects);
}

}  // namespace TestPDF
