/*
 * Tests how CSV profiles are saved, loaded, matched against a file and used by statement intake,
 * how export settings are remembered per account, and where the profiles folder lies. Two helper
 * mappings serve as fixtures: one with a header, semicolon-separated with comma decimals, and one
 * header-less, pipe-separated and month-first. modeOf reads permission bits so the tests can
 * require private files and folders. File-writing tests work in a scratch folder. The XDG test
 * changes the process environment and restores it at the end.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "import/csv/csv_profiles.h"
#include "import/statement_intake.h"
#include "model/ostrel_error.h"
#include "support/scratch_folder.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

using enum CSVRole;

// Four columns in the order germanMapping's roles give; amounts group with dots and use a comma
// for decimals.
const std::string germanFile = "Buchung;Verwendungszweck;Betrag;Saldo\n"
                               "05.03.2024;Miete;-500,00;1.000,00\n"
                               "06.03.2024;Gehalt;2.000,00;3.000,00\n";

CSVMapping germanMapping()
{
    CSVMapping mapping;
    mapping.delimiter = ';';
    // Roles are positional: column 0 is the date, column 3 the balance.
    mapping.roles = {date, description, amount, balance};
    mapping.decimal = CSVDecimal::comma;
    return mapping;
}

CSVMapping barePipeMapping()
{
    CSVMapping mapping;
    mapping.delimiter = '|';
    // With no header, profile matching has only the cells' kinds to go on (see columnKinds below).
    mapping.hasHeader = false;
    mapping.roles = {date, description, amount};
    mapping.dateOrder = CSVDateOrder::monthFirst;
    return mapping;
}

mode_t modeOf(const std::filesystem::path &path)
{
    // Zeroed first, so a failed stat, which is reported, yields mode 0 rather than garbage.
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0);
    // Masks to the permission bits, so file-type bits do not disturb comparisons with 0600 or
    // 0700.
    return info.st_mode & 0777;
}

TEST(CSVProfiles, SavesPrivatelyAndReadsBackTheSameProfile)
{
    const TestSupport::ScratchFolder scratch;
    // The header is taken from the sample bytes; the check further down shows it stored in lower
    // case.
    CSVProfile profile = CSVProfiles::madeFor(germanMapping(), "Sparkasse Giro", germanFile, "umsatz.csv");
    profile.fileNamePattern = "umsatz*.csv";
    profile.mapping.skip = {{1, "Vorgemerkt"}};
    profile.mapping.outWords = {"S"};
    profile.mapping.inWords = {"H"};
    profile.mapping.datePattern = "dd.MM.yyyy";
    profile.mapping.encoding = "windows-1252";
    const std::filesystem::path folder = scratch / "config/ostrel/profiles";
    // The file is named after the profile; the folder gets mode 0700 and the file 0600.
    const std::filesystem::path file = CSVProfiles::save(profile, folder);
    EXPECT_EQ(file.filename(), "Sparkasse Giro.json");
    EXPECT_EQ(modeOf(folder), 0700u);
    EXPECT_EQ(modeOf(file), 0600u);
    EXPECT_THAT(profile.header, ElementsAre("buchung", "verwendungszweck", "betrag", "saldo"));

    const CSVProfiles::Loaded loaded = CSVProfiles::load(folder);
    EXPECT_TRUE(loaded.problems.empty());
    ASSERT_EQ(loaded.profiles.size(), 1u);
    // The fields set above must survive the round trip, including skip rules, in and out words,
    // date pattern and encoding.
    EXPECT_EQ(loaded.profiles[0], profile);
    // Saving again replaces the file and keeps it private.
    CSVProfiles::save(profile, folder);
    EXPECT_EQ(modeOf(file), 0600u);
    // Still one profile, so saving replaced the file rather than adding a second one.
    EXPECT_EQ(CSVProfiles::load(folder).profiles.size(), 1u);
}

TEST(CSVProfiles, MatchesByHeaderColumnKindsAndFileName)
{
    const CSVProfile german = CSVProfiles::madeFor(germanMapping(), "German", germanFile, "a.csv");
    const std::string bare = "03/25/2024|Tea|-2.00\n03/26/2024|Cake|\n";
    const CSVProfile pipe = CSVProfiles::madeFor(barePipeMapping(), "Pipe", bare, "b.csv");
    // Kinds come from the sample records; the second record's empty amount cell does not change
    // the third column's kind.
    EXPECT_THAT(pipe.columnKinds, ElementsAre(CSVCellKind::date, CSVCellKind::text, CSVCellKind::amount));
    CSVProfile named = german;
    named.name = "German, by name";
    // The pattern is in a different letter case from "Konto_2024.csv", yet it still chooses this
    // profile.
    named.fileNamePattern = "konto_*.CSV";
    // named shares german's header and comes after it, so it can win only because its file-name
    // pattern is more specific, not by being first.
    const std::vector<CSVProfile> profiles{pipe, german, named};

    const struct {
        const char *name;
        std::string bytes;
        std::string fileName;
        const char *chosen;  // nullptr: no profile
    } cases[] = {
        {"header", germanFile, "export.csv", "German"},
        {"header in other letters and spacing",
         "BUCHUNG ;Verwendungszweck ;BETRAG;Saldo\n05.03.2024;x;1,00;1,00\n", "export.csv", "German"},
        {"file-name pattern is more specific", germanFile, "Konto_2024.csv", "German, by name"},
        {"header-less kinds", "04/01/2024|Bus|-1.50\n04/02/2024|Train|3.00\n", "x.csv", "Pipe"},
        {"header-less with another width", "04/01/2024|Bus|-1.50|x\n", "x.csv", nullptr},
        {"header-less with text in the date column", "Date|Bus|-1.50\n", "x.csv", nullptr},
        {"other header", "Date,Text,Amount\n2024-01-01,x,1.00\n", "x.csv", nullptr},
    };
    // Each case runs against the same three profiles.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const CSVProfile *chosen = CSVProfiles::match(profiles, c.bytes, c.fileName);
        if (!c.chosen) {
            EXPECT_EQ(chosen, nullptr);
            continue;
        }
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->name, c.chosen);
    }
}

TEST(CSVProfiles, SkipsDamagedFilesAndNamesThem)
{
    const TestSupport::ScratchFolder scratch;
    // Saved straight into the scratch folder, beside the damaged files.
    CSVProfiles::save(CSVProfiles::madeFor(germanMapping(), "Good", germanFile, "a.csv"), scratch.path());
    // Cut off mid-object, so it is not valid JSON.
    scratch.write("broken.json", "{\"ostrelProfile\": 1, \"name\": ");
    scratch.write("no-date.json", R"({"ostrelProfile": 1, "name": "x", "recognise": {"header": ["a"]},
                                      "read": {"columns": ["description", "amount"]}})");
    scratch.write("bad-role.json", R"({"ostrelProfile": 1, "name": "x", "recognise": {"header": ["a"]},
                                       "read": {"columns": ["date", "amout"]}})");
    scratch.write("future.json", R"({"ostrelProfile": 7})");
    // A name from the file stays one line in the message, its quotation unbroken.
    scratch.write("odd-role.json", R"({"ostrelProfile": 1, "name": "x", "recognise": {"header": ["a"]},
                                       "read": {"columns": ["date", "a\nb \"c\""]}})");
    // Not a .json file, so it is ignored without a problem being reported.
    scratch.write("notes.txt", "not a profile");
    const CSVProfiles::Loaded loaded = CSVProfiles::load(scratch.path());
    ASSERT_EQ(loaded.profiles.size(), 1u);
    EXPECT_EQ(loaded.profiles[0].name, "Good");
    // Problems are listed in file-name order, each naming its file. The mapping's own message is
    // quoted, and the odd role shows its newline turned into a space and its double quotes into
    // single ones.
    EXPECT_THAT(
        loaded.problems,
        ElementsAre(
            "The profile file \"bad-role.json\" was skipped: column 2 has the unknown role \"amout\".",
            "The profile file \"broken.json\" was skipped: it is not valid JSON.",
            "The profile file \"future.json\" was skipped: its version 7 is not one Ostrel reads.",
            "The profile file \"no-date.json\" was skipped: The mapping needs a Date column.",
            "The profile file \"odd-role.json\" was skipped: column 2 has the unknown role \"a b 'c'\"."));
}

TEST(CSVProfiles, IntakeReadsARecognisedFileWithItsProfileInTheDefaultReadingOnly)
{
    const TestSupport::ScratchFolder scratch;
    // A header no automatic reading knows.
    const std::string bytes = "Wann;Was;Wieviel\n05.03.2024;Miete;-500,00\n06.03.2024;Gehalt;2.000,00\n";
    const std::filesystem::path file = scratch.write("bank.csv", bytes);
    CSVMapping mapping = germanMapping();
    mapping.roles = {date, description, amount};
    auto profiles = std::make_shared<std::vector<CSVProfile>>();
    profiles->push_back(CSVProfiles::madeFor(mapping, "Meine Bank", bytes, "bank.csv"));

    ReadOptions options;
    const ImportResult without = loadStatements({file}, options);
    // Without profiles the file is refused.
    ASSERT_EQ(without.errors.size(), 1u);

    options.profiles = profiles;
    const ImportResult with = loadStatements({file}, options);
    ASSERT_TRUE(with.errors.empty());
    ASSERT_EQ(with.statements.size(), 1u);
    const Statement &statement = with.statements[0];
    EXPECT_EQ(statement.warnings.front(), "Read with the profile \"Meine Bank\".");
    EXPECT_EQ(statement.profile, "Meine Bank");
    ASSERT_EQ(statement.rows.size(), 2u);
    EXPECT_EQ(statement.rows[1].date, "2024-03-06");
    // "2.000,00" with comma decimals reads as 200000 cents.
    EXPECT_EQ(statement.rows[1].cents, 200000);

    // Strict leniency does not consult matched profiles, so the file is refused again.
    options.leniency = Leniency::strict;
    EXPECT_EQ(loadStatements({file}, options).errors.size(), 1u);

    // A profile named for the import reads every CSV file, recognised or not.
    ReadOptions forced;
    CSVProfile other = profiles->front();
    // The changed header would not match this file, yet a forced profile reads it anyway.
    other.header = {"something", "else"};
    forced.profile = std::make_shared<CSVProfile>(other);
    EXPECT_EQ(loadStatements({file}, forced).statements.size(), 1u);
}

TEST(CSVProfiles, RemembersExportSettingsPerAccountPrivately)
{
    const TestSupport::ScratchFolder scratch;
    const std::filesystem::path folder = scratch / "profiles";
    // Nothing is remembered yet, so the result is empty.
    EXPECT_FALSE(CSVProfiles::rememberedExport(folder, "DE01"));
    const RememberedExport settings{.account = "DE01/2",
                                    .format = "QBO",
                                    .accountType = "SAVINGS",
                                    .bankID = "12345678",
                                    .intuBID = "3000",
                                    .institution = "Bank",
                                    .currency = "EUR"};
    CSVProfiles::rememberExport(settings, folder);
    EXPECT_EQ(CSVProfiles::rememberedExport(folder, "DE01/2"), settings);
    // The slash in the account becomes an underscore in the file name, and the file is private.
    EXPECT_EQ(modeOf(folder / "DE01_2.export.json"), 0600u);
    // Remembered settings are no profile.
    const CSVProfiles::Loaded loaded = CSVProfiles::load(folder);
    EXPECT_TRUE(loaded.profiles.empty());
    EXPECT_TRUE(loaded.problems.empty());
    CSVProfiles::forgetExport(folder, "DE01/2");
    // After forgetting, the account's settings are gone and none remain listed.
    EXPECT_TRUE(CSVProfiles::rememberedExports(folder).empty());
}

TEST(CSVProfiles, FolderFollowsXDGConfigHome)
{
    const char *saved = std::getenv("XDG_CONFIG_HOME");
    // Copied now, because a later setenv may overwrite the string getenv returned.
    const std::string before = saved ? saved : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(CSVProfiles::folder(), "/tmp/xdg-test/ostrel/profiles");
    ::setenv("XDG_CONFIG_HOME", "relative", 1);
    // A relative XDG_CONFIG_HOME is not used; the folder falls back to one under .config.
    EXPECT_THAT(CSVProfiles::folder().string(), HasSubstr(".config/ostrel/profiles"));
    if (saved)
        ::setenv("XDG_CONFIG_HOME", before.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
