#include "export/ofx_export.h"

#include "model/ostrel_error.h"

std::string renderOFX(const Statement &, const QBOSettings &, bool)
{
    throwInvalid("OFX export is not available yet.");
}

std::string ofxElement(std::string_view tag, std::string_view value, bool xml)
{
    std::string line = "<" + std::string(tag) + ">" + std::string(value);
    if (xml)
        line += "</" + std::string(tag) + ">";
    return line;
}
