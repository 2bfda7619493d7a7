#include "import/statement_intake.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "import/bai2/bai2_statement.h"
#include "import/camt/camt_statement.h"
#include "import/csv/csv_statement.h"
#include "import/mt940/mt940_statement.h"
#include "import/ofx/ofx_statement.h"
#include "import/pdf/pdf_statement.h"
#include "model/ostrel_error.h"
#include "values/ascii.h"
#include "values/text.h"
#include "values/windows1252.h"

namespace {

const char sizeMessage[] = "Select a regular file up to 32 MiB.";

const char readFailureMessage[] = "the statement could not be read.";

// A file-system or read failure: nothing more specific can be said about it.
[[noreturn]] void readFailed()
{
    throwInvalid(readFailureMessage);
}

std::string lowerExtension(const std::filesystem::path &location)
{
    const std::string name = location.filename().string();
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string()
                                    : OstrelASCII::lowered(std::string_view(name).substr(dot + 1));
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
        readFailed();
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
                readFailed();
            break;
        }
    }
    bytes.resize(used);
    return bytes;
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

enum class Reader { csv, mt940, bai2, camt, ofx };

// The reader that the text's first characters name, if any.
std::optional<Reader> readerByContent(std::string_view text)
{
    if (text.starts_with("01,"))
        return Reader::bai2;
    if (text.starts_with(":20:") || text.starts_with("{1:"))
        return Reader::mt940;
    if (OFXStatement::looksLikeOFX(text))
        return Reader::ofx;
    if (CamtStatement::looksLikeCamt(text))
        return Reader::camt;
    return std::nullopt;
}

std::optional<Reader> readerByExtension(std::string_view extension)
{
    if (extension == "bai" || extension == "bai2")
        return Reader::bai2;
    if (extension == "mt940" || extension == "sta")
        return Reader::mt940;
    if (extension == "xml" || extension == "camt" || extension == "053")
        return Reader::camt;
    if (extension == "ofx" || extension == "qfx" || extension == "qbo")
        return Reader::ofx;
    return std::nullopt;
}

// True when the first tag line of `text` is ":20:" once control characters and a few lines
// without a tag (a bank's own header: ":940:", "ABNANL2A", "0000 01INGBNL2AXXXX00001") are
// passed over: an MT940 text that does not begin with its first tag.
bool looksLikeMT940AfterHeader(std::string_view text)
{
    constexpr int maxHeaderLines = 5;
    for (int line = 0; line <= maxHeaderLines && !text.empty(); ++line) {
        size_t start = 0;
        while (start < text.size() && (static_cast<unsigned char>(text[start]) < 0x20 || text[start] == ' '))
            ++start;
        text.remove_prefix(start);
        const size_t end = text.find_first_of("\r\n");
        const std::string_view current = text.substr(0, end);
        if (current.starts_with(":20:"))
            return true;
        if (current.starts_with(":") && current.size() > 1 &&
            current.substr(1).find(':') != std::string_view::npos && current.find(":940:") != 0)
            return false;
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end);
    }
    return false;
}

// The standard reading of each format; `leniency` lets the CSV reader mend what it can prove.
std::vector<Statement> readStrict(Reader reader, std::string_view text, DateOrder dateOrder, bool invert,
                                  Leniency leniency, RowText rowText)
{
    switch (reader) {
    case Reader::bai2:
        return BAI2Statement::parse(text);
    case Reader::mt940:
        return MT940Statement::parse(text, rowText);
    case Reader::camt:
        return CamtStatement::parse(text, rowText);
    case Reader::ofx:
        return OFXStatement::parse(text, rowText);
    case Reader::csv:
        break;
    }
    return CSVStatement::readStatements(text, dateOrder, invert, leniency == Leniency::lenient, rowText);
}

// The lenient reading of a text that `reader` refused; throws OstrelError when it fails too.
std::vector<Statement> readLeniently(Reader reader, std::string_view text, DateOrder dateOrder, bool invert,
                                     RowText rowText)
{
    switch (reader) {
    case Reader::bai2:
        return BAI2Statement::parseLenient(text);
    case Reader::mt940:
        return MT940Statement::parseLenient(text, rowText);
    case Reader::camt:
    case Reader::ofx:
        break;
    case Reader::csv:
        return CSVStatement::readStatementsLeniently(text, dateOrder, invert);
    }
    throwInvalid("The file could not be read.");
}

// The strict reading, then the lenient one; a file both refuse keeps the strict message.
std::vector<Statement> readEitherWay(Reader reader, std::string_view text, DateOrder dateOrder, bool invert,
                                     RowText rowText)
{
    try {
        return readStrict(reader, text, dateOrder, invert, Leniency::lenient, rowText);
    } catch (const OstrelError &strictError) {
        try {
            return readLeniently(reader, text, dateOrder, invert, rowText);
        } catch (const OstrelError &) {
        }
        throw strictError;
    }
}

void warnFirst(std::vector<Statement> &statements, const std::string &warning)
{
    for (Statement &statement : statements)
        statement.warnings.insert(statement.warnings.begin(), warning);
}

// Windows-1252 with the five bytes it leaves unassigned read as the C1 controls of the same
// value, as other programs decode them; says how many there were.
std::optional<std::string> decodeWithControls(std::string_view bytes, size_t &controlCount)
{
    controlCount = OstrelWindows1252::unassignedCount(bytes);
    if (controlCount == 0)
        return std::nullopt;
    std::optional<std::string> text =
        OstrelWindows1252::decode(bytes, OstrelWindows1252::Unassigned::asControls);
    if (!text)
        return std::nullopt;
    return decodedStatementText(std::move(*text));
}

std::string pluralCount(size_t count, const char *one, const char *many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// The statements of one file; throws OstrelError.
std::vector<Statement> readFile(const std::filesystem::path &location, DateOrder dateOrder, bool invert,
                                Leniency leniency)
{
    const bool lenient = leniency == Leniency::lenient;
    // Payees and readable descriptions belong to the default reading only.
    const RowText rowText = lenient ? RowText::payeeAndPurpose : RowText::standard;
    const std::string extension = lowerExtension(location);
    const bool supported = isSupported(extension);
    if (!supported && !lenient)
        throwInvalid("Unsupported file extension.");

    // A symbolic link counts as the file it points to.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(location, error);
    // A file of another kind that is not there to be read keeps the extension's message.
    if (!supported && (error || !std::filesystem::is_regular_file(status)))
        throwInvalid("Unsupported file extension.");
    if (error)
        readFailed();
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

    std::optional<std::string> decoded;
    std::string encodingWarning;
    if (lenient && !supported) {
        // An unknown extension is read only when the text names its format itself.
        decoded = decodedStatementText(std::move(bytes));
        const std::optional<Reader> byContent = decoded ? readerByContent(*decoded) : std::nullopt;
        const bool mt940AfterHeader = decoded && !byContent && looksLikeMT940AfterHeader(*decoded);
        if (!byContent && !mt940AfterHeader)
            throwInvalid("Unsupported file extension.");
        const Reader reader = byContent.value_or(Reader::mt940);
        std::vector<Statement> statements = readEitherWay(reader, *decoded, dateOrder, invert, rowText);
        warnFirst(statements,
                  extension.empty()
                      ? std::string("Read leniently: the file has no extension; it was read by its content.")
                      : "Read leniently: the file extension \"" + extension +
                            "\" is not a statement extension; the file was read by its content.");
        return statements;
    }
    decoded = decodedStatementText(std::move(bytes));
    if (!decoded) {
        size_t controlCount = 0;
        if (lenient)
            decoded = decodeWithControls(bytes, controlCount);
        if (!decoded)
            throwInvalid("Unsupported text encoding.");
        encodingWarning = "Read leniently: " + pluralCount(controlCount, "byte", "bytes") +
                          " that Windows-1252 leaves unassigned " + (controlCount == 1 ? "was" : "were") +
                          " read as control characters.";
    }
    const std::string_view text = *decoded;

    std::optional<Reader> chosen = readerByExtension(extension);
    if (!chosen)
        chosen = readerByContent(text);
    const Reader reader = chosen.value_or(Reader::csv);
    std::vector<Statement> statements;
    if (!lenient) {
        statements = readStrict(reader, text, dateOrder, invert, leniency, rowText);
    } else {
        try {
            statements = readStrict(reader, text, dateOrder, invert, leniency, rowText);
        } catch (const OstrelError &strictError) {
            bool read = false;
            if (reader == Reader::csv && looksLikeMT940AfterHeader(text)) {
                // A bank's header lines before the first tag sent an MT940 text to the CSV reader.
                try {
                    statements = readEitherWay(Reader::mt940, text, dateOrder, invert, rowText);
                    warnFirst(statements, "Read leniently: the MT940 text begins with lines before its first "
                                          "tag, so it was read as MT940 rather than CSV.");
                    read = true;
                } catch (const OstrelError &) {
                }
            }
            if (!read) {
                try {
                    statements = readLeniently(reader, text, dateOrder, invert, rowText);
                } catch (const OstrelError &) {
                    throw strictError;
                }
            }
        }
    }
    if (!encodingWarning.empty())
        warnFirst(statements, encodingWarning);
    return statements;
}

}  // namespace

std::optional<std::string> decodedStatementText(std::string &&bytes)
{
    std::string decoded;
    if (OstrelText::isValidUTF8(bytes)) {
        decoded = std::move(bytes);
    } else {
        std::optional<std::string> text = OstrelWindows1252::decode(bytes);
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
                            bool invert, Leniency leniency)
{
    ImportResult result;
    for (size_t i = 0; i < locations.size(); ++i) {
        std::string message;
        try {
            append(result.statements, readFile(locations[i], dateOrder, invert, leniency));
            continue;
        } catch (const OstrelError &error) {
            message = error.what();
        } catch (...) {
            // Memory running out and the like: still the failure of this file alone.
            message = readFailureMessage;
        }
        result.errors.push_back("File " + std::to_string(i + 1) + ": " + message);
    }
    return result;
}
