#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/bank_row.h"

// Steps of the review operations, open to the tests that hold the fast paths equal to the
// ICU ones, and to the OFX writer, which numbers repeated contents by their digest.
namespace ReviewText {

// NFC, White_Space runs joined by one space with both ends trimmed, default lowercase: the
// description as the fingerprint sees it. Always through ICU.
std::string normalizedDescription(std::string_view text);

// The same result, with a plain loop for text whose code points all lie below U+0100.
std::string normalizedDescriptionFast(std::string_view text);

// The 12 digest bytes whose lowercase hexadecimal form is fingerprint(row): equal
// fingerprints have equal bytes, without building the text.
std::array<unsigned char, 12> fingerprintBytes(const BankRow &row);

// Appends the lowercase hexadecimal text of those bytes: fingerprint(row) for its digest.
void appendFingerprintText(std::string &out, const std::array<unsigned char, 12> &digest);

}  // namespace ReviewText
