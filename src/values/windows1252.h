#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Reading Windows-1252 text, the code page of most older bank exports.
namespace OstrelWindows1252 {

// What to do with the five bytes the code page leaves unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D).
enum class Unassigned {
    refuse,      // the text is in some other encoding: mapping them would change it without a word
    asControls,  // read them as the C1 controls of the same value, as other programs decode them
};

// True for one of the five unassigned bytes.
bool isUnassigned(char byte);

// How many unassigned bytes `bytes` holds.
size_t unassignedCount(std::string_view bytes);

// `bytes` as UTF-8, or nothing when a byte has no character (an unassigned byte, unless
// `unassigned` says to read those as controls). Throws OstrelError when the converter itself
// is missing.
std::optional<std::string> decode(std::string_view bytes, Unassigned unassigned = Unassigned::refuse);

}  // namespace OstrelWindows1252
