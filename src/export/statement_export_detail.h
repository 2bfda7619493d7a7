#pragma once

#include <string_view>

namespace StatementExportDetail {

// True when the general date reader (month first) gives back exactly `date`: a real day
// written YYYY-MM-DD with nothing around it.
bool isCanonicalISODate(std::string_view date);

}  // namespace StatementExportDetail
