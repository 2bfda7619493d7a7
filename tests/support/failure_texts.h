#pragma once

#include <string>
#include <vector>

#include "import/statement_intake.h"

// An import's failed files as the user reads them ("File 2: message"), for comparing with the
// sentences a test expects.
inline std::vector<std::string> failureTexts(const ImportResult &result)
{
    std::vector<std::string> texts;
    for (const FileFailure &failure : result.errors)
        texts.push_back(failureText(failure));
    return texts;
}
