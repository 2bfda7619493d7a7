/*
 * Saves, loads and matches CSV import profiles, which are JSON files pairing a CSVMapping with
 * what recognises a file: a folded header, the kinds of its columns, or a file-name pattern. The
 * same folder also keeps small per-account export settings. toJSON and fromJSON convert a profile
 * both ways, and fromJSON ends with checkMapping so that a mapping which cannot apply is refused
 * at load. load reads the folder's profile files in sorted order and gathers each failure as a
 * message. match decodes the bytes once per encoding and splits them once per split key, then
 * keeps the most specific profile that fits. madeFor derives the recognition from the first record
 * of the file a mapping was built on, and save writes it owner-only.
 */
#include "import/csv/csv_profiles.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "import/csv/csv_statement.h"
#include "model/ostrel_error.h"
#include "platform/safe_file.h"
#include "values/ostrel_value.h"
#include "values/text.h"

namespace {

using nlohmann::json;

// The number written as "ostrelProfile"; fromJSON refuses any other value.
constexpr int formatVersion = 1;
// Files with this ending hold remembered export settings, not profiles: load leaves them out and
// rememberedExports reads only them.
constexpr std::string_view exportSuffix = ".export.json";
// A profile file is a few kilobytes; anything far larger is no profile and is not read whole.
constexpr std::uintmax_t largestProfileFile = 1 << 20;
// How many records of a file without header must fit the kinds of its columns.
constexpr size_t recordsRecognised = 5;

// Each table is indexed by its enum's value, so the order of its names must follow the enum's
// declaration; reordering either side changes what saved files mean.
constexpr std::string_view kindNames[] = {"date", "amount", "text"};
constexpr std::string_view orderNames[] = {"day first", "month first", "year first"};
constexpr std::string_view decimalNames[] = {"automatic", "point", "comma"};
constexpr std::string_view signNames[] = {"as written", "inverted", "card"};

// There is no range check: `value` must be one of the enum's first N values.
template <typename Enum, size_t N> std::string_view nameOf(Enum value, const std::string_view (&names)[N])
{
    return names[static_cast<size_t>(value)];
}

// Reverses nameOf by finding the exact, case-sensitive name. An unknown name throws profileInvalid
// with `what`, the name and every known name; for instance, "flipped" as the sign lists "as
// written", "inverted", "card".
template <typename Enum, size_t N>
Enum valueOf(const std::string &name, const std::string_view (&names)[N], std::string_view what)
{
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == name)
            return static_cast<Enum>(i);
    }
    // Puts a comma before each quoted name after the first: "a", "b", "c".
    std::string known;
    for (size_t i = 0; i < N; ++i)
        known += (i ? ", \"" : "\"") + std::string(names[i]) + "\"";
    throwProblem(ProblemCode::profileInvalid,
                 std::string(what) + " " + OstrelText::quotedForMessage(name) + " is none of " + known + ".");
}

// A tab comes out as the tab character itself, even though fromJSON also accepts the word "tab".
std::string delimiterText(char delimiter)
{
    return std::string(1, delimiter);
}

// The four readers below share one rule. A missing or null key gives the fallback, while a value
// of the wrong JSON type throws profileInvalid naming the key instead of falling back.
std::string stringAt(const json &object, const char *key, std::string fallback = {})
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return fallback;
    if (!found->is_string())
        throwProblem(ProblemCode::profileInvalid, std::string("\"") + key + "\" must be a text.");
    return found->get<std::string>();
}

bool boolAt(const json &object, const char *key, bool fallback)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return fallback;
    if (!found->is_boolean())
        throwProblem(ProblemCode::profileInvalid, std::string("\"") + key + "\" must be true or false.");
    return found->get<bool>();
}

// Only JSON unsigned integers pass, so -1 and 2.5 both throw; the parser stores 0 and positive
// whole numbers as unsigned.
size_t countAt(const json &object, const char *key, size_t fallback)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return fallback;
    if (!found->is_number_unsigned())
        throwProblem(ProblemCode::profileInvalid,
                     std::string("\"") + key + "\" must be a whole number of 0 or more.");
    return found->get<size_t>();
}

// Each item must be a text, so a list holding one number is refused whole.
std::vector<std::string> textsAt(const json &object, const char *key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return {};
    if (!found->is_array() || !std::ranges::all_of(*found, [](const json &item) { return item.is_string(); }))
        throwProblem(ProblemCode::profileInvalid, std::string("\"") + key + "\" must be a list of texts.");
    return found->get<std::vector<std::string>>();
}

// A file name of the text's letters and digits, so that any profile name can be saved.
std::string fileStem(const std::string &name)
{
    // Every byte outside ASCII letters, digits, '-', '_', space and '.' becomes '_'. Bytes from
    // 0x80 up are kept, so UTF-8 names survive: "Bank/Card: main" becomes "Bank_Card_ main".
    std::string stem;
    for (const char c : name) {
        const auto u = static_cast<unsigned char>(c);
        const bool kept = u >= 0x80 || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '_' || c == ' ' || c == '.';
        stem.push_back(kept ? c : '_');
    }
    // Leading dots and spaces are dropped, so a stem never starts a hidden file name; "..x" gives
    // "x".
    while (!stem.empty() && (stem.front() == '.' || stem.front() == ' '))
        stem.erase(stem.begin());
    // The cut counts bytes, not characters.
    if (stem.size() > 120)
        stem.resize(120);
    // A name with nothing left, such as "..", gives "profile".
    return stem.empty() ? std::string("profile") : stem;
}

void makePrivateFolder(const std::filesystem::path &folder)
{
    // Creates any missing parents too, then sets the folder itself to owner-only 0700, replacing
    // whatever mode it had.
    std::filesystem::create_directories(folder);
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
}

// Written 0600: a new file is created so before the safe replace, which keeps its mode.
void writePrivate(const std::filesystem::path &file, std::string_view bytes)
{
    // O_EXCL creates the file only when it is absent, so an existing file is not truncated here.
    // The chmod then sets 0600 in both cases before the bytes are written.
    const int created = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (created >= 0)
        ::close(created);
    ::chmod(file.c_str(), 0600);
    OstrelPlatform::replaceFile(file, bytes);
}

std::string readSmallFile(const std::filesystem::path &file)
{
    std::error_code error;
    // The size is checked before reading, so a large file is never read into memory. Each message
    // is worded to follow the "was skipped:" that loadFile puts in front of it.
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error)
        throwProblem(ProblemCode::profileInvalid, "it cannot be read.");
    if (size > largestProfileFile)
        throwProblem(ProblemCode::profileInvalid, "it is larger than 1 MiB.");
    // Binary mode hands the bytes to the JSON parser unchanged.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throwProblem(ProblemCode::profileInvalid, "it cannot be read.");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The records of a decoded text as a mapping splits it, shared by the profiles that split alike.
struct Split {
    // At most recordsRecognised records; empty when the text could not be split.
    std::vector<std::vector<std::string>> records;
    std::vector<std::string> foldedFirst;  // the first record's cells folded, trailing empty ones left out
};

// Mappings that agree on encoding, delimiter, lines above the header and quoting split a text
// alike, so match splits once per key. The '\x1f' separators keep the parts apart: UTF-8 (empty),
// ';', 2 lines and quotes give "\x1f;\x1f2\x1fq".
std::string splitKey(const CSVMapping &mapping)
{
    return mapping.encoding + '\x1f' + mapping.delimiter + '\x1f' +
           std::to_string(mapping.linesBeforeHeader) + '\x1f' +
           (mapping.quoting == CSVQuoting::standard ? "q" : "n");
}

std::vector<std::string> foldedCells(const std::vector<std::string> &record)
{
    std::vector<std::string> keys;
    keys.reserve(record.size());
    for (const std::string &cell : record)
        keys.push_back(CSVStatement::foldedKey(cell));
    // Dropping trailing empty cells makes "Date;Amount;" equal "Date;Amount" once folded.
    while (!keys.empty() && keys.back().empty())
        keys.pop_back();
    return keys;
}

CSVCellKind kindOf(std::string_view cell, const CSVMapping &mapping, const std::chrono::year_month_day &today)
{
    // The date reading is tried first, so a cell that both readings accept counts as a date.
    if (CSVStatement::mappedDate(cell, mapping, today))
        return CSVCellKind::date;
    if (CSVStatement::mappedAmount(cell, mapping.decimal))
        return CSVCellKind::amount;
    return CSVCellKind::text;
}

// Whether the records fit the kinds: a date column holds dates; an amount column amounts or
// nothing (debit and credit columns are half empty); text may be anything.
bool fitsKinds(const std::vector<std::vector<std::string>> &records, const CSVProfile &profile,
               const std::chrono::year_month_day &today)
{
    // No records means nothing to recognise, so a kinds profile never fits an empty file.
    if (records.empty())
        return false;
    // Only the first five records are checked, and match never splits more than that.
    for (size_t r = 0; r < std::min(records.size(), recordsRecognised); ++r) {
        const std::vector<std::string> &record = records[r];
        // Every checked record must have exactly as many cells as the profile has kinds, trailing
        // empty cells included.
        if (record.size() != profile.columnKinds.size())
            return false;
        for (size_t c = 0; c < record.size(); ++c) {
            // Cells are trimmed first, as madeFor trimmed them when it judged their kinds.
            const std::string_view cell = OstrelText::trimmed(record[c]);
            const CSVCellKind wanted = profile.columnKinds[c];
            if (wanted == CSVCellKind::date && !CSVStatement::mappedDate(cell, profile.mapping, today))
                return false;
            // An empty cell passes in an amount column.
            if (wanted == CSVCellKind::amount && !cell.empty() &&
                !CSVStatement::mappedAmount(cell, profile.mapping.decimal))
                return false;
        }
    }
    return true;
}

// Higher is more specific: a header before column kinds, more cells, then a file-name pattern.
std::tuple<int, size_t, int, size_t> specificity(const CSVProfile &profile)
{
    // Counts the pattern's characters other than * ? [ ], so "bank*.csv" (8) beats "*.csv" (4).
    const size_t literal = static_cast<size_t>(std::ranges::count_if(
        profile.fileNamePattern, [](char c) { return c != '*' && c != '?' && c != '[' && c != ']'; }));
    // Tuples compare from the left, so any header profile beats any kinds profile whatever their
    // cell counts; the file-name flag and literal count only break ties.
    return {profile.header.empty() ? 0 : 1,
            profile.header.empty() ? profile.columnKinds.size() : profile.header.size(),
            profile.fileNamePattern.empty() ? 0 : 1, literal};
}

std::string accountStem(const std::string &account)
{
    // Export settings files are named by the same rule as profiles.
    return fileStem(account);
}

}  // namespace

namespace CSVProfiles {

std::filesystem::path folder()
{
    const char *config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    if (config && *config && std::filesystem::path(config).is_absolute())
        base = config;
    else if (const char *home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".config";
    else
        base = std::filesystem::temp_directory_path() / ".config";
    return base / "ostrel" / "profiles";
}

std::string toJSON(const CSVProfile &profile)
{
    const CSVMapping &mapping = profile.mapping;
    // "recognise" holds only the parts that are set, and fromJSON requires a header or columns
    // among them.
    json recognise = json::object();
    if (!profile.header.empty())
        recognise["header"] = profile.header;
    if (!profile.columnKinds.empty()) {
        json kinds = json::array();
        for (CSVCellKind kind : profile.columnKinds)
            kinds.push_back(nameOf(kind, kindNames));
        recognise["columns"] = kinds;
    }
    if (!profile.fileNamePattern.empty())
        recognise["fileName"] = profile.fileNamePattern;

    json columns = json::array();
    for (CSVRole role : mapping.roles)
        columns.push_back(roleName(role));
    // Every mapping field is always written, defaults included, so a saved file shows the whole
    // reading.
    json read = {
        {"encoding", mapping.encoding},
        {"delimiter", delimiterText(mapping.delimiter)},
        {"quotes", mapping.quoting == CSVQuoting::standard},
        {"linesBeforeHeader", mapping.linesBeforeHeader},
        {"header", mapping.hasHeader},
        {"columns", columns},
        {"dateOrder", nameOf(mapping.dateOrder, orderNames)},
        {"datePattern", mapping.datePattern},
        {"ignoreTime", mapping.ignoreTime},
        {"decimal", nameOf(mapping.decimal, decimalNames)},
        {"sign", nameOf(mapping.sign, signNames)},
    };
    // Both lists are written together when either is set.
    if (!mapping.outWords.empty() || !mapping.inWords.empty()) {
        read["moneyOutWords"] = mapping.outWords;
        read["moneyInWords"] = mapping.inWords;
    }
    if (!mapping.skip.empty()) {
        json skip = json::array();
        for (const CSVSkipRule &rule : mapping.skip)
            skip.push_back({{"column", rule.column + 1}, {"text", rule.text}});
        read["skip"] = skip;
    }
    const json document = {{"ostrelProfile", formatVersion},
                           {"name", profile.name},
                           {"madeFrom", profile.madeFrom},
                           {"recognise", recognise},
                           {"read", read}};
    // Indented by two, ending in a newline.
    return document.dump(2) + "\n";
}

CSVProfile fromJSON(std::string_view text)
{
    // Parsing without exceptions makes bad JSON a discarded value rather than a throw.
    const json document = json::parse(text, nullptr, false);
    if (document.is_discarded())
        throwProblem(ProblemCode::profileInvalid, "it is not valid JSON.");
    if (!document.is_object())
        throwProblem(ProblemCode::profileInvalid, "it holds no profile object.");
    const auto version = document.find("ostrelProfile");
    if (version == document.end() || !version->is_number_integer())
        throwProblem(ProblemCode::profileInvalid, "it has no \"ostrelProfile\" version.");
    if (version->get<int>() != formatVersion)
        throwProblem(ProblemCode::profileInvalid,
                     "its version " + std::to_string(version->get<int>()) + " is not one Ostrel reads.");

    CSVProfile profile;
    profile.name = stringAt(document, "name");
    // A name of spaces alone counts as none.
    if (OstrelText::trimmed(profile.name).empty())
        throwProblem(ProblemCode::profileInvalid, "it has no \"name\".");
    profile.madeFrom = stringAt(document, "madeFrom");

    const auto recognise = document.find("recognise");
    if (recognise == document.end() || !recognise->is_object())
        throwProblem(ProblemCode::profileInvalid, "it has no \"recognise\" object.");
    // Header cells are folded and trailing empty ones dropped exactly as foldedCells does, so
    // match can compare them with ==.
    for (const std::string &cell : textsAt(*recognise, "header"))
        profile.header.push_back(CSVStatement::foldedKey(cell));
    while (!profile.header.empty() && profile.header.back().empty())
        profile.header.pop_back();
    for (const std::string &kind : textsAt(*recognise, "columns"))
        profile.columnKinds.push_back(valueOf<CSVCellKind>(kind, kindNames, "The column kind"));
    profile.fileNamePattern = stringAt(*recognise, "fileName");
    // A fileName pattern alone is not enough, because match would then accept any file of that
    // name.
    if (profile.header.empty() && profile.columnKinds.empty())
        throwProblem(ProblemCode::profileInvalid,
                     "\"recognise\" needs a \"header\" or the \"columns\" of a file without header.");

    const auto read = document.find("read");
    if (read == document.end() || !read->is_object())
        throwProblem(ProblemCode::profileInvalid, "it has no \"read\" object.");
    CSVMapping &mapping = profile.mapping;
    mapping.encoding = stringAt(*read, "encoding");
    // A missing delimiter means ','; the word "tab" stands for the tab character.
    std::string delimiter = stringAt(*read, "delimiter", ",");
    if (delimiter == "tab")
        delimiter = "\t";
    // A quote or a line end would clash with how records and quoted fields are split.
    if (delimiter.size() != 1 || delimiter == "\"" || delimiter == "\n" || delimiter == "\r")
        throwProblem(ProblemCode::profileInvalid,
                     "\"delimiter\" must be one character, such as \",\", \";\", \"|\" or \"tab\".");
    mapping.delimiter = delimiter[0];
    mapping.quoting = boolAt(*read, "quotes", true) ? CSVQuoting::standard : CSVQuoting::none;
    mapping.linesBeforeHeader = countAt(*read, "linesBeforeHeader", 0);
    mapping.hasHeader = boolAt(*read, "header", true);
    const std::vector<std::string> roles = textsAt(*read, "columns");
    for (size_t i = 0; i < roles.size(); ++i) {
        const std::optional<CSVRole> role = roleFromName(roles[i]);
        if (!role)
            throwProblem(ProblemCode::profileInvalid, "column " + std::to_string(i + 1) +
                                                          " has the unknown role " +
                                                          OstrelText::quotedForMessage(roles[i]) + ".");
        mapping.roles.push_back(*role);
    }
    mapping.outWords = textsAt(*read, "moneyOutWords");
    mapping.inWords = textsAt(*read, "moneyInWords");
    mapping.dateOrder =
        valueOf<CSVDateOrder>(stringAt(*read, "dateOrder", "day first"), orderNames, "The date order");
    mapping.datePattern = stringAt(*read, "datePattern");
    mapping.ignoreTime = boolAt(*read, "ignoreTime", true);
    mapping.decimal =
        valueOf<CSVDecimal>(stringAt(*read, "decimal", "automatic"), decimalNames, "The decimal");
    mapping.sign = valueOf<CSVSign>(stringAt(*read, "sign", "as written"), signNames, "The sign");
    if (const auto skip = read->find("skip"); skip != read->end() && !skip->is_null()) {
        if (!skip->is_array())
            throwProblem(ProblemCode::profileInvalid, "\"skip\" must be a list.");
        for (const json &rule : *skip) {
            if (!rule.is_object())
                throwProblem(ProblemCode::profileInvalid,
                             "each \"skip\" rule must be an object with \"column\" and \"text\".");
            // Columns in the file count from 1; a missing or 0 column is refused, so "column": 1
            // becomes index 0.
            const size_t column = countAt(rule, "column", 0);
            if (column == 0)
                throwProblem(ProblemCode::profileInvalid, "a \"skip\" rule needs a \"column\" from 1.");
            mapping.skip.push_back({column - 1, stringAt(rule, "text")});
        }
    }
    // Whatever cannot apply to any file is said now rather than at each import.
    CSVStatement::checkMapping(mapping);
    return profile;
}

CSVProfile loadFile(const std::filesystem::path &file)
{
    // Only an OstrelError is caught; it is thrown again with the file's name in front.
    try {
        return fromJSON(readSmallFile(file));
    } catch (const OstrelError &error) {
        throwProblem(ProblemCode::profileInvalid, "The profile file " +
                                                      OstrelText::quotedForMessage(file.filename().string()) +
                                                      " was skipped: " + error.what());
    }
}

Loaded load(const std::filesystem::path &folder)
{
    Loaded loaded;
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // A folder that is missing or cannot be listed gives no profiles and no problem, and an error
    // partway through ends the listing.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // Hidden files and export settings are left out.
        if (name.ends_with(".json") && !name.ends_with(exportSuffix) && !name.starts_with("."))
            files.push_back(it->path());
    }
    // One order on every system, so that equal matches always choose alike.
    std::ranges::sort(files);
    // A file that fails adds its message to problems and the rest still load. profiles and files
    // stay aligned by index, because each is pushed only on success.
    for (const std::filesystem::path &file : files) {
        try {
            loaded.profiles.push_back(loadFile(file));
            loaded.files.push_back(file);
        } catch (const OstrelError &problem) {
            loaded.problems.emplace_back(problem.what());
        }
    }
    return loaded;
}

std::filesystem::path fileFor(const std::string &name, const std::filesystem::path &folder)
{
    // For instance, "My bank" is saved as "My bank.json".
    return folder / (fileStem(name) + ".json");
}

std::filesystem::path save(const CSVProfile &profile, const std::filesystem::path &folder)
{
    makePrivateFolder(folder);
    const std::filesystem::path file = fileFor(profile.name, folder);
    writePrivate(file, toJSON(profile));
    return file;
}

CSVProfile madeFor(const CSVMapping &mapping, const std::string &name, std::string_view bytes,
                   const std::string &fileName)
{
    CSVProfile profile;
    profile.name = name;
    profile.madeFrom = fileName;
    profile.mapping = mapping;
    const std::string text = CSVStatement::decodedForMapping(bytes, mapping.encoding);
    // Only the first record after the lines above the header is split.
    const std::vector<std::vector<std::string>> records = CSVStatement::mappedRecords(text, mapping, 1);
    if (records.empty())
        throwProblem(ProblemCode::mappingInvalid, "The file has no records to read.");
    if (mapping.hasHeader) {
        // With a header, the profile is recognised by that record's folded cells and nothing else.
        profile.header = foldedCells(records.front());
    } else {
        const std::chrono::year_month_day today = OstrelValue::today();
        for (const std::string &cell : records.front()) {
            const CSVCellKind kind = kindOf(OstrelText::trimmed(cell), mapping, today);
            profile.columnKinds.push_back(kind);
        }
        // A column the mapping reads as money may be empty in the first record.
        for (size_t c = 0; c < profile.columnKinds.size() && c < mapping.roles.size(); ++c) {
            // Money roles force the amount kind, since such a cell may be empty. A non-date column
            // that merely looked like an amount becomes text, so for example a numeric reference
            // column is not later required to hold amounts.
            const CSVRole role = mapping.roles[c];
            if (role == CSVRole::amount || role == CSVRole::debit || role == CSVRole::credit ||
                role == CSVRole::balance)
                profile.columnKinds[c] = CSVCellKind::amount;
            else if (profile.columnKinds[c] == CSVCellKind::amount && role != CSVRole::date)
                profile.columnKinds[c] = CSVCellKind::text;
        }
    }
    // A header of only empty cells folds to nothing, just as an empty record gives no kinds.
    if (profile.header.empty() && profile.columnKinds.empty())
        throwProblem(ProblemCode::mappingInvalid,
                     "The file's first record is empty, so no profile can recognise it.");
    return profile;
}

const CSVProfile *match(std::span<const CSVProfile> profiles, std::string_view bytes,
                        const std::string &fileName)
{
    // Caches are keyed so that each decoding and each split is done at most once, however many
    // profiles share them.
    std::map<std::string, std::optional<std::string>>
        texts;  // per encoding; nothing where it does not decode
    std::map<std::string, Split> splits;
    const std::chrono::year_month_day today = OstrelValue::today();
    const CSVProfile *best = nullptr;
    // Profiles are tried in the given order, and a later one replaces `best` only when strictly
    // more specific. Among equal fits the first wins, which after load is the first file in sorted
    // order.
    for (const CSVProfile &profile : profiles) {
        const CSVMapping &mapping = profile.mapping;
        // FNM_CASEFOLD makes the pattern match regardless of letter case; only the file name is
        // matched, not a folder.
        if (!profile.fileNamePattern.empty() &&
            ::fnmatch(profile.fileNamePattern.c_str(), fileName.c_str(), FNM_CASEFOLD) != 0)
            continue;
        // Checked before decoding, so the costly work is skipped for profiles that could not win.
        if (best && specificity(profile) <= specificity(*best))
            continue;
        auto text = texts.find(mapping.encoding);
        if (text == texts.end()) {
            std::optional<std::string> decoded;
            try {
                // A decoding failure is cached as nothing, so it is not tried again for later
                // profiles with that encoding.
                decoded = CSVStatement::decodedForMapping(bytes, mapping.encoding);
            } catch (const OstrelError &) {
            }
            text = texts.emplace(mapping.encoding, std::move(decoded)).first;
        }
        if (!text->second)
            continue;
        const std::string key = splitKey(mapping);
        auto split = splits.find(key);
        if (split == splits.end()) {
            Split made;
            try {
                // A splitting error leaves the records empty: a header profile then fails the
                // equality, and a kinds profile fails fitsKinds.
                made.records = CSVStatement::mappedRecords(*text->second, mapping, recordsRecognised);
            } catch (const OstrelError &) {
            }
            if (!made.records.empty())
                made.foldedFirst = foldedCells(made.records.front());
            split = splits.emplace(key, std::move(made)).first;
        }
        // A header profile needs the folded first record to equal its header exactly; the rows
        // below are not looked at.
        const bool fits = !profile.header.empty() ? split->second.foldedFirst == profile.header
                                                  : fitsKinds(split->second.records, profile, today);
        if (fits)
            best = &profile;
    }
    return best;
}

std::vector<Statement> readWith(const CSVProfile &profile, std::string_view bytes)
{
    // The profile's note is put first among each statement's warnings, ahead of those from
    // reading.
    std::vector<Statement> statements = CSVStatement::parseMappedBytes(bytes, profile.mapping);
    for (Statement &statement : statements) {
        statement.warnings.insert(statement.warnings.begin(), "Read with the profile " +
                                                                  OstrelText::quotedForMessage(profile.name) +
                                                                  ".");
        statement.profile = profile.name;
    }
    return statements;
}

std::vector<RememberedExport> rememberedExports(const std::filesystem::path &folder)
{
    std::vector<RememberedExport> all;
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (it->path().filename().string().ends_with(exportSuffix))
            files.push_back(it->path());
    }
    std::ranges::sort(files);
    for (const std::filesystem::path &file : files) {
        try {
            // Missing keys read as empty text. A file that is not a JSON object, or that names no
            // account, is passed over; a wrongly typed field throws and is caught below.
            const json document = json::parse(readSmallFile(file), nullptr, false);
            if (!document.is_object())
                continue;
            RememberedExport settings{.account = stringAt(document, "account"),
                                      .format = stringAt(document, "format"),
                                      .accountType = stringAt(document, "accountType"),
                                      .bankID = stringAt(document, "bankID"),
                                      .intuBID = stringAt(document, "intuBID"),
                                      .institution = stringAt(document, "institution"),
                                      .currency = stringAt(document, "currency")};
            if (!settings.account.empty())
                all.push_back(std::move(settings));
        } catch (const OstrelError &) {
            // Settings that cannot be read are as if never remembered.
        }
    }
    return all;
}

std::optional<RememberedExport> rememberedExport(const std::filesystem::path &folder,
                                                 const std::string &account)
{
    // The first file in sorted order whose account matches exactly wins.
    for (RememberedExport &settings : rememberedExports(folder)) {
        if (settings.account == account)
            return std::move(settings);
    }
    return std::nullopt;
}

void rememberExport(const RememberedExport &settings, const std::filesystem::path &folder)
{
    makePrivateFolder(folder);
    const json document = {{"account", settings.account},         {"format", settings.format},
                           {"accountType", settings.accountType}, {"bankID", settings.bankID},
                           {"intuBID", settings.intuBID},         {"institution", settings.institution},
                           {"currency", settings.currency}};
    // This replaces the settings of any account with the same file stem.
    writePrivate(folder / (accountStem(settings.account) + std::string(exportSuffix)),
                 document.dump(2) + "\n");
}

void forgetExport(const std::filesystem::path &folder, const std::string &account)
{
    std::error_code error;
    // Passing an error_code means a missing file, or any other failure to remove it, raises
    // nothing.
    std::filesystem::remove(folder / (accountStem(account) + std::string(exportSuffix)), error);
}

}  // namespace CSVProfiles
