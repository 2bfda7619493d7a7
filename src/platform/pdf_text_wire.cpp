#include "platform/pdf_text_wire.h"

#include <cstdint>

namespace PDFTextWire {

bool tooMuchText(const std::vector<std::string> &pages)
{
    size_t size = 0;
    for (const std::string &page : pages)
        size += page.size() + 1;
    return size > maxTextBytes + 1;
}

std::string encodePages(const std::vector<std::string> &pages)
{
    std::string answer = "P";
    for (const std::string &page : pages) {
        uint64_t length = page.size();
        for (int i = 0; i < 8; ++i, length >>= 8)
            answer.push_back(static_cast<char>(length & 0xFF));
        answer += page;
    }
    answer += "E";
    return answer;
}

std::optional<std::vector<std::string>> decodePages(std::string_view answer)
{
    if (answer.empty() || answer.front() != 'P' || answer.back() != 'E')
        return std::nullopt;
    answer.remove_prefix(1);
    answer.remove_suffix(1);
    std::vector<std::string> pages;
    while (!answer.empty()) {
        if (answer.size() < 8)
            return std::nullopt;
        uint64_t length = 0;
        for (int i = 7; i >= 0; --i)
            length = (length << 8) | static_cast<unsigned char>(answer[static_cast<size_t>(i)]);
        answer.remove_prefix(8);
        if (length > answer.size())
            return std::nullopt;
        pages.emplace_back(answer.substr(0, length));
        answer.remove_prefix(length);
    }
    return pages;
}

}  // namespace PDFTextWire
