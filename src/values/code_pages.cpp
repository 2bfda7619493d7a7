#include "values/code_pages.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>
#include <unicode/ustring.h>

#include "values/ascii.h"

namespace OstrelCodePage {
namespace {

// The pages bank exports are written in, Windows-1252 first: it wins every tie.
constexpr Encoding candidates[] = {
    windows1252,
    {"windows-1250", "Windows-1250 (Central European)"},
    {"ISO-8859-2", "ISO-8859-2 (Central European)"},
    {"IBM852", "IBM852 (Central European DOS)"},
    {"windows-1251", "Windows-1251 (Cyrillic)"},
    {"KOI8-R", "KOI8-R (Cyrillic)"},
    {"windows-1257", "Windows-1257 (Baltic)"},
    {"ISO-8859-15", "ISO-8859-15 (Western European)"},
};
constexpr size_t candidateCount = std::size(candidates);

using Converter = std::unique_ptr<UConverter, void (*)(UConverter *)>;

Converter openStrict(const char *name)
{
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status), &ucnv_close);
    if (U_FAILURE(status))
        return Converter(nullptr, &ucnv_close);
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        return Converter(nullptr, &ucnv_close);
    return converter;
}

// What a byte stands for in one page, as far as telling pages apart needs.
enum class Kind : uint8_t { letter, other, control, none };

using KindTable = std::array<Kind, 256>;

bool isWordCharacter(UChar32 c)
{
    // An apostrophe inside a word ("don't") is as much part of it as a letter.
    return u_isalpha(c) || c == 0x2019 || c == 0x02BC;
}

KindTable kindsOf(const char *name)
{
    KindTable kinds{};
    const Converter converter = openStrict(name);
    for (int byte = 0; byte < 256; ++byte) {
        Kind kind = Kind::none;
        if (converter) {
            const char in = static_cast<char>(byte);
            UChar out[4];
            UErrorCode status = U_ZERO_ERROR;
            ucnv_resetToUnicode(converter.get());
            const int32_t length = ucnv_toUChars(converter.get(), out, 4, &in, 1, &status);
            if (U_SUCCESS(status) && length == 1) {
                const UChar32 c = out[0];
                kind = (c >= 0x80 && c <= 0x9F) || (c < 0x20 && byte >= 0x80) ? Kind::control
                       : isWordCharacter(c)                                   ? Kind::letter
                                                                              : Kind::other;
            }
        }
        kinds[static_cast<size_t>(byte)] = kind;
    }
    return kinds;
}

const std::array<KindTable, candidateCount> &kindTables()
{
    static const std::array<KindTable, candidateCount> tables = [] {
        std::array<KindTable, candidateCount> built{};
        for (size_t i = 0; i < candidateCount; ++i)
            built[i] = kindsOf(candidates[i].name);
        // Windows-1252's five unassigned bytes read as controls, as the intake reads them.
        for (Kind &kind : built[0])
            kind = kind == Kind::none ? Kind::control : kind;
        return built;
    }();
    return tables;
}

// How well each page's reading of the bytes above ASCII fits words: a letter beside a letter
// counts for it, a symbol beside a letter ("£ukasz", "ut nv‚t") against it, and a control
// character doubly against it. Nothing for a page in which a byte has no character. One pass
// over the bytes, passing ASCII runs eight bytes at a time.
std::array<std::optional<int64_t>, candidateCount> fits(std::string_view bytes)
{
    const auto &tables = kindTables();
    std::array<std::optional<int64_t>, candidateCount> scores;
    scores.fill(0);
    for (size_t i = 0; i < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte < 0x80) {
            i += std::max<size_t>(1, OstrelASCII::asciiPrefixLength(bytes.substr(i)));
            continue;
        }
        for (size_t page = 0; page < candidateCount; ++page) {
            std::optional<int64_t> &score = scores[page];
            if (!score)
                continue;
            const KindTable &kinds = tables[page];
            const auto isLetter = [&](size_t at) {
                const auto neighbour = static_cast<unsigned char>(bytes[at]);
                if (neighbour < 0x80)
                    return (neighbour | 0x20) >= 'a' && (neighbour | 0x20) <= 'z';
                return kinds[neighbour] == Kind::letter;
            };
            const bool besideLetter = (i > 0 && isLetter(i - 1)) || (i + 1 < bytes.size() && isLetter(i + 1));
            switch (kinds[byte]) {
            case Kind::letter:
                *score += besideLetter ? 1 : 0;
                break;
            case Kind::other:
                *score -= besideLetter ? 1 : 0;
                break;
            case Kind::control:
                *score -= 2;
                break;
            case Kind::none:
                score.reset();
                break;
            }
        }
        ++i;
    }
    return scores;
}

// The detector's confidence (0 to 100) in each candidate, from a sample of the text. ICU
// names a page without bytes from 0x80 to 0x9F by its ISO-8859 twin.
std::array<int32_t, candidateCount> detectorConfidence(std::string_view bytes)
{
    std::array<int32_t, candidateCount> confidence{};
    constexpr size_t sampleSize = 1 << 16;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UCharsetDetector, void (*)(UCharsetDetector *)> detector(ucsdet_open(&status),
                                                                                   &ucsdet_close);
    if (U_FAILURE(status))
        return confidence;
    ucsdet_setText(detector.get(), bytes.data(), static_cast<int32_t>(std::min(bytes.size(), sampleSize)),
                   &status);
    int32_t found = 0;
    const UCharsetMatch **matches = ucsdet_detectAll(detector.get(), &found, &status);
    if (U_FAILURE(status))
        return confidence;
    for (int32_t m = 0; m < found; ++m) {
        std::string_view name = ucsdet_getName(matches[m], &status);
        const int32_t value = ucsdet_getConfidence(matches[m], &status);
        if (U_FAILURE(status))
            return confidence;
        if (name == "ISO-8859-1")
            name = "windows-1252";
        for (size_t i = 0; i < candidateCount; ++i) {
            if (name == candidates[i].name)
                confidence[i] = std::max(confidence[i], value);
        }
    }
    return confidence;
}

}  // namespace

std::optional<Encoding> detectUTF16(std::string_view bytes)
{
    static constexpr Encoding littleEndian{"UTF-16LE", "UTF-16 (little endian)"};
    static constexpr Encoding bigEndian{"UTF-16BE", "UTF-16 (big endian)"};
    if (bytes.starts_with("\xFF\xFE"))
        return littleEndian;
    if (bytes.starts_with("\xFE\xFF"))
        return bigEndian;
    // Latin text has a zero high byte in nearly every unit; other text in UTF-8 or a code
    // page has no zero bytes at all.
    const size_t pairs = std::min<size_t>(bytes.size(), 1 << 12) / 2;
    if (pairs < 2)
        return std::nullopt;
    size_t evenZeros = 0, oddZeros = 0;
    for (size_t i = 0; i < pairs; ++i) {
        evenZeros += bytes[2 * i] == '\0';
        oddZeros += bytes[2 * i + 1] == '\0';
    }
    const auto mostly = [&](size_t zeros) { return zeros * 2 >= pairs; };
    const auto hardly = [&](size_t zeros) { return zeros * 50 <= pairs; };
    if (mostly(oddZeros) && hardly(evenZeros))
        return littleEndian;
    if (mostly(evenZeros) && hardly(oddZeros))
        return bigEndian;
    return std::nullopt;
}

Encoding detectSingleByte(std::string_view bytes)
{
    size_t upperBytes = 0;
    for (const char byte : bytes)
        upperBytes += static_cast<unsigned char>(byte) >= 0x80;
    const std::array<std::optional<int64_t>, candidateCount> fits = OstrelCodePage::fits(bytes);
    const std::array<int32_t, candidateCount> confidence = detectorConfidence(bytes);

    // Another page must fit better by three letters at least and a tenth of the bytes above
    // ASCII where the detector backs it; where it does not, by twice that, and only when
    // Windows-1252 reads as nonsense. Pages of another script fit as well as Windows-1252's
    // letters do: there the detector must clearly prefer the page.
    const int64_t margin = std::max<int64_t>(3, static_cast<int64_t>(upperBytes / 10));
    size_t chosen = 0;
    for (size_t i = 1; i < candidateCount; ++i) {
        if (!fits[i])
            continue;
        const int64_t lead = *fits[i] - *fits[0];
        const bool backed = confidence[i] >= 10 && confidence[i] >= confidence[0];
        const bool preferred = confidence[i] >= 25 && confidence[i] >= confidence[0] + 20;
        const bool better =
            backed ? lead >= margin || (preferred && lead > 0) : lead >= 2 * margin && *fits[0] < 0;
        if (!better)
            continue;
        if (chosen == 0 || *fits[i] > *fits[chosen] ||
            (*fits[i] == *fits[chosen] && confidence[i] > confidence[chosen]))
            chosen = i;
    }
    // ICU's detector does not know Windows-1257, and Lithuanian's ų and ž are letters in
    // Windows-1252 too (ø, þ), so the letter fit cannot tell them apart. But no Western
    // language writes both þ and ø: Icelandic has no ø, the Scandinavian languages no þ.
    if (chosen == 0) {
        const bool thorn = bytes.find_first_of("\xDE\xFE") != std::string_view::npos;
        const bool slashedO = bytes.find_first_of("\xD8\xF8") != std::string_view::npos;
        const size_t baltic = std::size(candidates) - 2;
        static_assert(std::string_view(candidates[std::size(candidates) - 2].name) == "windows-1257");
        if (thorn && slashedO && fits[baltic] && *fits[baltic] >= *fits[0])
            chosen = baltic;
    }
    return candidates[chosen];
}

std::optional<std::string> decode(std::string_view bytes, const char *name)
{
    const Converter converter = openStrict(name);
    if (!converter)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // A byte gives at most one UTF-16 unit in a single-byte page, two bytes one in UTF-16;
    // other encodings take the generous bound.
    std::u16string units(bytes.size() + 1, u'\0');
    UChar *target = units.data();
    const char *source = bytes.data();
    ucnv_toUnicode(converter.get(), &target, units.data() + units.size(), &source,
                   bytes.data() + bytes.size(), nullptr, true, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    const auto unitCount = static_cast<int32_t>(target - units.data());
    int32_t length = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8(nullptr, 0, &length, units.data(), unitCount, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return std::nullopt;
    std::string text(static_cast<size_t>(length), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8(text.data(), length, &length, units.data(), unitCount, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    return text;
}

bool isKnownEncoding(const std::string &name)
{
    return !name.empty() && openStrict(name.c_str()) != nullptr;
}

}  // namespace OstrelCodePage
