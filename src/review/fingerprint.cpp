#include "review/review.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>

#include <openssl/evp.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "model/ostrel_error.h"
#include "review/review_text.h"

namespace {

// Text whose code points all lie below U+0100 is already in NFC (nothing there composes),
// its White_Space characters are TAB to CR, the space, U+0085 and U+00A0, and its lowercase
// mapping moves only A to Z and U+00C0 to U+00DE (but U+00D7) up by 0x20. The common case
// needs no ICU call. Appends to `out` and returns true, or leaves `out` as it was and returns
// false for any other text.
bool appendLatin1Description(std::string &out, std::string_view text)
{
    // The result is never longer than the text: written in place, then cut to size.
    const size_t start = out.size();
    out.resize(start + text.size());
    char *const begin = out.data() + start;
    char *end = begin;
    bool pendingSpace = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        char32_t point = c;
        if (c >= 0x80) {
            const unsigned char next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
            if ((c != 0xC2 && c != 0xC3) || (next & 0xC0) != 0x80) {
                out.resize(start);
                return false;
            }
            point = static_cast<char32_t>(((c & 0x1F) << 6) | (next & 0x3F));
            ++i;
        }
        if (point == ' ' || (point >= '\t' && point <= '\r') || point == 0x85 || point == 0xA0) {
            pendingSpace = end != begin;
            continue;
        }
        if (pendingSpace) {
            *end++ = ' ';
            pendingSpace = false;
        }
        if ((point >= 'A' && point <= 'Z') || (point >= 0xC0 && point <= 0xDE && point != 0xD7))
            point += 0x20;
        if (point < 0x80) {
            *end++ = static_cast<char>(point);
        } else {
            *end++ = static_cast<char>(0xC0 | (point >> 6));
            *end++ = static_cast<char>(0x80 | (point & 0x3F));
        }
    }
    out.resize(start + static_cast<size_t>(end - begin));
    return true;
}

class SHA256Digest {
public:
    SHA256Digest() : m_md(EVP_MD_fetch(nullptr, "SHA256", nullptr)), m_context(EVP_MD_CTX_new())
    {
        if (!m_md || !m_context)
            throwProblem(ProblemCode::digestUnavailable, "SHA-256 is not available.");
    }
    ~SHA256Digest()
    {
        EVP_MD_CTX_free(m_context);
        EVP_MD_free(m_md);
    }
    SHA256Digest(const SHA256Digest &) = delete;
    SHA256Digest &operator=(const SHA256Digest &) = delete;

    std::array<unsigned char, 32> operator()(std::string_view bytes)
    {
        std::array<unsigned char, 32> digest{};
        unsigned int length = 0;
        if (EVP_DigestInit_ex2(m_context, m_md, nullptr) != 1 ||
            EVP_DigestUpdate(m_context, bytes.data(), bytes.size()) != 1 ||
            EVP_DigestFinal_ex(m_context, digest.data(), &length) != 1 || length != digest.size())
            throwProblem(ProblemCode::digestUnavailable, "SHA-256 failed.");
        return digest;
    }

private:
    EVP_MD *m_md;
    EVP_MD_CTX *m_context;
};

}  // namespace

namespace ReviewText {

std::string normalizedDescription(std::string_view text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2 *nfc = icu::Normalizer2::getNFCInstance(status);
    icu::UnicodeString composed = nfc->normalize(icu::UnicodeString::fromUTF8(text), status);
    if (U_FAILURE(status))
        composed = icu::UnicodeString::fromUTF8(text);

    icu::UnicodeString joined;
    bool pendingSpace = false;
    for (int32_t i = 0; i < composed.length();) {
        const UChar32 c = composed.char32At(i);
        i += U16_LENGTH(c);
        if (u_isUWhiteSpace(c)) {
            pendingSpace = !joined.isEmpty();
            continue;
        }
        if (pendingSpace) {
            joined.append(u' ');
            pendingSpace = false;
        }
        joined.append(c);
    }
    joined.toLower(icu::Locale::getRoot());
    std::string result;
    joined.toUTF8String(result);
    return result;
}

std::string normalizedDescriptionFast(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    if (!appendLatin1Description(result, text))
        result = normalizedDescription(text);
    return result;
}

}  // namespace ReviewText

std::array<unsigned char, 12> ReviewText::fingerprintBytes(const BankRow &row)
{
    thread_local SHA256Digest sha256;

    // One buffer per thread, so a pass over many rows allocates only for long texts.
    thread_local std::string input;
    input.assign(row.date);
    input += '\x1F';
    char cents[24];
    input.append(cents, std::to_chars(cents, cents + sizeof cents, row.cents).ptr);
    input += '\x1F';
    if (!appendLatin1Description(input, row.description))
        input += ReviewText::normalizedDescription(row.description);

    const std::array<unsigned char, 32> digest = sha256(input);
    std::array<unsigned char, 12> bytes;
    std::copy_n(digest.begin(), bytes.size(), bytes.begin());
    return bytes;
}

void ReviewText::appendFingerprintText(std::string &out, const std::array<unsigned char, 12> &digest)
{
    static constexpr char hexDigits[] = "0123456789abcdef";
    for (unsigned char byte : digest) {
        out += hexDigits[byte >> 4];
        out += hexDigits[byte & 0x0F];
    }
}

std::string fingerprint(const BankRow &row)
{
    std::string text;
    text.reserve(24);
    ReviewText::appendFingerprintText(text, ReviewText::fingerprintBytes(row));
    return text;
}
