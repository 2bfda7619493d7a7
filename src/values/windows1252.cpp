/*
 * Converts Windows-1252 bytes to UTF-8 through ICU, after an optional check for the five
 * unassigned bytes. decode opens its own converter on each call and converts to UTF-16 first,
 * stopping at any unmappable byte. It then measures the UTF-8 result before filling it. All three
 * functions work from the same list of unassigned bytes.
 */
#include "values/windows1252.h"

#include <algorithm>
#include <memory>

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include "model/ostrel_error.h"

namespace OstrelWindows1252 {
namespace {

const char unassignedBytes[] = "\x81\x8D\x8F\x90\x9D";

// Without the code page's tables the file cannot be read at all, whatever it holds.
[[noreturn]] void converterMissing()
{
    throwInvalid("the statement could not be read.");
}

}  // namespace

bool isUnassigned(char byte)
{
    // The view ends at the array's terminator, so a zero byte never counts as unassigned.
    return std::string_view(unassignedBytes).find(byte) != std::string_view::npos;
}

size_t unassignedCount(std::string_view bytes)
{
    return static_cast<size_t>(std::count_if(bytes.begin(), bytes.end(), isUnassigned));
}

std::optional<std::string> decode(std::string_view bytes, Unassigned unassigned)
{
    // ICU passes these through as C1 controls, so they are refused here.
    if (unassigned == Unassigned::refuse && bytes.find_first_of(unassignedBytes) != std::string_view::npos)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, void (*)(UConverter *)> converter(ucnv_open("windows-1252", &status),
                                                                        &ucnv_close);
    if (U_FAILURE(status))
        converterMissing();
    // The stop callback turns a byte without a mapping into a conversion failure instead of a
    // substitute, so decode returns nothing.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        converterMissing();

    // One byte gives one UTF-16 unit in this code page.
    std::u16string units(bytes.size(), u'\0');
    UChar *target = units.data();
    const char *source = bytes.data();
    ucnv_toUnicode(converter.get(), &target, units.data() + units.size(), &source,
                   bytes.data() + bytes.size(), nullptr, true, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    const auto unitCount = static_cast<int32_t>(target - units.data());

    std::string text;
    int32_t length = 0;
    // Cleared so that a warning left by the conversion cannot carry into the size query.
    status = U_ZERO_ERROR;
    u_strToUTF8(nullptr, 0, &length, units.data(), unitCount, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return std::nullopt;
    text.resize(static_cast<size_t>(length));
    // The size query leaves a buffer-overflow error, and ICU calls do nothing when entered with a
    // failure. Filling exactly length bytes leaves no room for a terminator, which ICU reports
    // only as a warning.
    status = U_ZERO_ERROR;
    u_strToUTF8(text.data(), length, &length, units.data(), unitCount, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    return text;
}

}  // namespace OstrelWindows1252
