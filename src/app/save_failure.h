#pragma once

#include <string>
#include <system_error>

// The status line's sentence for an export the system refused to write: the general sentence,
// then the cause where the error says one a user can act on (a read-only folder, a full disk,
// a folder that is gone).
std::string saveFailedText(std::error_code error);
