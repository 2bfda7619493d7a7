/*
 * Splits OFX text into start and end tags that a caller pulls one at a time through Scanner::next,
 * and decodes character references in the text between them. next finds each "<" and skips
 * comments, processing instructions, declarations and any CDATA section met outside a value. For a
 * start tag it reads the value with readValue, which runs on to the next "<" that opensMarkup
 * accepts, so a "<" before a digit or space stays in the value. A value without "&", CDATA or
 * comment is a trimmed view into the scanned text; any other is built in m_buffer and is
 * overwritten by the next value read.
 */
#include "import/ofx/ofx_markup.h"

#include <cstdint>

#include "values/text.h"

namespace OFXMarkup {
namespace {

constexpr size_t npos = std::string_view::npos;

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isNameCharacter(char c)
{
    return isLetter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-' || c == ':';
}

// True when the "<" at the start of `rest` opens a tag, comment, declaration or processing
// instruction; any other "<" is text, as banks write it unescaped in SGML names ("Fish <2>").
bool opensMarkup(std::string_view rest)
{
    if (rest.size() < 2)
        return false;
    const char c = rest[1];
    if (isLetter(c) || c == '!' || c == '?')
        return true;
    // An end tag needs a letter after "</", so "</ " or "</3" stays text.
    return c == '/' && rest.size() > 2 && isLetter(rest[2]);
}

// Encodes a code point as UTF-8 in one to four bytes; for example 0xE9 (233) gives 0xC3 0xA9.
void appendUTF8(std::string &out, uint32_t c)
{
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// The code point of a numeric reference body ("#233" or "#xE9"), if it names a character
// that XML allows; control characters and surrogates stay unexpanded.
bool numericReference(std::string_view body, uint32_t &code)
{
    if (body.size() < 2 || body[0] != '#')
        return false;
    const bool hex = body[1] == 'x' || body[1] == 'X';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    // Eight digits at most keep the value within uint32_t: eight hex digits reach 0xFFFFFFFF,
    // eight decimal ones 99999999.
    if (digits.empty() || digits.size() > 8)
        return false;
    uint32_t value = 0;
    for (char c : digits) {
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (hex && c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (hex && c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else
            return false;
        value = value * (hex ? 16 : 10) + digit;
    }
    // NUL, other control characters, surrogates and values past 0x10FFFF return false, so the
    // caller keeps the reference as written; code is set either way.
    const bool allowed = value == 0x9 || value == 0xA || value == 0xD || (value >= 0x20 && value <= 0xD7FF) ||
                         (value >= 0xE000 && value <= 0xFFFD) || (value >= 0x10000 && value <= 0x10FFFF);
    code = value;
    return allowed;
}

}  // namespace

std::string decodedEntities(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    size_t position = 0;
    while (position < text.size()) {
        const size_t amp = text.find('&', position);
        if (amp == npos) {
            out.append(text.substr(position));
            break;
        }
        out.append(text.substr(position, amp - position));
        position = amp + 1;
        // An entity name is short; a bare "&" in SGML text is kept as it stands.
        const size_t semicolon = text.substr(amp, 12).find(';');
        if (semicolon == npos) {
            out.push_back('&');
            continue;
        }
        // semicolon is an offset from the "&", so the name is the semicolon - 1 characters after
        // it, at most 10 within the window of 12; "&#233;" gives "#233", and position then moves
        // past the ";".
        const std::string_view body = text.substr(amp + 1, semicolon - 1);
        uint32_t code = 0;
        if (body == "amp")
            out.push_back('&');
        else if (body == "lt")
            out.push_back('<');
        else if (body == "gt")
            out.push_back('>');
        else if (body == "quot")
            out.push_back('"');
        else if (body == "apos")
            out.push_back('\'');
        else if (body == "nbsp")
            out.append("\xC2\xA0");
        else if (numericReference(body, code))
            appendUTF8(out, code);
        else {
            // Only the "&" is consumed, so the characters after it are copied as plain text. In
            // "&&amp;" the first "&" lands here because its name "&amp" is unknown, and the second
            // is then decoded, giving "&&".
            out.push_back('&');
            continue;
        }
        position = amp + semicolon + 1;
    }
    return out;
}

void Scanner::skipPast(std::string_view terminator)
{
    const size_t at = m_text.find(terminator, m_position);
    m_position = at == npos ? m_text.size() : at + terminator.size();
}

std::string_view Scanner::readValue()
{
    const size_t start = m_position;
    size_t segment = start;
    bool plain = true;
    m_buffer.clear();
    while (true) {
        const size_t open = m_text.find('<', m_position);
        if (open == npos) {
            m_position = m_text.size();
            break;
        }
        const std::string_view rest = m_text.substr(open);
        const bool cdata = rest.starts_with("<![CDATA[");
        const bool comment = rest.starts_with("<!--");
        if (!cdata && !comment) {
            // Only a "<" that opens markup ends the value, so "Fish <2>" is kept whole.
            if (opensMarkup(rest)) {
                m_position = open;
                break;
            }
            m_position = open + 1;
            continue;
        }
        plain = false;
        // Text before a CDATA section or comment is decoded now; the section's content is appended
        // undecoded, and a comment adds nothing.
        m_buffer += decodedEntities(m_text.substr(segment, open - segment));
        if (cdata) {
            m_position = open + 9;
            const size_t end = m_text.find("]]>", m_position);
            const size_t stop = end == npos ? m_text.size() : end;
            m_buffer.append(m_text.substr(m_position, stop - m_position));
            m_position = end == npos ? m_text.size() : end + 3;
        } else {
            m_position = open + 4;
            skipPast("-->");
        }
        segment = m_position;
    }
    const std::string_view tail = m_text.substr(segment, m_position - segment);
    if (plain) {
        // No CDATA, comment or "&": the value is a view into the scanned text, and nothing is
        // built.
        if (tail.find('&') == npos)
            return OstrelText::trimmed(tail);
        m_buffer = decodedEntities(tail);
    } else {
        m_buffer += decodedEntities(tail);
    }
    return OstrelText::trimmed(m_buffer);
}

bool Scanner::next(Token &token)
{
    while (m_position < m_text.size()) {
        const size_t open = m_text.find('<', m_position);
        if (open == npos)
            break;
        const std::string_view rest = m_text.substr(open);
        if (rest.starts_with("<!--")) {
            m_position = open + 4;
            skipPast("-->");
            continue;
        }
        if (rest.starts_with("<![CDATA[")) {
            m_position = open + 9;
            skipPast("]]>");
            continue;
        }
        if (rest.starts_with("<?")) {
            m_position = open + 2;
            skipPast(">");
            continue;
        }
        if (rest.starts_with("<!")) {
            // A declaration, with its internal subset if any; nothing in it is used.
            const size_t stop = m_text.find_first_of("[>", open + 2);
            m_position = stop == npos ? m_text.size() : stop + 1;
            // The internal subset may hold ">", so its "]" is found before the declaration's
            // closing ">".
            if (stop != npos && m_text[stop] == '[') {
                skipPast("]");
                skipPast(">");
            }
            continue;
        }
        const bool end = rest.size() > 1 && rest[1] == '/';
        const size_t nameStart = open + (end ? 2 : 1);
        size_t nameEnd = nameStart;
        if (nameEnd < m_text.size() && isLetter(m_text[nameEnd])) {
            while (nameEnd < m_text.size() && isNameCharacter(m_text[nameEnd]))
                ++nameEnd;
        }
        // The tag ends at ">"; a "<" before it means the first one was text.
        size_t close = nameEnd;
        while (close < m_text.size() && m_text[close] != '>' && m_text[close] != '<')
            ++close;
        // The "<" is text when no name follows it, no ">" comes before the end, or another "<"
        // comes first; scanning resumes one byte after it. Anything between the name and ">",
        // attributes included, is passed over.
        if (nameEnd == nameStart || close == m_text.size() || m_text[close] == '<') {
            m_position = open + 1;
            continue;
        }
        token.kind = end ? TokenKind::endTag : TokenKind::startTag;
        token.name = m_text.substr(nameStart, nameEnd - nameStart);
        token.value = {};
        m_position = close + 1;
        // A "/" just before ">" marks an empty element, which has no value, and an end tag has
        // none either. In SGML "<TRNAMT>-12.50<NAME>..." the value is "-12.50".
        if (!end && m_text[close - 1] != '/')
            token.value = readValue();
        return true;
    }
    m_position = m_text.size();
    return false;
}

}  // namespace OFXMarkup
