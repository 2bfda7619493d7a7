#include "values/text.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "values/ascii.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

namespace OstrelText {
namespace {

template <typename Predicate> std::string_view trimWith(std::string_view text, Predicate keep)
{
    const auto *bytes = reinterpret_cast<const uint8_t *>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    int32_t start = 0;
    while (start < length) {
        int32_t next = start;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        if (!keep(c))
            break;
        start = next;
    }
    int32_t end = length;
    while (end > start) {
        int32_t previous = end;
        UChar32 c;
        U8_PREV(bytes, start, previous, c);
        if (!keep(c))
            break;
        end = previous;
    }
    return text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
}

}  // namespace

bool isWhitespaceOrNewline(UChar32 c)
{
    if (c < 0x80)
        return c == ' ' || (c >= 0x09 && c <= 0x0D);
    return c == 0x85 || c == 0x2028 || c == 0x2029 || u_charType(c) == U_SPACE_SEPARATOR;
}

bool isHorizontalWhitespace(UChar32 c)
{
    if (c < 0x80)
        return c == ' ' || c == '\t';
    return u_charType(c) == U_SPACE_SEPARATOR;
}

std::string_view trimmed(std::string_view text)
{
    return trimWith(text, [](UChar32 c) { return c >= 0 && isWhitespaceOrNewline(c); });
}

std::string_view trimmedWithByteOrderMarks(std::string_view text)
{
    return trimWith(text, [](UChar32 c) { return c == 0xFEFF || (c >= 0 && isWhitespaceOrNewline(c)); });
}

std::string_view trimmedHorizontal(std::string_view text)
{
    return trimWith(text, [](UChar32 c) { return c >= 0 && isHorizontalWhitespace(c); });
}

namespace {

// Where the first line break at or after `from` begins, with its length in `breakLength`;
// npos when none follows.
size_t findLineBreak(std::string_view text, size_t from, size_t &breakLength)
{
    const size_t n = text.size();
    // The length of the line break at `i`, 0 when none begins there.
    const auto breakAt = [text, n](size_t i) -> size_t {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\r')
            return (i + 1 < n && text[i + 1] == '\n') ? 2 : 1;
        if (c == '\n' || c == 0x0B || c == 0x0C)
            return 1;
        if (c == 0xC2 && i + 1 < n && static_cast<unsigned char>(text[i + 1]) == 0x85)
            return 2;  // U+0085
        if (c == 0xE2 && i + 2 < n && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
            (static_cast<unsigned char>(text[i + 2]) == 0xA8 ||
             static_cast<unsigned char>(text[i + 2]) == 0xA9))
            return 3;  // U+2028, U+2029
        return 0;
    };
    size_t i = from;
#if defined(__SSE2__)
    // Sixteen bytes at a time, going straight to the first byte that may begin a break (one
    // below 0x0E, or a 0xC2 or 0xE2 lead byte): statement lines are short, and stopping at the
    // block and then stepping byte by byte cost as much as the scan itself.
    const __m128i lowest = _mm_set1_epi8(0x0D);
    const __m128i c2 = _mm_set1_epi8(static_cast<char>(0xC2));
    const __m128i e2 = _mm_set1_epi8(static_cast<char>(0xE2));
    while (i + 16 <= n) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i *>(text.data() + i));
        const __m128i candidates =
            _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(block, lowest), block),
                         _mm_or_si128(_mm_cmpeq_epi8(block, c2), _mm_cmpeq_epi8(block, e2)));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(candidates));
        if (mask == 0) {
            i += 16;
            continue;
        }
        const size_t at = i + static_cast<size_t>(__builtin_ctz(mask));
        breakLength = breakAt(at);
        if (breakLength > 0)
            return at;
        i = at + 1;
    }
#endif
    while (i < n) {
        // Statements run to 32 MiB and most bytes can begin no line break: pass eight at a
        // time while a word holds no byte below 0x0E and no 0xC2 or 0xE2 lead byte.
        constexpr uint64_t ones = 0x0101010101010101ULL;
        constexpr uint64_t highBits = 0x8080808080808080ULL;
        while (i + 8 <= n) {
            uint64_t word;
            std::memcpy(&word, text.data() + i, 8);
            const uint64_t c2 = word ^ (ones * 0xC2);
            const uint64_t e2 = word ^ (ones * 0xE2);
            if ((((word - ones * 0x0E) & ~word) | ((c2 - ones) & ~c2) | ((e2 - ones) & ~e2)) & highBits)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const unsigned char c = static_cast<unsigned char>(text[i]);
        breakLength = c > 0x0D && c != 0xC2 && c != 0xE2 ? 0 : breakAt(i);
        if (breakLength > 0)
            return i;
        ++i;
    }
    breakLength = 0;
    return std::string_view::npos;
}

}  // namespace

std::optional<std::string_view> LineWalker::next()
{
    m_stop.tick();
    if (m_finished)
        return std::nullopt;
    ++m_number;
    const size_t start = m_position;
    size_t breakLength = 0;
    const size_t at = findLineBreak(m_text, start, breakLength);
    if (at == std::string_view::npos) {
        m_finished = true;
        return m_text.substr(start);
    }
    m_position = at + breakLength;
    return m_text.substr(start, at - start);
}

std::vector<std::string_view> splitLines(std::string_view text)
{
    const size_t n = text.size();
    // Calls `onBreak(start, breakLength)` for each line break from `from` on, in order.
    const auto scan = [text](size_t from, auto onBreak) {
        size_t breakLength = 0;
        for (size_t at = findLineBreak(text, from, breakLength); at != std::string_view::npos;
             at = findLineBreak(text, at + breakLength, breakLength))
            onBreak(at, breakLength);
    };

    std::vector<std::string_view> lines;
    // Statement lines run to some dozens of bytes: room for lines of 16 bytes spares a large
    // file the copies of a growing list, and space never written costs no memory. A text of
    // shorter lines (line breaks alone, say) has the rest of its lines counted once and gets
    // exactly the room they take, rather than a list that doubles past it.
    lines.reserve(n / 16 + 1);
    size_t lineStart = 0;
    scan(0, [&](size_t at, size_t breakLength) {
        if (lines.size() == lines.capacity()) {
            size_t rest = 0;
            scan(at, [&rest](size_t, size_t) { ++rest; });
            lines.reserve(lines.size() + rest + 1);
        }
        lines.push_back(text.substr(lineStart, at - lineStart));
        lineStart = at + breakLength;
    });
    lines.push_back(text.substr(lineStart));
    return lines;
}

std::string upper(std::string_view text)
{
    if (isASCII(text))
        return OstrelASCII::uppered(text);
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .toUpper(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

std::string lower(std::string_view text)
{
    if (isASCII(text))
        return OstrelASCII::lowered(text);
    std::string out;
    icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())))
        .toLower(icu::Locale::getRoot())
        .toUTF8String(out);
    return out;
}

std::string composed(std::string_view text)
{
    if (isASCII(text))
        return std::string(text);
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfc = icu::Normalizer2::getNFCInstance(status);
    const icu::UnicodeString source =
        icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    if (U_FAILURE(status) || nfc->isNormalized(source, status))
        return std::string(text);
    const icu::UnicodeString normalized = nfc->normalize(source, status);
    if (U_FAILURE(status))
        return std::string(text);
    std::string result;
    normalized.toUTF8String(result);
    return result;
}

bool isASCII(std::string_view text)
{
    return OstrelASCII::isASCII(text);
}

bool isValidUTF8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            // Text between the accents is mostly ASCII: pass it eight bytes at a time.
            i += OstrelASCII::asciiPrefixLength(text.substr(i));
            continue;
        }
        size_t consumed = 0;
        if (utf8SequenceLength(text.substr(i), consumed) == 0)
            return false;
        i += consumed;
    }
    return true;
}

size_t utf8SequenceLength(std::string_view text, size_t &consumed)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    if (lead < 0x80) {
        length = 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;  // no overlong forms
        else if (lead == 0xED)
            high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;  // nothing past U+10FFFF
    } else {
        consumed = 1;
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if (i >= text.size() || byte(i) < low || byte(i) > high) {
            consumed = i;
            return 0;
        }
        low = 0x80;
        high = 0xBF;
    }
    consumed = length;
    return length;
}

std::string quotedForMessage(std::string_view text, size_t maxBytes)
{
    if (text.size() > maxBytes) {
        size_t end = maxBytes;
        // Back to the start of the character the cut falls in.
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
            --end;
        text = text.substr(0, end);
    }
    std::string quoted = "\"";
    quoted.reserve(text.size() + 2);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        quoted += c == '"' ? '\'' : byte < 0x20 || byte == 0x7F ? ' ' : c;
    }
    return quoted + "\"";
}

}  // namespace OstrelText
