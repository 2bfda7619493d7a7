/*
 * Chooses the CSV profiles a run reads with, and merges remembered export settings into the
 * command line's options. profilesFor gives no profiles under --strict, only the --profile file
 * when one is named, none with --no-profiles, and otherwise the saved ones from the profile
 * folder. applyRememberedExport fills the options left unset from the account's remembered
 * settings and, with --remember, saves the result; it has to run before the options reach the
 * export for the filled values to count.
 */
#include "cli/profile_options.h"

#include <system_error>

#include "model/ostrel_error.h"

std::variant<RunProfiles, std::string> profilesFor(const ConvertRequest &request, std::ostream &errors)
{
    RunProfiles profiles;
    // --strict is checked first, so it also overrides a --profile file.
    if (request.leniency == Leniency::strict)
        return profiles;
    // A --profile file takes precedence over --no-profiles and over the saved folder.
    if (!request.profile.empty()) {
        try {
            profiles.forced = std::make_shared<const CSVProfile>(CSVProfiles::loadFile(request.profile));
        } catch (const OstrelError &error) {
            // A load failure becomes the string alternative, which the callers print before
            // exiting with status 1.
            return std::string(error.what());
        }
        return profiles;
    }
    if (request.noProfiles)
        return profiles;
    // Problems in the folder are reported but do not stop the run.
    CSVProfiles::Loaded loaded = CSVProfiles::load(CSVProfiles::folder());
    for (const std::string &problem : loaded.problems)
        errors << problem << '\n';
    // `saved` stays null when the folder yields no profiles.
    if (!loaded.profiles.empty())
        profiles.saved = std::make_shared<const std::vector<CSVProfile>>(std::move(loaded.profiles));
    return profiles;
}

void applyRememberedExport(ExportOptions &options, const std::string &account, std::ostream &errors)
{
    if (account.empty()) {
        if (options.remember)
            errors << "ostrel-convert: the statement names no account, so --remember needs --account-id.\n";
        return;
    }
    const std::filesystem::path folder = CSVProfiles::folder();
    if (const std::optional<RememberedExport> remembered = CSVProfiles::rememberedExport(folder, account)) {
        // Only options the command line left unset are filled, and only from non-empty remembered
        // values, so a value given on the command line always wins.
        const auto fill = [](std::optional<std::string> &option, const std::string &value) {
            if (!option && !value.empty())
                option = value;
        };
        fill(options.bankID, remembered->bankID);
        fill(options.intuBid, remembered->intuBID);
        fill(options.institution, remembered->institution);
        fill(options.currency, remembered->currency);
        if (!options.accountType)
            options.accountType = bankAccountTypeFromRawValue(remembered->accountType);
    }
    if (!options.remember)
        return;
    // What is saved is the options after filling, so remembered values are saved again alongside
    // any the command line overrode; absent ones are saved as empty strings.
    const RememberedExport settings{
        .account = account,
        .format = std::string(rawValue(options.format)),
        .accountType = options.accountType ? std::string(rawValue(*options.accountType)) : std::string(),
        .bankID = options.bankID.value_or(""),
        .intuBID = options.intuBid.value_or(""),
        .institution = options.institution.value_or(""),
        .currency = options.currency.value_or("")};
    try {
        CSVProfiles::rememberExport(settings, folder);
    } catch (const std::exception &error) {
        // A failed save is only reported; the export goes on.
        errors << "ostrel-convert: the export settings could not be remembered: " << error.what() << '\n';
    }
}
