#pragma once

// Saved column mappings: a named mapping and what recognises its bank's files, one JSON file
// per profile in the user's configuration folder. Written only when the user saves one.

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "import/csv/csv_mapping.h"
#include "model/statement.h"

// What a cell of a file without header holds, for recognising such files.
enum class CSVCellKind { date, amount, text };

struct CSVProfile {
    std::string name;
    std::string madeFrom;  // the name of the file the profile was made from; may be empty
    // The header's cells as `CSVStatement::foldedKey` folds them, left to right; empty for a
    // file without header, which `columnKinds` then recognises.
    std::vector<std::string> header;
    std::vector<CSVCellKind> columnKinds;
    std::string fileNamePattern;  // a glob such as "Umsaetze_*.csv", any letter case; may be empty
    CSVMapping mapping;

    friend bool operator==(const CSVProfile &, const CSVProfile &) = default;
};

// Remembered export settings of one account: empty texts are settings not remembered.
struct RememberedExport {
    std::string account;
    std::string format;       // as the export formats name themselves
    std::string accountType;  // CHECKING, SAVINGS, CREDITLINE, CREDITCARD
    std::string bankID;
    std::string intuBID;
    std::string institution;
    std::string currency;

    friend bool operator==(const RememberedExport &, const RememberedExport &) = default;
};

namespace CSVProfiles {

// "$XDG_CONFIG_HOME/ostrel/profiles", else "~/.config/ostrel/profiles".
std::filesystem::path folder();

// A profile as its JSON file holds it, and back. `fromJSON` throws OstrelError saying what is
// wrong with the text.
std::string toJSON(const CSVProfile &profile);
CSVProfile fromJSON(std::string_view text);

// The saved profiles of a folder, and one sentence per file that could not be read, naming
// the file and why. A missing folder holds none.
struct Loaded {
    std::vector<CSVProfile> profiles;
    std::vector<std::filesystem::path> files;  // where each profile was read from
    std::vector<std::string> problems;
};
Loaded load(const std::filesystem::path &folder);

// Reads one profile file; throws OstrelError naming the file and the fault.
CSVProfile loadFile(const std::filesystem::path &file);

// Writes the profile into the folder (made 0700) as a 0600 file, replacing the file of a
// profile of the same name; returns the file. Throws OstrelError or std::system_error.
std::filesystem::path save(const CSVProfile &profile, const std::filesystem::path &folder);

// The file a profile of this name is saved to in `folder`.
std::filesystem::path fileFor(const std::string &name, const std::filesystem::path &folder);

// A profile of `mapping` named `name` for the file `fileName` whose bytes are `bytes`: the
// signature is taken from the file as the mapping reads it.
CSVProfile madeFor(const CSVMapping &mapping, const std::string &name, std::string_view bytes,
                   const std::string &fileName);

// The profile that recognises the file, the most specific where several do; nothing when
// none does.
const CSVProfile *match(std::span<const CSVProfile> profiles, std::string_view bytes,
                        const std::string &fileName);

// The statements of the file read with the profile, each with the warning that names it.
std::vector<Statement> readWith(const CSVProfile &profile, std::string_view bytes);

// The remembered export settings, one file per account in the same folder as the profiles;
// the format and account type as their raw values name them ("QBO · OFX 1.02", "CHECKING").
std::vector<RememberedExport> rememberedExports(const std::filesystem::path &folder);
std::optional<RememberedExport> rememberedExport(const std::filesystem::path &folder,
                                                 const std::string &account);
void rememberExport(const RememberedExport &settings, const std::filesystem::path &folder);
void forgetExport(const std::filesystem::path &folder, const std::string &account);

}  // namespace CSVProfiles
