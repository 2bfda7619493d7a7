#include "review/review.h"

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>

#include <openssl/evp.h>
#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "review/review_text.h"
#include "values/text.h"

namespace {

// ASCII text is already in NFC, its White_Space characters are TAB to CR and the space,
// and its lowercase mapping is the plain one: the common case needs no ICU call.
std::string normalizedASCIIDescription(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    bool pendingSpace = false;
    for (char c : text) {
        if (c == ' ' || (c >= '\t' && c <= '\r')) {
            pendingSpace = !result.empty();
            continue;
        }
        if (pendingSpace) {
            result += ' ';
            pendingSpace = false;
        }
        result += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return result;
}

class SHA256Digest {
public:
    SHA256Digest() : m_md(EVP_MD_fetch(nullptr, "SHA256", nullptr)), m_context(EVP_MD_CTX_new())
    {
        if (!m_md || !m_context)
            throw std::runtime_error("SHA-256 is not available.");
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
        if (EVP_DigestInit_ex2(m_context, m_md, nullptr) != 1
            || EVP_DigestUpdate(m_context, bytes.data(), bytes.size()) != 1
            || EVP_DigestFinal_ex(m_context, digest.data(), &length) != 1 || length != digest.size())
            throw std::runtime_error("SHA-256 failed.");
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
    return OstrelText::isASCII(text) ? normalizedASCIIDescription(text) : normalizedDescription(text);
}

}  // namespace ReviewText

std::array<unsigned char, 12> ReviewText::fingerprintBytes(const BankRow &row)
{
    thread_local SHA256Digest sha256;

    std::string input;
    input.reserve(row.date.size() + row.description.size() + 24);
    input += row.date;
    input += '\x1F';
    input += std::to_string(row.cents);
    input += '\x1F';
    input += ReviewText::normalizedDescriptionFast(row.description);

    const std::array<unsigned char, 32> digest = sha256(input);
    std::array<unsigned char, 12> bytes;
    std::copy_n(digest.begin(), bytes.size(), bytes.begin());
    return bytes;
}

std::string fingerprint(const BankRow &row)
{
    const std::array<unsigned char, 12> digest = ReviewText::fingerprintBytes(row);
    static constexpr char hexDigits[] = "0123456789abcdef";
    std::string text(24, '0');
    for (size_t i = 0; i < 12; ++i) {
        text[2 * i] = hexDigits[digest[i] >> 4];
        text[2 * i + 1] = hexDigits[digest[i] & 0x0F];
    }
    return text;
}
