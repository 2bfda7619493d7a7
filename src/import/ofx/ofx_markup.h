#pragma once

#include <string>
#include <string_view>

// The tags and texts of an OFX document, read the same way for OFX 1 SGML (elements without
// end tags, a colon header, bare "&") and OFX 2 XML (end tags, entities, CDATA sections).
namespace OFXMarkup {

enum class TokenKind { startTag, endTag };

struct Token {
    TokenKind kind = TokenKind::startTag;
    std::string_view name;   // as written; OFX names are upper case, but case is not relied on
    std::string_view value;  // for a start tag: the text up to the next tag, decoded and trimmed
};

// Reads tokens one at a time from a text that must outlive the scanner. Never throws: text
// that is not markup (a "<" before a space or digit, an unknown entity, a header line) is
// kept as text or passed over. Comments, processing instructions and declarations are
// skipped; no declared entity is ever expanded.
class Scanner {
public:
    explicit Scanner(std::string_view text) : m_text(text) {}

    // The next tag, or false at the end of the text. A token's value stays valid until the
    // next call.
    bool next(Token &token);

private:
    std::string_view readValue();
    void skipPast(std::string_view terminator);

    std::string_view m_text;
    size_t m_position = 0;
    std::string m_buffer;
};

// `text` with the references &amp; &lt; &gt; &quot; &apos; &nbsp; and numeric character
// references replaced; any other "&" stays as it is.
std::string decodedEntities(std::string_view text);

}  // namespace OFXMarkup
