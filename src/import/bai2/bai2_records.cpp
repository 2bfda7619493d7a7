#include "import/bai2/bai2_records.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

// A hand-written scan for the boundary pattern: it runs on every line of a 32 MiB file, where
// the regex engine's conversion of each line cost more than the rest of the reader. The tests
// compare it with the pattern itself on generated lines.
namespace BAI2Records {
namespace {

// Where the white space (the engine's \s, Unicode White_Space) after `at` ends.
size_t skipWhiteSpace(std::string_view text, size_t at)
{
    const auto *bytes = reinterpret_cast<const uint8_t *>(text.data());
    const int32_t length = static_cast<int32_t>(text.size());
    int32_t i = static_cast<int32_t>(at);
    while (i < length) {
        int32_t next = i;
        UChar32 c;
        U8_NEXT(bytes, next, length, c);
        if (c < 0 || !u_isUWhiteSpace(c))
            break;
        i = next;
    }
    return static_cast<size_t>(i);
}

}  // namespace

bool isRecordCode(std::string_view code)
{
    return code == "01" || code == "02" || code == "03" || code == "16" || code == "88" || code == "49" ||
           code == "98" || code == "99";
}

bool startsRecord(std::string_view text)
{
    return text.size() >= 3 && text[2] == ',' && isRecordCode(text.substr(0, 2));
}

std::vector<std::string_view> splitRecords(std::string_view line)
{
    std::vector<std::string_view> records;
    splitRecords(line, records);
    return records;
}

void splitRecords(std::string_view line, std::vector<std::string_view> &records)
{
    records.clear();
    size_t recordStart = 0;
    size_t slash = line.find('/');
    while (slash != std::string_view::npos) {
        const size_t next = skipWhiteSpace(line, slash + 1);
        if (startsRecord(line.substr(next))) {
            records.push_back(line.substr(recordStart, slash + 1 - recordStart));
            recordStart = next;
            slash = line.find('/', next);
        } else {
            slash = line.find('/', slash + 1);
        }
    }
    records.push_back(line.substr(recordStart));
}

}  // namespace BAI2Records
