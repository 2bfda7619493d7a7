#include "export/csv_export.h"

std::string renderCSV(const Statement &, bool)
{
    return {};
}

std::string quotedCSVField(std::string_view text)
{
    return "\"" + std::string(text) + "\"";
}
