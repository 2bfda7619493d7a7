#include "import/statement_intake.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include <unicode/ucnv.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include "import/bai2/bai2_statement.h"
#include "import/csv/csv_statement.h"
#include "import/mt940/mt940_statement.h"
#include "import/pdf/pdf_statement.h"
#include "model/ostrel_error.h"
#include "values/text.h"

namespace {

const char sizeMessage[] = "Select a regular file up to 32 MiB.";

// A file-system or read failure; reported with the general message.
struct ReadFailure {};

std::string lowerExtension(const std::filesystem::path &location)
{
    const std::string name = location.filename().string();
    const size_t dot = name.rfind('.');
    std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    for (char &c : extension) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return extension;
}

bool isSupported(std::string_view extension)
{
    return std::find(std::begin(supportedExtensions), std::end(supportedExtensions), extension) !=
           std::end(supportedExtensions);
}

// The whole file. Reads at most one byte past the limit, so a file that grew after its size
// was checked is still refused rather than read without bound.
std::string readWholeFile(const std::filesystem::path &location, std::uintmax_t expectedSize)
{
    const std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(location.c_str(), "rb"), &std::fclose);
    if (!file)
        throw ReadFailure{};
    std::string bytes;
    bytes.resize(static_cast<size_t>(std::min<std::uintmax_t>(expectedSize, maxStatementFileSize) + 1));
    size_t used = 0;
    while (true) {
        if (used == bytes.size())
            bytes.resize(
                std::min<size_t>(std::max<size_t>(bytes.size() * 2, 1 << 16), maxStatementFileSize + 1));
        const size_t got = std::fread(bytes.data() + used, 1, bytes.size() - used, file.get());
        used += got;
        if (used > maxStatementFileSize)
            throwInvalid(sizeMessage);
        if (got == 0) {
            if (std::ferror(file.get()))
                throw ReadFailure{};
            break;
        }
    }
    bytes.resize(used);
    return bytes;
}

// Windows-1252 as UTF-8, or nothing when a byte has no character in that code page. The
// five unassigned bytes fail too: a file holding them is in some other encoding, and
// mapping them to control characters would change the text without a word.
std::optional<std::string> decodeWindows1252(std::string_view bytes)
{
    // ICU passes these through as C1 controls, so they are refused here.
    if (bytes.find_first_of("\x81\x8D\x8F\x90\x9D") != std::string_view::npos)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, void (*)(UConverter *)> converter(ucnv_open("windows-1252", &status),
                                                                        &ucnv_close);
    if (U_FAILURE(status))
        throw ReadFailure{};
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        throw ReadFailure{};

    // One byte gives one UTF-16 unit in this code page.
    std::u16string units(bytes.size(), u'\0');
    UChar *target = units.data();
    const char *source = bytes.data();
    ucnv_toUnicode(converter.get(), &target, units.data() + units.size(), &source,
                   bytes.data() + bytes.size(), nullptr, true, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    const auto unitCount = static_cast<int32_t>(target - units.data());

    std::string text;
    int32_t length = 0;
    status = U_ZERO_ERROR;
    u_strToUTF8(nullptr, 0, &length, units.data(), unitCount, &status);
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
        return std::nullopt;
    text.resize(static_cast<size_t>(length));
    status = U_ZERO_ERROR;
    u_strToUTF8(text.data(), length, &length, units.data(), unitCount, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    return text;
}

// Bank files are mostly ASCII: skip that part eight bytes at a time before the full check.
size_t asciiPrefixLength(std::string_view bytes)
{
    size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        if (word & 0x8080808080808080ULL)
            break;
    }
    while (i < bytes.size() && static_cast<unsigned char>(bytes[i]) < 0x80)
        ++i;
    return i;
}

void append(std::vector<Statement> &to, std::vector<Statement> statements)
{
    to.insert(to.end(), std::make_move_iterator(statements.begin()),
              std::make_move_iterator(statements.end()));
}

// A list of one statement, moved rather than copied from an initializer list.
std::vector<Statement> single(Statement statement)
{
    std::vector<Statement> list;
    list.push_back(std::move(statement));
    return list;
}

// The statements of one file; throws OstrelError or ReadFailure.
std::vector<Statement> readFile(const std::filesystem::path &location, DateOrder dateOrder, bool invert)
{
    const std::string extension = lowerExtension(location);
    if (!isSupported(extension))
        throwInvalid("Unsupported file extension.");

    // A symbolic link counts as the file it points to.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(location, error);
    if (error)
        throw ReadFailure{};
    if (!std::filesystem::is_regular_file(status))
        throwInvalid(sizeMessage);
    std::uintmax_t size = std::filesystem::file_size(location, error);
    if (error)
        size = 0;
    else if (size > maxStatementFileSize)
        throwInvalid(sizeMessage);

    std::string bytes = readWholeFile(location, size);
    if (extension == "pdf")
        return single(PDFStatement::parse(bytes, dateOrder, invert));

    std::optional<std::string> decoded = decodedStatementText(std::move(bytes));
    if (!decoded)
        throwInvalid("Unsupported text encoding.");
    const std::string_view text = *decoded;

    if (extension == "bai" || extension == "bai2" || text.starts_with("01,"))
        return BAI2Statement::parse(text);
    if (extension == "mt940" || extension == "sta" || text.starts_with(":20:") || text.starts_with("{1:"))
        return MT940Statement::parse(text);
    return single(CSVStatement::parse(text, dateOrder, invert));
}

} // namespace

std::optional<std::string> decodedStatementText(std::string bytes)
{
    std::string decoded;
    if (OstrelText::isValidUTF8(std::string_view(bytes).substr(asciiPrefixLength(bytes)))) {
        decoded = std::move(bytes);
    } else {
        std::optional<std::string> text = decodeWindows1252(bytes);
        if (!text)
            return std::nullopt;
        bytes = std::string();
        decoded = std::move(*text);
    }
    const std::string_view kept = OstrelText::trimmedWithByteOrderMarks(decoded);
    const size_t start = static_cast<size_t>(kept.data() - decoded.data());
    decoded.erase(start + kept.size());
    decoded.erase(0, start);
    return decoded;
}

ImportResult loadStatements(const std::vector<std::filesystem::path> &locations, DateOrder dateOrder,
                            bool invert)
{
    ImportResult result;
    for (size_t i = 0; i < locations.size(); ++i) {
        std::string message;
        try {
            append(result.statements, readFile(locations[i], dateOrder, invert));
            continue;
        } catch (const OstrelError &error) {
            message = error.what();
        } catch (...) {
            // Anything else (a read error, memory running out) is the file's failure alone.
            message = "the statement could not be read.";
        }
        result.errors.push_back("File " + std::to_string(i + 1) + ": " + message);
    }
    return result;
}
