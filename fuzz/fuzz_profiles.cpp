// Profile files as a user may write or share them by hand: the input up to its first NUL byte
// is the file's JSON text, the rest a CSV file for the profile to recognise and read. A
// refusal is one of the product's sentences; a profile read is written back to the same
// profile; reading a file with it gives statements or a known refusal.
#include <algorithm>
#include <span>
#include <string>

#include "fuzz_support.h"
#include "import/csv/csv_profiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view input = FuzzSupport::asText(data, size);
    const size_t nul = input.find('\0');
    const std::string_view json = input.substr(0, nul);
    const std::string_view csv = nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

    CSVProfile profile;
    try {
        profile = CSVProfiles::fromJSON(json);
    } catch (const OstrelError &error) {
        // As the import tells it when it passes over the file.
        FuzzSupport::checkMessage(std::string("The profile file \"bank.json\" was skipped: ") + error.what());
        return 0;
    } catch (const std::exception &error) {
        FuzzSupport::fail("a profile file threw something other than OstrelError", error.what());
    }

    if (profile.name.empty())
        FuzzSupport::fail("a profile without a name was read", json.substr(0, 200));
    const std::string written = CSVProfiles::toJSON(profile);
    try {
        if (!(CSVProfiles::fromJSON(written) == profile))
            FuzzSupport::fail("a profile written back reads as another profile", written.substr(0, 400));
    } catch (const OstrelError &error) {
        FuzzSupport::fail("a profile written back cannot be read", error.what());
    }

    if (csv.empty())
        return 0;
    const CSVProfile *matched = CSVProfiles::match(std::span(&profile, 1), csv, "statement.csv");
    if (matched && matched != &profile)
        FuzzSupport::fail("the match is not the one profile offered", "");
    FuzzSupport::expectReadOrKnownFailure([&] {
        for (const Statement &statement : CSVProfiles::readWith(profile, csv)) {
            FuzzSupport::checkStatement(statement);
            if (std::ranges::find(statement.warnings, "Read with the profile \"" + profile.name + "\".") ==
                statement.warnings.end())
                FuzzSupport::fail("a statement read with a profile does not name it", profile.name);
        }
    });
    return 0;
}
