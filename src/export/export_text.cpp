#include "export/export_text.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>
#include <unicode/utf8.h>

#include "values/ascii.h"
#include "values/windows1252.h"

namespace ExportText {
namespace {

// A break iterator is not shareable between threads; each thread makes its own once.
icu::BreakIterator *characterBreaks()
{
    thread_local std::unique_ptr<icu::BreakIterator> iterator = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        if (U_FAILURE(status))
            made.reset();
        return made;
    }();
    return iterator.get();
}

struct ConverterCloser {
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};

UConverter *windows1252Converter()
{
    thread_local std::unique_ptr<UConverter, ConverterCloser> converter = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<UConverter, ConverterCloser> made(ucnv_open("windows-1252", &status));
        if (U_FAILURE(status))
            return std::unique_ptr<UConverter, ConverterCloser>();
        // Stop at the first character without a mapping instead of writing a substitute.
        ucnv_setFromUCallBack(made.get(), UCNV_FROM_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
        ucnv_setFallback(made.get(), false);
        if (U_FAILURE(status))
            return std::unique_ptr<UConverter, ConverterCloser>();
        return made;
    }();
    return converter.get();
}

// Calls `visit(start, end)` with the byte range of each user-perceived character until it
// returns false.
template <typename Visit> void forEachCharacter(std::string_view text, Visit visit)
{
    if (text.empty())
        return;
    icu::BreakIterator *breaks = characterBreaks();
    UErrorCode status = U_ZERO_ERROR;
    UText *utext = utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status);
    if (!breaks || U_FAILURE(status)) {
        utext_close(utext);
        visit(size_t{0}, text.size());
        return;
    }
    // Indices of a UTF-8 UText are byte offsets into `text`.
    breaks->setText(utext, status);
    int32_t start = breaks->first();
    for (int32_t end = breaks->next(); end != icu::BreakIterator::DONE; start = end, end = breaks->next()) {
        if (!visit(static_cast<size_t>(start), static_cast<size_t>(end)))
            break;
    }
    utext_close(utext);
}

}  // namespace

std::vector<std::string_view> characters(std::string_view text)
{
    std::vector<std::string_view> result;
    forEachCharacter(text, [&](size_t start, size_t end) {
        result.push_back(text.substr(start, end - start));
        return true;
    });
    return result;
}

std::string_view firstCharacter(std::string_view text)
{
    std::string_view first;
    forEachCharacter(text, [&](size_t start, size_t end) {
        first = text.substr(start, end - start);
        return false;
    });
    return first;
}

std::string_view firstCharacters(std::string_view text, size_t limit)
{
    // A character takes at least one byte, so a text of at most `limit` bytes is whole.
    if (text.size() <= limit)
        return text;
    size_t count = 0;
    size_t cut = 0;
    forEachCharacter(text, [&](size_t, size_t end) {
        if (count == limit)
            return false;
        ++count;
        cut = end;
        return true;
    });
    return text.substr(0, cut);
}

std::optional<std::string> windows1252WithConverter(std::string_view text)
{
    UConverter *converter = windows1252Converter();
    if (!converter)
        return std::nullopt;
    const icu::UnicodeString source = icu::UnicodeString::fromUTF8(text);
    // Text that is not well-formed UTF-8 has no faithful Windows-1252 form either.
    if (source.indexOf(static_cast<char16_t>(0xFFFD)) >= 0)
        return std::nullopt;
    ucnv_resetFromUnicode(converter);
    std::string bytes(static_cast<size_t>(source.length()), '\0');  // one byte per UTF-16 unit at most
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = ucnv_fromUChars(converter, bytes.data(), static_cast<int32_t>(bytes.size()),
                                           source.getBuffer(), source.length(), &status);
    if (U_FAILURE(status))
        return std::nullopt;
    bytes.resize(static_cast<size_t>(length));
    if (OstrelWindows1252::unassignedCount(bytes) > 0)
        return std::nullopt;
    return bytes;
}

std::optional<char> windows1252Byte(UChar32 c)
{
    if (c >= 0 && c < 0x80)
        return static_cast<char>(c);
    // The code point of each upper byte, read once through the converter; the encoder
    // is the reverse of that table.
    static const std::vector<std::pair<UChar32, unsigned char>> upper = [] {
        std::vector<std::pair<UChar32, unsigned char>> table;
        for (int byte = 0x80; byte <= 0xFF; ++byte) {
            UErrorCode status = U_ZERO_ERROR;
            UConverter *converter = ucnv_open("windows-1252", &status);
            ucnv_setToUCallBack(converter, UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
            const char single = static_cast<char>(byte);
            UChar unit[2] = {0, 0};
            const int32_t length = ucnv_toUChars(converter, unit, 2, &single, 1, &status);
            ucnv_close(converter);
            // ICU gives the five bytes the code page leaves unassigned as C1 controls, but a
            // strict reader of the file refuses those bytes: such a control has no form here.
            if (U_SUCCESS(status) && length == 1 && !OstrelWindows1252::isUnassigned(single))
                table.emplace_back(unit[0], static_cast<unsigned char>(byte));
        }
        std::sort(table.begin(), table.end());
        return table;
    }();
    const auto found =
        std::lower_bound(upper.begin(), upper.end(), std::make_pair(c, static_cast<unsigned char>(0)));
    if (found == upper.end() || found->first != c)
        return std::nullopt;
    return static_cast<char>(found->second);
}

std::optional<std::string> windows1252(std::string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    const auto *units = reinterpret_cast<const uint8_t *>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        if (units[i] < 0x80) {
            // ASCII runs, nearly all of a file, are found eight bytes at a time and copied whole.
            const int32_t end =
                i + static_cast<int32_t>(OstrelASCII::asciiPrefixLength(text.substr(static_cast<size_t>(i))));
            bytes.append(text.data() + i, static_cast<size_t>(end - i));
            i = end;
            continue;
        }
        UChar32 c;
        U8_NEXT(units, i, length, c);
        const std::optional<char> byte = c < 0 ? std::nullopt : windows1252Byte(c);
        if (!byte)
            return std::nullopt;
        bytes += *byte;
    }
    return bytes;
}

std::string withoutDiacritics(std::string_view text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfd = icu::Normalizer2::getNFDInstance(status);
    const icu::Normalizer2 *nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return std::string(text);
    const icu::UnicodeString decomposed = nfd->normalize(icu::UnicodeString::fromUTF8(text), status);
    icu::UnicodeString bare;
    for (int32_t i = 0; i < decomposed.length();) {
        const UChar32 c = decomposed.char32At(i);
        i += U16_LENGTH(c);
        if ((U_GET_GC_MASK(c) & U_GC_M_MASK) == 0)
            bare.append(c);
    }
    const icu::UnicodeString recomposed = nfc->normalize(bare, status);
    std::string result;
    (U_SUCCESS(status) ? recomposed : bare).toUTF8String(result);
    return result;
}

}  // namespace ExportText
