#include "import/statement_intake.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "import/bai2/bai2_statement.h"
#include "import/balance_proof.h"
#include "import/camt/camt_statement.h"
#include "import/csv/csv_profiles.h"
#include "import/csv/csv_statement.h"
#include "import/mt940/mt940_statement.h"
#include "import/ofx/ofx_statement.h"
#include "import/pdf/pdf_statement.h"
#include "model/ostrel_error.h"
#include "values/ascii.h"
#include "values/code_pages.h"
#include "values/reading_stop.h"
#include "values/text.h"
#include "values/windows1252.h"

namespace {

const char sizeMessage[] = "Select a regular file up to 32 MiB.";

const char readFailureMessage[] = "the statement could not be read.";

const char extensionMessage[] = "Unsupported file extension.";

const char encodingMessage[] = "Unsupported text encoding.";

// A file-system or read failure: nothing more specific can be said about it.
[[noreturn]] void readFailed()
{
    throwProblem(ProblemCode::readFailed, readFailureMessage);
}

constexpr std::string_view bai2Extensions[] = {"bai", "bai2"};
constexpr std::string_view mt940Extensions[] = {"mt940", "sta"};
constexpr std::string_view mt940OtherExtensions[] = {"mta", "swi"};
constexpr std::string_view ofxExtensions[] = {"ofx", "qfx", "qbo"};
constexpr std::string_view camtExtensions[] = {"xml", "camt", "053"};
constexpr std::string_view pdfExtensions[] = {"pdf"};
constexpr std::string_view csvExtensions[] = {"csv", "tsv", "txt"};

// Payees and readable descriptions belong to the default reading only.
RowText rowText(const ReadOptions &options)
{
    return options.leniency == Leniency::lenient ? RowText::payeeAndPurpose : RowText::standard;
}

// BAI2 comes before MT940, so that an "sta" file holding BAI2 records is read as BAI2.
const StatementReader readers[] = {
    {"BAI2",
     bai2Extensions,
     {},
     false,
     false,
     [](std::string_view text) { return text.starts_with("01,"); },
     [](std::string_view text, const ReadOptions &) { return BAI2Statement::parse(text); },
     [](std::string_view text, const ReadOptions &) { return BAI2Statement::parseLenient(text); }},
    {"MT940", mt940Extensions, mt940OtherExtensions, false, false,
     [](std::string_view text) { return text.starts_with(":20:") || text.starts_with("{1:"); },
     [](std::string_view text, const ReadOptions &options) {
         return MT940Statement::parse(text, rowText(options));
     },
     [](std::string_view text, const ReadOptions &options) {
         return MT940Statement::parseLenient(text, rowText(options));
     }},
    {"OFX",
     ofxExtensions,
     {},
     false,
     false,
     &OFXStatement::looksLikeOFX,
     [](std::string_view text, const ReadOptions &options) {
         return OFXStatement::parse(text, rowText(options));
     },
     nullptr},
    {"camt XML",
     camtExtensions,
     {},
     false,
     false,
     &CamtStatement::looksLikeCamt,
     [](std::string_view text, const ReadOptions &options) {
         return CamtStatement::parse(text, rowText(options));
     },
     nullptr},
    {"PDF",
     pdfExtensions,
     {},
     true,
     true,
     nullptr,
     [](std::string_view bytes, const ReadOptions &options) {
         return PDFStatement::read(bytes, options.dateOrder, options.invert,
                                   options.leniency == Leniency::lenient);
     },
     nullptr},
    {"CSV",
     csvExtensions,
     {},
     false,
     true,
     nullptr,
     [](std::string_view text, const ReadOptions &options) {
         // The default reading also mends what the file itself proves.
         return CSVStatement::readStatements(text, options.dateOrder, options.invert,
                                             options.leniency == Leniency::lenient, rowText(options));
     },
     [](std::string_view text, const ReadOptions &options) {
         return CSVStatement::readStatementsLeniently(text, options.dateOrder, options.invert);
     }},
};

const StatementReader &mt940Reader = readers[1];
const StatementReader &pdfReader = readers[4];
const StatementReader &csvReader = std::end(readers)[-1];

const std::vector<std::string_view> allExtensions = [] {
    std::vector<std::string_view> all;
    for (const StatementReader &reader : readers)
        all.insert(all.end(), reader.extensions.begin(), reader.extensions.end());
    return all;
}();

bool hasExtension(const StatementReader &reader, std::string_view extension)
{
    return std::find(reader.extensions.begin(), reader.extensions.end(), extension) !=
           reader.extensions.end();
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
    return std::find(allExtensions.begin(), allExtensions.end(), extension) != allExtensions.end();
}

// What the file system says of a file before it is read.
struct CheckedFile {
    std::string extension;
    bool supported = false;
    std::optional<std::uintmax_t> size;  // nothing when the file system cannot tell
};

// The extension, the kind and the size of the file; throws OstrelError for a file that is not
// to be read. The lenient reading lets an unknown extension through, to be read by content.
CheckedFile checkFile(const std::filesystem::path &location, Leniency leniency)
{
    CheckedFile file;
    file.extension = lowerExtension(location);
    file.supported = isSupported(file.extension);
    if (!file.supported && leniency == Leniency::strict)
        throwProblem(ProblemCode::unsupportedExtension, extensionMessage);

    // A symbolic link counts as the file it points to.
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(location, error);
    // A file of another kind that is not there to be read keeps the extension's message.
    if (!file.supported && (error || !std::filesystem::is_regular_file(status)))
        throwProblem(ProblemCode::unsupportedExtension, extensionMessage);
    if (status.type() == std::filesystem::file_type::not_found)
        throwProblem(ProblemCode::fileMissing, "The file is missing.");
    if (error)
        readFailed();
    if (!std::filesystem::is_regular_file(status))
        throwProblem(ProblemCode::fileNotRegular, sizeMessage);
    const std::uintmax_t size = std::filesystem::file_size(location, error);
    if (!error) {
        if (size > maxStatementFileSize)
            throwProblem(ProblemCode::fileNotRegular, sizeMessage);
        file.size = size;
    }
    return file;
}

// The whole file, which must hold as many bytes as its size said: a file that is still being
// written or was cut short meanwhile is refused whole rather than read in part. Reads at most
// one byte past what is expected, so a file that grows is never read without bound.
std::string readBytes(const std::filesystem::path &location, std::optional<std::uintmax_t> expectedSize)
{
    const std::unique_ptr<FILE, int (*)(FILE *)> file(std::fopen(location.c_str(), "rb"), &std::fclose);
    if (!file)
        readFailed();
    const size_t limit = static_cast<size_t>(expectedSize.value_or(maxStatementFileSize));
    std::string bytes;
    bytes.resize(expectedSize ? limit + 1 : std::min<size_t>(limit + 1, 1 << 16));
    size_t used = 0;
    while (true) {
        if (used == bytes.size())
            bytes.resize(std::min<size_t>(bytes.size() * 2, limit + 1));
        const size_t got = std::fread(bytes.data() + used, 1, bytes.size() - used, file.get());
        used += got;
        if (used > limit)
            break;
        if (got == 0) {
            if (std::ferror(file.get()))
                readFailed();
            break;
        }
    }
    if (expectedSize && used != *expectedSize)
        throwProblem(ProblemCode::fileChanged,
                     "The file changed while it was read, so nothing of it was imported.");
    if (used > maxStatementFileSize)
        throwProblem(ProblemCode::fileNotRegular, sizeMessage);
    bytes.resize(used);
    return bytes;
}

// The text without white space, line breaks and byte-order marks at both ends.
std::string trimmedText(std::string text)
{
    const std::string_view kept = OstrelText::trimmedWithByteOrderMarks(text);
    const size_t start = static_cast<size_t>(kept.data() - text.data());
    text.erase(start + kept.size());
    text.erase(0, start);
    return text;
}

std::string pluralCount(size_t count, const char *one, const char *many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

struct DecodedText {
    std::string text;
    std::string warning;  // how the lenient reading decoded it, when it went past the standard
};

// The text of the bytes: in the encoding the options force; else UTF-8, or Windows-1252. The
// lenient reading also knows UTF-16 and the other code pages banks use, and reads the bytes
// Windows-1252 leaves unassigned as controls, each with a warning. Throws OstrelError.
DecodedText decodeText(std::string &&bytes, const ReadOptions &options)
{
    if (!options.encoding.empty()) {
        std::optional<std::string> text = OstrelCodePage::decode(bytes, options.encoding.c_str());
        if (!text)
            throwProblem(ProblemCode::unsupportedEncoding, encodingMessage);
        return {trimmedText(std::move(*text)), {}};
    }
    if (options.leniency == Leniency::lenient) {
        std::optional<OstrelCodePage::Encoding> encoding = OstrelCodePage::detectUTF16(bytes);
        if (!encoding && !OstrelText::isValidUTF8(bytes)) {
            encoding = OstrelCodePage::detectSingleByte(bytes);
            if (std::string_view(encoding->name) == OstrelCodePage::windows1252.name)
                encoding.reset();
        }
        if (encoding) {
            if (std::optional<std::string> text = OstrelCodePage::decode(bytes, encoding->name))
                return {trimmedText(std::move(*text)),
                        std::string("Read leniently: the text was read as ") + encoding->label + "."};
        }
    }
    if (std::optional<std::string> text = decodedStatementText(std::move(bytes)))
        return {std::move(*text), {}};
    if (options.leniency == Leniency::lenient) {
        // Windows-1252 with the five bytes it leaves unassigned read as the C1 controls of the
        // same value, as other programs decode them.
        const size_t controlCount = OstrelWindows1252::unassignedCount(bytes);
        std::optional<std::string> text =
            controlCount == 0 ? std::nullopt
                              : OstrelWindows1252::decode(bytes, OstrelWindows1252::Unassigned::asControls);
        if (text)
            return {trimmedText(std::move(*text)),
                    "Read leniently: " + pluralCount(controlCount, "byte", "bytes") +
                        " that Windows-1252 leaves unassigned " + (controlCount == 1 ? "was" : "were") +
                        " read as control characters."};
    }
    throwProblem(ProblemCode::unsupportedEncoding, encodingMessage);
}

// The reader that the text's first characters name, if any.
const StatementReader *readerByContent(std::string_view text)
{
    for (const StatementReader &reader : readers) {
        if (reader.sniff && reader.sniff(text))
            return &reader;
    }
    return nullptr;
}

// The first reader that the extension or the text's first characters choose, else CSV.
const StatementReader &chooseReader(std::string_view extension, std::string_view text)
{
    for (const StatementReader &reader : readers) {
        if (!reader.takesBytes && (hasExtension(reader, extension) || (reader.sniff && reader.sniff(text))))
            return reader;
    }
    return csvReader;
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

void warnFirst(std::vector<Statement> &statements, const std::string &warning)
{
    for (Statement &statement : statements)
        statement.warnings.insert(statement.warnings.begin(), warning);
}

// The strict reading, then the lenient one on what it refused; a file both refuse keeps the
// strict message. `readBy` is set to the reader that gave the statements.
std::vector<Statement> readEitherWay(const StatementReader &reader, std::string_view input,
                                     const ReadOptions &options, const StatementReader *&readBy)
{
    readBy = &reader;
    try {
        return reader.read(input, options);
    } catch (const OstrelError &strictError) {
        if (options.leniency == Leniency::strict)
            throw;
        if (&reader == &csvReader && looksLikeMT940AfterHeader(input)) {
            // A bank's header lines before the first tag sent an MT940 text to the CSV reader.
            try {
                std::vector<Statement> statements = readEitherWay(mt940Reader, input, options, readBy);
                warnFirst(statements, "Read leniently: the MT940 text begins with lines before its first "
                                      "tag, so it was read as MT940 rather than CSV.");
                return statements;
            } catch (const OstrelError &) {
                readBy = &reader;
            }
        }
        if (reader.readLeniently) {
            try {
                return reader.readLeniently(input, options);
            } catch (const OstrelError &) {
            }
        }
        throw strictError;
    }
}

// A file whose extension names no format, read only when its text names the format itself.
std::vector<Statement> readByContent(const CheckedFile &file, std::string &&bytes, const ReadOptions &options)
{
    DecodedText decoded;
    try {
        decoded = decodeText(std::move(bytes), options);
    } catch (const OstrelError &) {
        throwProblem(ProblemCode::unsupportedExtension, extensionMessage);
    }
    const StatementReader *reader = readerByContent(decoded.text);
    if (!reader && looksLikeMT940AfterHeader(decoded.text))
        reader = &mt940Reader;
    if (!reader)
        throwProblem(ProblemCode::unsupportedExtension, extensionMessage);
    const StatementReader *readBy = nullptr;
    std::vector<Statement> statements = readEitherWay(*reader, decoded.text, options, readBy);
    if (!decoded.warning.empty())
        warnFirst(statements, decoded.warning);
    warnFirst(statements,
              file.extension.empty()
                  ? std::string("Read leniently: the file has no extension; it was read by its content.")
                  : "Read leniently: the file extension \"" + file.extension +
                        "\" is not a statement extension; the file was read by its content.");
    return statements;
}

void warnOfOneSign(std::vector<Statement> &statements, const ReadOptions &options)
{
    for (Statement &statement : statements) {
        if (std::optional<std::string> warning = oneSignWarning(statement, options.invert))
            statement.warnings.push_back(std::move(*warning));
    }
}

// A statement whose own balances its rows miss is never passed on in silence (both readings).
void warnOfDisagreement(std::vector<Statement> &statements)
{
    for (Statement &statement : statements) {
        if (std::optional<std::string> warning = BalanceProof::disagreement(statement))
            statement.warnings.push_back(std::move(*warning));
    }
}

// A CSV file read with the profile the options name or the saved profile that recognises it;
// nothing when no profile applies. A recognising profile that cannot read the file leaves it
// to the automatic readings, which say so.
std::optional<std::vector<Statement>> readByProfile(const std::filesystem::path &location,
                                                    const CheckedFile &file, const std::string &bytes,
                                                    const ReadOptions &options, std::string &profileFailure)
{
    if (options.leniency == Leniency::strict || !hasExtension(csvReader, file.extension))
        return std::nullopt;
    if (options.profile)
        return CSVProfiles::readWith(*options.profile, bytes);
    if (!options.profiles)
        return std::nullopt;
    const CSVProfile *profile = CSVProfiles::match(*options.profiles, bytes, location.filename().string());
    if (!profile)
        return std::nullopt;
    try {
        return CSVProfiles::readWith(*profile, bytes);
    } catch (const OstrelError &error) {
        profileFailure = "The profile \"" + profile->name + "\" recognised the file but could not read it (" +
                         error.what() + "), so it was read without it.";
        return std::nullopt;
    }
}

// The statements of one file; throws OstrelError.
std::vector<Statement> readFile(const std::filesystem::path &location, const ReadOptions &options)
{
    const CheckedFile file = checkFile(location, options.leniency);
    std::string bytes = readBytes(location, file.size);
    std::string profileFailure;
    if (std::optional<std::vector<Statement>> byProfile =
            readByProfile(location, file, bytes, options, profileFailure)) {
        warnOfDisagreement(*byProfile);
        return std::move(*byProfile);
    }
    if (!file.supported) {
        std::vector<Statement> statements = readByContent(file, std::move(bytes), options);
        warnOfDisagreement(statements);
        return statements;
    }

    const auto byBytes =
        std::find_if(std::begin(readers), std::end(readers), [&](const StatementReader &reader) {
            return reader.takesBytes && hasExtension(reader, file.extension);
        });
    std::vector<Statement> statements;
    const StatementReader *readBy = nullptr;
    if (byBytes != std::end(readers)) {
        statements = readEitherWay(*byBytes, bytes, options, readBy);
    } else {
        const DecodedText decoded = decodeText(std::move(bytes), options);
        statements = readEitherWay(chooseReader(file.extension, decoded.text), decoded.text, options, readBy);
        if (!decoded.warning.empty())
            warnFirst(statements, decoded.warning);
    }
    if (options.leniency == Leniency::lenient && readBy->signsFollowInvert)
        warnOfOneSign(statements, options);
    // The default PDF reading proves its rows itself, running balances included.
    if (readBy != &pdfReader || options.leniency == Leniency::strict)
        warnOfDisagreement(statements);
    if (!profileFailure.empty())
        warnFirst(statements, profileFailure);
    return statements;
}

void append(std::vector<Statement> &to, std::vector<Statement> statements)
{
    to.insert(to.end(), std::make_move_iterator(statements.begin()),
              std::make_move_iterator(statements.end()));
}

}  // namespace

std::optional<std::string> oneSignWarning(const Statement &statement, bool invert)
{
    constexpr size_t fewestRows = 3;
    size_t positive = 0, negative = 0;
    for (const BankRow &row : statement.rows) {
        positive += row.cents > 0;
        negative += row.cents < 0;
    }
    if (positive + negative < fewestRows || (positive > 0 && negative > 0))
        return std::nullopt;
    const std::string count = std::to_string(positive + negative);
    const std::string change =
        std::string(invert ? "turn off" : "turn on") + " \"Invert signed amounts on import\".";
    return positive > 0
               ? "All " + count +
                     " amounts are money in. If this is a card export that writes purchases as positive "
                     "amounts, " +
                     change
               : "All " + count +
                     " amounts are money out. If the bank writes money in as negative amounts, " + change;
}

std::span<const StatementReader> statementReaders()
{
    return readers;
}

std::span<const std::string_view> supportedExtensions()
{
    return allExtensions;
}

std::optional<std::string> decodedStatementText(std::string &&bytes)
{
    if (OstrelText::isValidUTF8(bytes))
        return trimmedText(std::move(bytes));
    std::optional<std::string> text = OstrelWindows1252::decode(bytes);
    if (!text)
        return std::nullopt;
    bytes = std::string();
    return trimmedText(std::move(*text));
}

std::string failureText(const FileFailure &failure)
{
    return "File " + std::to_string(failure.index) + ": " + failure.problem.message;
}

ImportResult loadStatements(const std::vector<std::filesystem::path> &locations, const ReadOptions &options)
{
    ImportResult result;
    const ReadingStop::Scope scope(options.stop);
    for (size_t i = 0; i < locations.size(); ++i) {
        Problem problem;
        try {
            ReadingStop::check();
            std::vector<Statement> read = readFile(locations[i], options);
            for (std::size_t n = 0; n < read.size(); ++n) {
                read[n].sourceFile = locations[i].filename().string();
                read[n].sourcePosition = read.size() > 1 ? n + 1 : 0;
            }
            append(result.statements, std::move(read));
            continue;
        } catch (const OstrelError &error) {
            problem = error.problem();
        } catch (const ReadingStop::Stopped &) {
            // Whoever stopped the reading has dropped its result already.
            return result;
        } catch (const std::exception &) {
            // Memory running out and the like: still the failure of this file alone.
            problem = {ProblemCode::readFailed, readFailureMessage};
        }
        result.errors.push_back({i + 1, locations[i], std::move(problem)});
    }
    return result;
}

ImportResult loadStatements(const std::vector<std::filesystem::path> &locations, DateOrder dateOrder,
                            bool invert, Leniency leniency)
{
    ReadOptions options;
    options.dateOrder = dateOrder;
    options.invert = invert;
    options.leniency = leniency;
    return loadStatements(locations, options);
}
