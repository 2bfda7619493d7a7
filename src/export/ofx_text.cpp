#include "export/ofx_text.h"

std::string ofxText(std::string_view text, size_t, bool)
{
    return std::string(text);
}

std::string windows1252Character(std::string_view character)
{
    return std::string(character);
}
