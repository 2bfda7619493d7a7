#include "export/ofx_text.h"

#include <algorithm>
#include <utility>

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

// Runs of white space become one space, and none is kept before the first character or
// after the last.
class SpaceRuns {
public:
    void space() { m_pending = m_seenContent; }
    // Called before each character that is not white space: whether a space goes before it.
    bool spaceBefore()
    {
        m_seenContent = true;
        return std::exchange(m_pending, false);
    }

private:
    bool m_pending = false;
    bool m_seenContent = false;
};

}  // namespace

namespace OFXTextDetail {

void appendEscaped(std::string &out, std::string_view text)
{
    // Runs without a character to escape are copied whole.
    size_t from = 0;
    for (size_t at = text.find_first_of("&<>"); at != std::string_view::npos;
         at = text.find_first_of("&<>", from)) {
        out.append(text.data() + from, at - from);
        out += text[at] == '&'   ? std::string_view("&amp;")
               : text[at] == '<' ? std::string_view("&lt;")
                                 : std::string_view("&gt;");
        from = at + 1;
    }
    out.append(text.data() + from, text.size() - from);
}

std::string lineWithICU(std::string_view text, size_t limit, bool xml)
{
    // White space collapsed and forbidden code points dropped, in one pass over code points.
    std::string line;
    line.reserve(text.size());
    SpaceRuns spaces;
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
            spaces.space();
            continue;
        }
        // Runs of white space are joined before forbidden code points go, so a dropped
        // control character leaves the spaces around it.
        if (spaces.spaceBefore())
            line += ' ';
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
    line.resize(ExportText::firstCharacters(line, limit).size());
    return line;
}

std::string lineASCII(std::string_view text, size_t limit)
{
    // In ASCII the white space is TAB to CR and the space, every other C0 control is
    // dropped, Windows-1252 holds every character, and each remaining byte is one
    // user-perceived character (only CR LF pairs up, and no CR is left).
    std::string line(std::min(text.size(), limit), '\0');
    char *const begin = line.data();
    char *const end = begin + line.size();
    char *out = begin;
    SpaceRuns spaces;
    for (char c : text) {
        if (out == end)
            break;
        if (c == ' ' || (c >= '\t' && c <= '\r')) {
            spaces.space();
            continue;
        }
        if (spaces.spaceBefore()) {
            *out++ = ' ';
            if (out == end)
                break;
        }
        if (static_cast<unsigned char>(c) >= 0x20)
            *out++ = c;
    }
    line.resize(static_cast<size_t>(out - begin));
    return line;
}

std::optional<std::string> lineLatin1(std::string_view text, size_t limit)
{
    // As lineASCII, with the two-byte forms of U+00A0 to U+00FF: no combining mark, nothing
    // that joins characters, and U+00A0 the one white space among them. The whole text is
    // looked at, so that a character past the limit that would need ICU sends it there.
    std::string line;
    line.reserve(std::min(text.size(), 2 * limit));
    size_t count = 0;
    SpaceRuns spaces;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t length = 1;
        bool space = c == ' ' || (c >= '\t' && c <= '\r');
        if (c >= 0x80) {
            const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
            if ((c != 0xC2 && c != 0xC3) || (next & 0xC0) != 0x80 || (c == 0xC2 && next < 0xA0))
                return std::nullopt;
            length = 2;
            space = c == 0xC2 && next == 0xA0;
        }
        const size_t start = i;
        i += length;
        if (count == limit)
            continue;
        if (space) {
            spaces.space();
            continue;
        }
        if (spaces.spaceBefore()) {
            line += ' ';
            if (++count == limit)
                continue;
        }
        if (c >= 0x20) {
            line.append(text.data() + start, length);
            ++count;
        }
    }
    return line;
}

std::string line(std::string_view text, size_t limit, bool xml)
{
    if (OstrelText::isASCII(text))
        return lineASCII(text, limit);
    if (std::optional<std::string> latin1 = lineLatin1(text, limit))
        return std::move(*latin1);
    return lineWithICU(text, limit, xml);
}

std::string_view firstCharacters(std::string_view line, size_t limit)
{
    // In ASCII every byte is one character: a cleaned line holds no CR LF pair. So is every
    // code point up to U+00FF, in one or two bytes.
    size_t count = 0;
    size_t i = 0;
    while (i < line.size() && count < limit) {
        const unsigned char c = static_cast<unsigned char>(line[i]);
        if (c < 0x80) {
            ++i;
        } else if ((c == 0xC2 || c == 0xC3) && i + 1 < line.size()) {
            i += 2;
        } else {
            return ExportText::firstCharacters(line, limit);
        }
        ++count;
    }
    // A combining mark right after the cut would belong to the last character kept.
    if (i < line.size()) {
        const unsigned char next = static_cast<unsigned char>(line[i]);
        if (next >= 0x80 && next != 0xC2 && next != 0xC3)
            return ExportText::firstCharacters(line, limit);
    }
    return line.substr(0, i);
}

}  // namespace OFXTextDetail

std::string ofxText(std::string_view text, size_t limit, bool xml)
{
    std::string out;
    OFXTextDetail::appendEscaped(out, OFXTextDetail::line(text, limit, xml));
    return out;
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
