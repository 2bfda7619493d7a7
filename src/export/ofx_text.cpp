#include "export/ofx_text.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "export/export_text.h"
#include "export/ofx_text_detail.h"
#include "values/text.h"

namespace {

// Code points XML 1.0 allows, less TAB, LF and CR, which the white space step has turned
// into spaces already.
bool isAllowedInXML(UChar32 c)
{
    return (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

void appendEscaped(std::string &out, std::string_view text)
{
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        default:
            out += c;
        }
    }
}

bool isASCII(std::string_view text)
{
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    }
    return true;
}

}  // namespace

namespace OFXTextDetail {

std::string cleanedWithICU(std::string_view text, size_t limit, bool xml)
{
    // White space collapsed and forbidden code points dropped, in one pass over code points.
    std::string line;
    line.reserve(text.size());
    bool pendingSpace = false;
    bool seenContent = false;
    const auto *bytes = reinterpret_cast<const uint8_t *>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    for (int32_t i = 0; i < length;) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(bytes, i, length, c);
        const bool broken = c < 0;  // a broken byte sequence stands for an unknown character
        if (broken)
            c = 0xFFFD;
        if (u_isUWhiteSpace(c)) {
            pendingSpace = seenContent;
            continue;
        }
        // Runs of white space are joined before forbidden code points go, so a dropped
        // control character leaves the spaces around it.
        seenContent = true;
        if (pendingSpace) {
            line += ' ';
            pendingSpace = false;
        }
        if (!isAllowedInXML(c))
            continue;
        if (broken)
            line += "\uFFFD";
        else
            line.append(text.substr(static_cast<size_t>(start), static_cast<size_t>(i - start)));
    }

    if (!xml) {
        std::string mapped;
        mapped.reserve(line.size());
        for (std::string_view character : ExportText::characters(line)) {
            // A lone code point that Windows-1252 holds stays as it is, without the
            // composition and folding steps.
            const auto *units = reinterpret_cast<const uint8_t *>(character.data());
            int32_t next = 0;
            UChar32 c;
            U8_NEXT(units, next, static_cast<int32_t>(character.size()), c);
            if (static_cast<size_t>(next) == character.size() && ExportText::windows1252Byte(c))
                mapped += character;
            else
                mapped += windows1252Character(character);
        }
        line = std::move(mapped);
    }
    std::string out;
    appendEscaped(out, ExportText::firstCharacters(line, limit));
    return out;
}

std::string cleanedASCII(std::string_view text, size_t limit)
{
    // In ASCII the white space is TAB to CR and the space, every other C0 control is
    // dropped, Windows-1252 holds every character, and each remaining byte is one
    // user-perceived character (only CR LF pairs up, and no CR is left).
    std::string line;
    line.reserve(std::min(text.size(), limit));
    bool pendingSpace = false;
    bool seenContent = false;
    for (char c : text) {
        if (line.size() == limit)
            break;
        if (c == ' ' || (c >= '\t' && c <= '\r')) {
            pendingSpace = seenContent;
            continue;
        }
        seenContent = true;
        if (pendingSpace) {
            line += ' ';
            pendingSpace = false;
            if (line.size() == limit)
                break;
        }
        if (static_cast<unsigned char>(c) >= 0x20)
            line += c;
    }
    std::string out;
    out.reserve(line.size());
    appendEscaped(out, line);
    return out;
}

}  // namespace OFXTextDetail

std::string ofxText(std::string_view text, size_t limit, bool xml)
{
    return isASCII(text) ? OFXTextDetail::cleanedASCII(text, limit) : OFXTextDetail::cleanedWithICU(text, limit, xml);
}

std::string windows1252Character(std::string_view character)
{
    // A letter written with a separate combining accent is the same character as its
    // composed form, which Windows-1252 may hold.
    const std::string composed = OstrelText::composed(character);
    if (ExportText::windows1252(composed))
        return composed;
    const std::string folded = ExportText::withoutDiacritics(composed);
    if (!folded.empty() && ExportText::windows1252(folded))
        return folded;
    return "?";
}
