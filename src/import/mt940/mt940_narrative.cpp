#include "import/mt940/mt940_narrative.h"

#include <array>

#include "values/ascii.h"
#include "values/text.h"

namespace MT940Narrative {
namespace {

using OstrelASCII::isDigit;

size_t characterCount(std::string_view text)
{
    size_t count = 0;
    for (char c : text)
        count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // continuation bytes are 10xxxxxx
    return count;
}

bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Runs of white space as one space, none at the ends.
std::string collapsed(std::string_view text)
{
    // Most fields have single spaces between words already: they are taken as they are.
    bool plain = text.empty() || (!isSpace(text.front()) && !isSpace(text.back()));
    for (size_t i = 0; plain && i < text.size(); ++i)
        plain = text[i] == ' ' ? text[i + 1] != ' ' : text[i] < '\t' || text[i] > '\r';
    if (plain)
        return std::string(text);
    std::string result;
    result.reserve(text.size());
    bool gap = false;
    for (char c : text) {
        if (isSpace(c)) {
            gap = true;
            continue;
        }
        if (gap && !result.empty())
            result.push_back(' ');
        gap = false;
        result.push_back(c);
    }
    return result;
}

void joinWithDash(std::string &to, std::string_view part)
{
    if (part.empty())
        return;
    if (!to.empty())
        to += " - ";
    to += part;
}

// German subfields hold 27 characters; a fuller one was cut there and runs on in the next.
constexpr size_t subfieldWidth = 27;

void appendSubfield(std::string &to, std::string_view value, size_t &previousLength)
{
    if (!to.empty() && previousLength < subfieldWidth)
        to.push_back(' ');
    to.append(value);
    previousLength = characterCount(value);
}

// SEPA purpose markers: SVWZ+ is the purpose itself; the others are references, parties and
// amounts that the bookkeeper's description does without.
constexpr std::array<std::string_view, 16> sepaMarkers = {
    "SVWZ+", "EREF+", "KREF+", "MREF+", "CRED+", "DEBT+", "ABWA+", "ABWE+",
    "IBAN+", "BIC+",  "COAM+", "OAMT+", "PURP+", "RTRN+", "SQTP+", "BREF+"};

size_t markerAt(std::string_view text, size_t at)
{
    for (std::string_view marker : sepaMarkers) {
        if (text.substr(at, marker.size()) == marker)
            return marker.size();
    }
    return 0;
}

// The purpose of a text with SEPA markers: what stands before the first marker and the
// SVWZ+ text. Nothing when the text has no marker.
std::optional<std::string> sepaPurpose(std::string_view text)
{
    std::string_view before = text;
    std::string_view purpose;
    bool found = false;
    size_t valueStart = 0;
    bool inPurpose = false;
    for (size_t at = 0; at + 4 <= text.size(); ++at) {
        if (!OstrelASCII::isUpper(text[at]))
            continue;
        const size_t length = markerAt(text, at);
        if (length == 0)
            continue;
        if (!found)
            before = text.substr(0, at);
        else if (inPurpose)
            purpose = text.substr(valueStart, at - valueStart);
        found = true;
        inPurpose = text.substr(at, length) == "SVWZ+";
        valueStart = at + length;
        at += length - 1;
    }
    if (!found)
        return std::nullopt;
    if (inPurpose)
        purpose = text.substr(valueStart);
    std::string result = collapsed(before);
    const std::string words = collapsed(purpose);
    if (!result.empty() && !words.empty())
        result.push_back(' ');
    result += words;
    return result;
}

bool startsWithSubfield(std::string_view text)
{
    return text.size() >= 3 && text[0] == '?' && isDigit(text[1]) && isDigit(text[2]);
}

bool isGerman(std::string_view text)
{
    if (startsWithSubfield(text))
        return true;
    return text.size() >= 6 && isDigit(text[0]) && isDigit(text[1]) && isDigit(text[2]) &&
           startsWithSubfield(text.substr(3));
}

Reading readGerman(std::string_view text)
{
    std::string postingType;
    std::string purpose;
    std::string name;
    size_t purposeLength = subfieldWidth;
    size_t nameLength = subfieldWidth;
    size_t at = text.find('?');
    while (at != std::string_view::npos) {
        size_t next = at + 3;
        while ((next = text.find('?', next)) != std::string_view::npos &&
               !startsWithSubfield(text.substr(next)))
            ++next;
        const std::string_view value =
            text.substr(at + 3, next == std::string_view::npos ? std::string_view::npos : next - at - 3);
        const int code = (text[at + 1] - '0') * 10 + (text[at + 2] - '0');
        if (code == 0)
            postingType = collapsed(value);
        else if ((code >= 20 && code <= 29) || (code >= 60 && code <= 63))
            appendSubfield(purpose, value, purposeLength);
        else if (code == 32 || code == 33)
            appendSubfield(name, value, nameLength);
        at = next;
    }
    Reading reading{.payee = collapsed(name), .description = postingType};
    const std::optional<std::string> sepa = sepaPurpose(purpose);
    std::string words = sepa ? *sepa : collapsed(purpose);
    // A purpose of references alone is still better than none.
    if (words.empty() && postingType.empty() && sepa)
        words = collapsed(purpose);
    joinWithDash(reading.description, words);
    return reading;
}

// The Dutch keywords a field may begin with, as "/KEY/".
constexpr std::array<std::string_view, 31> dutchKeys = {
    "TRTP", "IBAN", "BBAN", "BIC",  "NAME", "REMI", "EREF", "MARF",    "CSID",     "ORDP", "BENM",
    "ID",   "ADDR", "ISDT", "CNTP", "ULTC", "ULTD", "ULTB", "PURP",    "RTRN",     "PREF", "SUM",
    "CD",   "TRCD", "BUSP", "OCMT", "CHGS", "EXCH", "ACCW", "CDTRREF", "CDTRREFTP"};

// The length of "/KEY/" at `at`, or 0.
size_t dutchKeyAt(std::string_view text, size_t at)
{
    if (text[at] != '/')
        return 0;
    size_t end = at + 1;
    while (end < text.size() && OstrelASCII::isUpper(text[end]))
        ++end;
    if (end == at + 1 || end >= text.size() || text[end] != '/')
        return 0;
    const std::string_view key = text.substr(at + 1, end - at - 1);
    for (std::string_view known : dutchKeys) {
        if (key == known)
            return end - at + 1;
    }
    return 0;
}

std::string_view withoutSlashes(std::string_view value)
{
    while (!value.empty() && value.back() == '/')
        value.remove_suffix(1);
    while (!value.empty() && value.front() == '/')
        value.remove_prefix(1);
    return value;
}

// Unstructured remittance comes as USTD//text, a structured one as STRD/CUR/reference.
std::string_view remittanceText(std::string_view value)
{
    value = withoutSlashes(value);
    for (std::string_view prefix : {"USTD//", "USTD/", "STRD/CUR/", "STRD/ISO/", "STRD/"}) {
        if (value.starts_with(prefix))
            return withoutSlashes(value.substr(prefix.size()));
    }
    return value;
}

std::optional<Reading> readDutch(std::string_view text)
{
    std::string_view type;
    std::string_view name;
    std::string_view remittance;
    bool anyKey = false;
    size_t keyStart = 0;
    size_t keyLength = dutchKeyAt(text, 0);
    if (keyLength == 0)
        return std::nullopt;
    while (keyLength != 0) {
        size_t next = keyStart + keyLength - 1;
        size_t nextLength = 0;
        for (; (next = text.find('/', next)) != std::string_view::npos; ++next) {
            if ((nextLength = dutchKeyAt(text, next)) != 0)
                break;
        }
        if (next == std::string_view::npos)
            next = text.size();
        const std::string_view key = text.substr(keyStart + 1, keyLength - 2);
        const size_t valueStart = keyStart + keyLength;
        const std::string_view value =
            valueStart <= next ? text.substr(valueStart, next - valueStart) : std::string_view();
        anyKey = true;
        if (key == "TRTP" && type.empty()) {
            type = withoutSlashes(value);
        } else if (key == "NAME" && name.empty()) {
            name = withoutSlashes(value);
        } else if (key == "REMI" && remittance.empty()) {
            remittance = remittanceText(value);
        } else if (key == "CNTP" && name.empty()) {
            // Account, bank code, name, place.
            std::string_view rest = value;
            for (int field = 0; field < 2 && !rest.empty(); ++field) {
                const size_t slash = rest.find('/');
                rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
            }
            name = rest.substr(0, rest.find('/'));
        }
        if (next >= text.size())
            break;
        keyStart = next;
        keyLength = nextLength;
    }
    if (!anyKey)
        return std::nullopt;
    Reading reading{.payee = collapsed(name), .description = collapsed(type)};
    joinWithDash(reading.description, collapsed(remittance));
    return reading;
}

// A structured text that names the counterparty and nothing else is described by the name.
std::optional<Reading> described(Reading reading)
{
    if (reading.description.empty())
        reading.description = reading.payee;
    if (reading.description.empty())
        return std::nullopt;
    return reading;
}

}  // namespace

std::optional<Reading> read(std::string_view text)
{
    text = OstrelText::trimmed(text);
    if (text.empty())
        return std::nullopt;
    if (isGerman(text))
        return described(readGerman(text));
    if (text.front() == '/') {
        if (std::optional<Reading> dutch = readDutch(text))
            return described(std::move(*dutch));
    }
    // Plain text passes unless it is SEPA purpose text.
    if (markerAt(text, 0) == 0 && text.find("SVWZ+") == std::string_view::npos)
        return std::nullopt;
    if (std::optional<std::string> sepa = sepaPurpose(text); sepa && !sepa->empty())
        return Reading{.payee = {}, .description = std::move(*sepa)};
    return std::nullopt;
}

void appendLine(std::string &joined, std::string_view line, size_t previousLineLength, bool indented)
{
    // Banks cut these forms at 65 characters, or a little short of it where a word or code ends
    // (and a few a little past it); a line far longer was not cut at a width.
    constexpr size_t nearlyFull = 60, widest = 80;
    const bool cut = !indented && previousLineLength >= nearlyFull && previousLineLength <= widest;
    if (!joined.empty() && !cut && !startsWithSubfield(line))
        joined.push_back(' ');
    joined.append(line);
}

}  // namespace MT940Narrative
