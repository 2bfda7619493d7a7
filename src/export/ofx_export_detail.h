#pragma once

#include <string_view>

namespace OFXExportDetail {

// True when `reference` can stand as a FITID: 1 to 64 of A-Z, a-z, 0-9, "_", "." and "-",
// the whole text and nothing else (a trailing line break included).
bool isUsableReference(std::string_view reference);

}  // namespace OFXExportDetail
