#pragma once

#include <optional>
#include <string>
#include <string_view>

// Reading text that is not UTF-8: UTF-16 and the single-byte code pages banks export in.
namespace OstrelCodePage {

// An encoding as ICU names it and as a warning names it to the user.
struct Encoding {
    const char *name;   // "windows-1250"
    const char *label;  // "Windows-1250 (Central European)"
};

inline constexpr Encoding windows1252{"windows-1252", "Windows-1252 (Western European)"};

// UTF-16 by its byte-order mark, or without one when the zero bytes of mostly Latin text fall
// on every second byte; nothing otherwise.
std::optional<Encoding> detectUTF16(std::string_view bytes);

// The single-byte code page `bytes` (not UTF-8) were most likely written in: one of
// Windows-1250/1251/1252/1257, ISO-8859-2/15, IBM852 and KOI8-R. ICU's charset detector
// proposes; a page other than Windows-1252 is taken only when its letters fit the text clearly
// better than Windows-1252's, so a short or plain text keeps Windows-1252.
Encoding detectSingleByte(std::string_view bytes);

// `bytes` in the encoding ICU knows by `name`, as UTF-8; nothing when a byte sequence has no
// character there or ICU has no such converter.
std::optional<std::string> decode(std::string_view bytes, const char *name);

// True when ICU has a converter named `name` (any of its aliases).
bool isKnownEncoding(const std::string &name);

}  // namespace OstrelCodePage
