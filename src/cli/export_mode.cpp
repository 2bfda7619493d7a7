#include "cli/export_mode.h"

#include <cerrno>
#include <iostream>
#include <system_error>

#include "app/export_job.h"
#include "app/workbench.h"
#include "cli/convert_arguments.h"
#include "cli/profile_options.h"

namespace {

class StandardOutputWriter : public FileWriter {
public:
    void write(const std::filesystem::path &, const std::string &bytes) override
    {
        std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::cout.flush();
        if (!std::cout)
            throw std::system_error(EIO, std::generic_category(), "standard output");
    }
};

}  // namespace

int runExportCommand(const ConvertRequest &request)
{
    ExportOptions options = *request.exporting;
    const std::variant<RunProfiles, std::string> profiles = profilesFor(request, std::cerr);
    if (const auto *problem = std::get_if<std::string>(&profiles)) {
        std::cerr << "ostrel-convert: " << *problem << '\n';
        return 1;
    }
    // The command line has nothing else to do meanwhile: imports and exports run in place.
    SynchronousRunner runner;
    Workbench bench(runner);
    bench.setDateOrder(request.dateOrder);
    bench.setInvert(request.invert);
    bench.setLeniency(request.leniency);
    bench.setEncoding(request.encoding);
    bench.setProfiles(std::get<RunProfiles>(profiles).saved, std::get<RunProfiles>(profiles).forced);
    bench.beginImport(request.files);
    // Every failed file stops the export, so that nothing is written from half an import.
    if (!bench.importErrors().empty()) {
        for (const FileFailure &error : bench.importErrors())
            std::cerr << failureText(error) << '\n';
        return 1;
    }
    if (options.statement > static_cast<long long>(bench.statements().size())) {
        std::cerr << "ostrel-convert: the files hold " << bench.statements().size()
                  << " statement(s); there is no statement " << options.statement << ".\n";
        return 1;
    }

    // The same order as in the window: selecting fills the form, then the user's entries.
    bench.setSelected(options.statement - 1);
    bench.setCombine(options.merge);
    bench.setRangeFrom(request.range.from);
    bench.setRangeTo(request.range.to);
    bench.setSplitLimit(options.split);
    // Settings remembered for the account fill in what the options leave out.
    const std::string &account = bench.statements()[static_cast<size_t>(options.statement - 1)].account;
    applyRememberedExport(options, !account.empty() ? account : options.accountID.value_or(""), std::cerr);
    if (options.opening)
        bench.setOpening(*options.opening);
    if (options.closing)
        bench.setClosing(*options.closing);
    bench.setRemoveExact(!options.keepRepeated);
    bench.setRemoveUnreferenced(options.removeUnreferenced);
    bench.setMasked(options.redact);
    if (options.accountID)
        bench.setAccountID(*options.accountID);
    if (options.bankID)
        bench.setBankID(*options.bankID);
    if (options.currency)
        bench.setCurrency(*options.currency);
    if (options.intuBid)
        bench.setBid(*options.intuBid);
    if (options.institution)
        bench.setInstitution(*options.institution);
    if (options.accountType)
        bench.setAccountType(*options.accountType);
    bench.setFormat(options.format);
    bench.setDateForm(options.dateForm);
    bench.setWindows1252(options.windows1252);

    if (bench.view().balanceEntryInvalid) {
        std::cerr << WorkbenchText::balanceEntry << '\n';
        return 1;
    }
    StandardOutputWriter standardOutput;
    AtomicFileWriter file;
    FileWriter &writer = options.output == "-" ? static_cast<FileWriter &>(standardOutput) : file;
    // The place is known beforehand, so the export job writes there without a dialog. A
    // statement without rows is refused with the writer's own message.
    const ExportOutcome outcome = ExportJob::run(bench.exportRequest(), options.output, writer);
    if (outcome.kind != ExportOutcome::Kind::written) {
        std::cerr << outcome.message << '\n';
        return 1;
    }
    // What the window lists under the statement it exported: rows skipped, lenient readings,
    // repeats removed. A file written without them would look complete.
    for (const std::string &warning : bench.view().shown.warnings())
        std::cerr << warning << '\n';
    // The window shows the variance beside the table; a file whose rows do not account for
    // its balances must not leave the command line looking like a clean export either.
    if (const std::optional<Reconciliation> &reconciliation = bench.view().reconciliation;
        reconciliation && Workbench::verdict(*reconciliation) == Workbench::Verdict::variance)
        std::cerr << "The rows do not account for the balances: " << Workbench::verdictText(*reconciliation)
                  << ".\n";
    return 0;
}
