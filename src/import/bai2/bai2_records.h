#pragma once

#include <string_view>
#include <vector>

namespace BAI2Records {

// The eight record codes of a BAI2 file: "01", "02", "03", "16", "88", "49", "98", "99".
bool isRecordCode(std::string_view code);

// True when `text` begins with a record code and its comma.
bool startsRecord(std::string_view text);

// A record ends at a slash that the next record's code and a comma follow, white space between.
inline constexpr std::string_view boundaryPattern = "/\\s*(?=(?:01|02|03|16|88|49|98|99),)";

// The records of one trimmed line, cut as replacing every boundary match with "/" and a line
// feed and cutting there would cut them; each record keeps its closing slash.
std::vector<std::string_view> splitRecords(std::string_view line);
// The same into `records`, which is cleared first, so that one buffer serves every line.
void splitRecords(std::string_view line, std::vector<std::string_view> &records);

}  // namespace BAI2Records
