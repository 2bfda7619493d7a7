/*
 * Packs the helper's answer into a byte string and unpacks it, with the bounds checks a reader
 * needs before trusting what the helper sent. Page text travels as a "P" answer of length-prefixed
 * pages. A "D" answer carries that whole "P" answer behind its own 8-byte length, then each page's
 * size and words. Every number is written byte by byte, low byte first, and read back the same
 * way, so the layout does not depend on the machine. Decoding refuses any malformed or leftover
 * byte.
 */
#include "platform/pdf_text_wire.h"

#include <cstdint>
#include <cstring>

namespace PDFTextWire {

bool tooMuchText(const std::vector<std::string> &pages)
{
    // Each page counts one byte for a break after it, which is one more than the joined text has;
    // hence the +1 below. Pages of 3 and 4 bytes sum to 9 here and join to 8.
    size_t size = 0;
    for (const std::string &page : pages)
        size += page.size() + 1;
    return size > maxTextBytes + 1;
}

std::string encodePages(const std::vector<std::string> &pages)
{
    std::string answer = "P";
    // Pages "ab" and "" give "P", the byte 02 and seven zero bytes, "ab", eight zero bytes, then
    // "E": 20 bytes in all.
    for (const std::string &page : pages) {
        uint64_t length = page.size();
        for (int i = 0; i < 8; ++i, length >>= 8)
            answer.push_back(static_cast<char>(length & 0xFF));
        answer += page;
    }
    answer += "E";
    return answer;
}

std::optional<std::vector<std::string>> decodePages(std::string_view answer)
{
    // The smallest valid answer is "PE", which decodes to no pages; a lone "P" fails because its
    // last byte is not 'E'.
    if (answer.empty() || answer.front() != 'P' || answer.back() != 'E')
        return std::nullopt;
    answer.remove_prefix(1);
    answer.remove_suffix(1);
    std::vector<std::string> pages;
    while (!answer.empty()) {
        if (answer.size() < 8)
            return std::nullopt;
        uint64_t length = 0;
        // Starts at the highest byte and shifts it up, so byte 0 ends up lowest, matching the
        // order encodePages writes.
        for (int i = 7; i >= 0; --i)
            length = (length << 8) | static_cast<unsigned char>(answer[static_cast<size_t>(i)]);
        answer.remove_prefix(8);
        // Checked before substr, so a length that claims more than remains (up to 2^64 - 1) fails
        // rather than being clamped.
        if (length > answer.size())
            return std::nullopt;
        pages.emplace_back(answer.substr(0, length));
        answer.remove_prefix(length);
    }
    return pages;
}

}  // namespace PDFTextWire

namespace PDFTextWire {

namespace {

void putUnsigned(std::string &out, uint64_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i, value >>= 8)
        out.push_back(static_cast<char>(value & 0xFF));
}

void putFloat(std::string &out, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    putUnsigned(out, bits, 4);
}

// Reads from the front of an answer; every read fails once the answer is short.
struct Reader {
    std::string_view rest;
    // Once false it stays false: later reads return 0 or an empty view and leave rest alone, so a
    // caller may chain reads and check good once.
    bool good = true;

    uint64_t takeUnsigned(int bytes)
    {
        if (!good || rest.size() < static_cast<size_t>(bytes)) {
            good = false;
            return 0;
        }
        uint64_t value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(rest[static_cast<size_t>(i)]);
        rest.remove_prefix(static_cast<size_t>(bytes));
        return value;
    }
    float takeFloat()
    {
        const uint32_t bits = static_cast<uint32_t>(takeUnsigned(4));
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::string_view take(uint64_t length)
    {
        if (!good || length > rest.size()) {
            good = false;
            return {};
        }
        const std::string_view taken = rest.substr(0, length);
        rest.remove_prefix(length);
        return taken;
    }
};

}  // namespace

bool tooMuchWordText(const std::vector<PageWords> &layout)
{
    size_t size = 0;
    for (const PageWords &page : layout)
        for (const Word &word : page.words)
            size += word.text.size();
    // Unlike tooMuchText, no separator is counted here.
    return size > maxTextBytes;
}

bool tooManyWords(const std::vector<PageWords> &layout)
{
    size_t count = 0;
    for (const PageWords &page : layout)
        count += page.words.size();
    return count > maxWords;
}

std::string encodeDocument(const Document &document)
{
    const std::string pages = encodePages(document.pages);
    std::string answer = "D";
    putUnsigned(answer, pages.size(), 8);
    answer += pages;
    putUnsigned(answer, document.layout.size(), 4);
    for (const PageWords &page : document.layout) {
        putFloat(answer, page.width);
        putFloat(answer, page.height);
        putUnsigned(answer, page.words.size(), 4);
        for (const Word &word : page.words) {
            for (float value : {word.left, word.top, word.right, word.bottom, word.fontSize})
                putFloat(answer, value);
            answer.push_back(static_cast<char>(word.rotation));
            putUnsigned(answer, word.text.size(), 4);
            answer += word.text;
        }
    }
    answer += "E";
    return answer;
}

std::optional<Document> decodeDocument(std::string_view answer)
{
    // A plain "P" answer, without words, is accepted as a document with an empty layout.
    if (answer.starts_with("P")) {
        std::optional<std::vector<std::string>> pages = decodePages(answer);
        if (!pages)
            return std::nullopt;
        return Document{.pages = std::move(*pages), .layout = {}};
    }
    if (answer.size() < 2 || answer.front() != 'D' || answer.back() != 'E')
        return std::nullopt;
    Reader reader{answer.substr(1, answer.size() - 2)};
    // The length read first bounds the slice, and decodePages then checks that slice for its own
    // "P" and "E". A failed length read also leaves good false, which the next line catches.
    std::optional<std::vector<std::string>> pages = decodePages(reader.take(reader.takeUnsigned(8)));
    if (!reader.good || !pages)
        return std::nullopt;
    Document document{.pages = std::move(*pages), .layout = {}};
    const uint64_t pageCount = reader.takeUnsigned(4);
    size_t wordCount = 0;
    for (uint64_t p = 0; reader.good && p < pageCount; ++p) {
        PageWords page;
        page.width = reader.takeFloat();
        page.height = reader.takeFloat();
        const uint64_t words = reader.takeUnsigned(4);
        // Each word takes at least its frame, so a count the answer cannot hold is refused
        // before anything is reserved for it.
        if (!reader.good || words > reader.rest.size() / wordFrameBytes || wordCount + words > maxWords)
            return std::nullopt;
        wordCount += words;
        page.words.reserve(words);
        for (uint64_t w = 0; w < words; ++w) {
            Word word;
            word.left = reader.takeFloat();
            word.top = reader.takeFloat();
            word.right = reader.takeFloat();
            word.bottom = reader.takeFloat();
            word.fontSize = reader.takeFloat();
            word.rotation = static_cast<unsigned char>(reader.takeUnsigned(1));
            word.text = reader.take(reader.takeUnsigned(4));
            page.words.push_back(std::move(word));
        }
        document.layout.push_back(std::move(page));
    }
    // Bytes left after the last page make the answer invalid, as does any short read.
    if (!reader.good || !reader.rest.empty())
        return std::nullopt;
    return document;
}

}  // namespace PDFTextWire
