/*
 * Runs the convert program on a semicolon-separated bank file whose header the built-in readings
 * do not recognise, and checks how saved CSV profiles and remembered export settings change the
 * result. Each test points XDG_CONFIG_HOME at its own scratch folder, so CSVProfiles::folder() and
 * the program both see the same configuration, which starts empty. SetUp writes bank.csv and
 * builds a matching profile but saves nothing. The second argument to runConvert is shell
 * redirection text: "2>/dev/null" keeps standard output only, and "2>&1 >/dev/null" keeps standard
 * error only.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cli/convert_program.h"
#include "import/csv/csv_profiles.h"
#include "support/scratch_folder.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// A bank file no automatic reading takes: its header names nothing the tables know.
const std::string bankFile = "Wann;Was;Wieviel;Konto\n"
                             "05.03.2024;Miete;-500,00;DE01\n"
                             "06.03.2024;Gehalt;2.000,00;DE01\n";

// Wraps a path in single quotes so it stays one argument on the shell command line.
std::string quoted(const std::filesystem::path &path)
{
    return "'" + path.string() + "'";
}

using TestSupport::readFile;

// Each test has a configuration folder of its own, which the program finds by XDG_CONFIG_HOME.
class ProfileOptions : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("XDG_CONFIG_HOME", m_scratch.path().c_str(), 1);
        m_file = m_scratch.write("bank.csv", bankFile);
        CSVMapping mapping;
        mapping.delimiter = ';';
        mapping.roles = {CSVRole::date, CSVRole::description, CSVRole::amount, CSVRole::account};
        mapping.decimal = CSVDecimal::comma;
        // The mapping names the four columns in file order and reads amounts such as -500,00 and
        // 2.000,00 with a comma as the decimal mark.
        m_profile = CSVProfiles::madeFor(mapping, "Meine Bank", bankFile, "bank.csv");
    }
    // Unset so that later tests in the same process do not use this test's folder after it is
    // removed.
    void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }

    TestSupport::ScratchFolder m_scratch{"profile-options"};
    std::filesystem::path m_file;
    CSVProfile m_profile;
};

TEST_F(ProfileOptions, SavedProfilesReadWhatTheAutomaticReadingsRefuse)
{
    // Without a saved profile the file is refused with status 1, which shows it is the profile
    // that makes the next run succeed.
    EXPECT_EQ(runConvert(quoted(m_file), "2>/dev/null").status, 1);
    CSVProfiles::save(m_profile, CSVProfiles::folder());
    const ProgramRun run = runConvert(quoted(m_file), "2>/dev/null");
    ASSERT_EQ(run.status, 0) << run.output;
    const nlohmann::json result = nlohmann::json::parse(run.output);
    const nlohmann::json &statement = result["statements"][0];
    EXPECT_EQ(statement["warnings"][0], "Read with the profile \"Meine Bank\".");
    EXPECT_EQ(statement["rows"].size(), 2u);
    // Turned off by --no-profiles and by --strict.
    EXPECT_EQ(runConvert("--no-profiles " + quoted(m_file), "2>/dev/null").status, 1);
    EXPECT_EQ(runConvert("--strict " + quoted(m_file), "2>/dev/null").status, 1);
}

TEST_F(ProfileOptions, NamedProfileReadsAndDamagedSavedOnesAreNamed)
{
    const std::filesystem::path folder = CSVProfiles::folder();
    std::filesystem::create_directories(folder);
    // A profile file holding only "{" is not valid JSON; the run must name it on standard error.
    std::ofstream(folder / "broken.json") << "{";
    const ProgramRun damaged = runConvert(quoted(m_file), "2>&1 >/dev/null");
    EXPECT_THAT(damaged.output,
                HasSubstr("The profile file \"broken.json\" was skipped: it is not valid JSON."));

    // Written outside the configuration folder, so it is only used when named with --profile.
    const std::filesystem::path own = m_scratch.write("own.json", CSVProfiles::toJSON(m_profile));
    const ProgramRun named = runConvert("--profile " + quoted(own) + " " + quoted(m_file), "2>/dev/null");
    EXPECT_EQ(named.status, 0) << named.output;
    const ProgramRun missing =
        runConvert("--profile " + quoted(m_scratch / "none.json") + " " + quoted(m_file), "2>&1");
    EXPECT_EQ(missing.status, 1);
    EXPECT_THAT(missing.output, HasSubstr("The profile file \"none.json\" was skipped: it cannot be read."));
}

TEST_F(ProfileOptions, ExportRemembersSettingsOnlyWhenAsked)
{
    CSVProfiles::save(m_profile, CSVProfiles::folder());
    const std::filesystem::path out = m_scratch / "out.qbo";
    // The leading space lets settings + common form one command line.
    const std::string common = " --closing 1500.00 --to qbo-sgml -o " + quoted(out) + " " + quoted(m_file);
    const std::string settings = "--bank-id 12345678 --intu-bid 3000 --institution Sparkasse --currency EUR";
    // Without the settings the export is refused; with them it is written, and nothing is kept.
    EXPECT_EQ(runConvert(common, "2>/dev/null").status, 1);
    ASSERT_EQ(runConvert(settings + common, "2>/dev/null").status, 0);
    EXPECT_TRUE(CSVProfiles::rememberedExports(CSVProfiles::folder()).empty());
    ASSERT_EQ(runConvert(settings + " --remember" + common, "2>/dev/null").status, 0);
    // This run has none of the settings, so it succeeds only because --remember stored them.
    ASSERT_EQ(runConvert(common, "2>/dev/null").status, 0);
    EXPECT_THAT(readFile(out), HasSubstr("<BANKID>12345678"));
    EXPECT_THAT(readFile(out), HasSubstr("<INTU.BID>3000"));
    EXPECT_THAT(readFile(out), HasSubstr("<CURDEF>EUR"));
    // An option given still wins over what was remembered.
    ASSERT_EQ(runConvert("--bank-id 87654321" + common, "2>/dev/null").status, 0);
    // The remembered ID must be gone from the whole file, not only from the BANKID element.
    EXPECT_THAT(readFile(out), Not(HasSubstr("12345678")));
}

}  // namespace
