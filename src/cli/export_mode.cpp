#include "cli/export_mode.h"

#include <charconv>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "app/workbench.h"
#include "export/export_format.h"

namespace {

struct ExportRequest {
    std::vector<std::filesystem::path> files;
    DateOrder dateOrder = DateOrder::monthFirst;
    bool invert = false;
    Leniency leniency = Leniency::lenient;
    ExportFormat format = ExportFormat::qboSGML;
    std::string output;
    long long statement = 1;
    std::optional<std::string> opening;
    std::optional<std::string> closing;
    bool keepRepeated = false;
    bool removeUnreferenced = false;
    bool redact = false;
    std::optional<std::string> accountID;
    std::optional<std::string> bankID;
    std::optional<std::string> currency;
    std::optional<std::string> intuBid;
    std::optional<std::string> institution;
    std::optional<BankAccountType> accountType;
};

struct UsageProblem {
    std::string message;
};

std::optional<ExportFormat> formatNamed(const std::string &name)
{
    if (name == "qbo-sgml")
        return ExportFormat::qboSGML;
    if (name == "qbo-xml")
        return ExportFormat::qboXML;
    if (name == "xero")
        return ExportFormat::xero;
    if (name == "excel")
        return ExportFormat::excel;
    return std::nullopt;
}

std::optional<BankAccountType> accountTypeNamed(const std::string &name)
{
    if (name == "checking")
        return BankAccountType::checking;
    if (name == "savings")
        return BankAccountType::savings;
    if (name == "creditcard")
        return BankAccountType::creditCard;
    return std::nullopt;
}

// Options that take a value accept "--name VALUE" and "--name=VALUE". The value is taken as
// it stands, so a balance such as -12.00 is a value, not an option.
ExportRequest parse(const std::vector<std::string> &arguments)
{
    ExportRequest request;
    bool formatGiven = false;
    bool outputGiven = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            request.files.emplace_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        std::string name = argument;
        std::optional<std::string> inlineValue;
        if (const std::size_t equals = argument.find('='); argument.rfind("--", 0) == 0 && equals != std::string::npos) {
            name = argument.substr(0, equals);
            inlineValue = argument.substr(equals + 1);
        }
        const auto value = [&]() -> std::string {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 >= arguments.size())
                throw UsageProblem{"option " + name + " needs a value"};
            return arguments[++i];
        };
        const auto flag = [&](bool &target) {
            if (inlineValue)
                throw UsageProblem{"option " + name + " takes no value"};
            target = true;
        };

        if (name == "--to") {
            const std::string text = value();
            const std::optional<ExportFormat> format = formatNamed(text);
            if (!format)
                throw UsageProblem{"unknown export format " + text};
            request.format = *format;
            formatGiven = true;
        } else if (name == "-o" || name == "--output") {
            request.output = value();
            outputGiven = true;
        } else if (name == "--statement") {
            const std::string text = value();
            long long number = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
            if (error != std::errc() || end != text.data() + text.size() || number < 1)
                throw UsageProblem{"--statement needs a number from 1"};
            request.statement = number;
        } else if (name == "--opening") {
            request.opening = value();
        } else if (name == "--closing") {
            request.closing = value();
        } else if (name == "--keep-repeated-references") {
            flag(request.keepRepeated);
        } else if (name == "--remove-unreferenced") {
            flag(request.removeUnreferenced);
        } else if (name == "--redact") {
            flag(request.redact);
        } else if (name == "--account-id") {
            request.accountID = value();
        } else if (name == "--bank-id") {
            request.bankID = value();
        } else if (name == "--currency") {
            request.currency = value();
        } else if (name == "--intu-bid") {
            request.intuBid = value();
        } else if (name == "--institution") {
            request.institution = value();
        } else if (name == "--account-type") {
            const std::string text = value();
            request.accountType = accountTypeNamed(text);
            if (!request.accountType)
                throw UsageProblem{"unknown account type " + text};
        } else if (name == "--day-first") {
            bool dayFirst = false;
            flag(dayFirst);
            request.dateOrder = DateOrder::dayFirst;
        } else if (name == "--invert") {
            flag(request.invert);
        } else if (name == "--strict") {
            bool strict = false;
            flag(strict);
            request.leniency = Leniency::strict;
        } else {
            throw UsageProblem{"unknown option " + argument};
        }
    }
    if (!formatGiven)
        throw UsageProblem{"--to needs an export format"};
    if (!outputGiven || request.output.empty())
        throw UsageProblem{"-o needs the file to write, or - for standard output"};
    if (request.files.empty())
        throw UsageProblem{"no statement files given"};
    return request;
}

// The save dialog's answer is the -o argument, given in advance.
class FixedLocation : public SaveDialog {
public:
    explicit FixedLocation(std::filesystem::path location) : m_location(std::move(location)) {}
    std::optional<std::filesystem::path> chooseLocation(const std::string &, std::string_view) override
    {
        return m_location;
    }

private:
    std::filesystem::path m_location;
};

class StandardOutputWriter : public FileWriter {
public:
    void write(const std::filesystem::path &, const std::string &bytes) override
    {
        std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        std::cout.flush();
        if (!std::cout)
            throw std::runtime_error("standard output");
    }
};

}  // namespace

bool isExportCommand(const std::vector<std::string> &arguments)
{
    for (const std::string &argument : arguments) {
        if (argument == "--")
            return false;
        if (argument == "--to" || argument.rfind("--to=", 0) == 0)
            return true;
    }
    return false;
}

int runExportCommand(const std::vector<std::string> &arguments)
{
    for (const std::string &argument : arguments) {
        if (argument == "--")
            break;
        if (argument == "--help" || argument == "-h") {
            std::cout << exportUsage();
            return 0;
        }
    }
    ExportRequest request;
    try {
        request = parse(arguments);
    } catch (const UsageProblem &problem) {
        std::cerr << "ostrel-convert: " << problem.message << "\n\n" << exportUsage();
        return 2;
    }

    // The command line has nothing else to do meanwhile: imports and exports run in place.
    SynchronousRunner runner;
    Workbench bench(runner);
    bench.setDateOrder(request.dateOrder);
    bench.setInvert(request.invert);
    bench.setLeniency(request.leniency);
    bench.beginImport(request.files);
    // Every failed file stops the export, so that nothing is written from half an import.
    if (!bench.importErrors().empty()) {
        for (const std::string &error : bench.importErrors())
            std::cerr << error << '\n';
        return 1;
    }
    if (request.statement > static_cast<long long>(bench.statements().size())) {
        std::cerr << "ostrel-convert: the files hold " << bench.statements().size()
                  << " statement(s); there is no statement " << request.statement << ".\n";
        return 1;
    }

    // The same order as in the window: selecting fills the form, then the user's entries.
    bench.setSelected(request.statement - 1);
    if (request.opening)
        bench.setOpening(*request.opening);
    if (request.closing)
        bench.setClosing(*request.closing);
    bench.setRemoveExact(!request.keepRepeated);
    bench.setRemoveUnreferenced(request.removeUnreferenced);
    bench.setMasked(request.redact);
    if (request.accountID)
        bench.setAccountID(*request.accountID);
    if (request.bankID)
        bench.setBankID(*request.bankID);
    if (request.currency)
        bench.setCurrency(*request.currency);
    if (request.intuBid)
        bench.setBid(*request.intuBid);
    if (request.institution)
        bench.setInstitution(*request.institution);
    if (request.accountType)
        bench.setAccountType(*request.accountType);
    bench.setFormat(request.format);

    if (bench.view().balanceEntryInvalid) {
        std::cerr << WorkbenchText::balanceEntry << '\n';
        return 1;
    }
    FixedLocation location(request.output);
    StandardOutputWriter standardOutput;
    AtomicFileWriter file;
    FileWriter &writer = request.output == "-" ? static_cast<FileWriter &>(standardOutput) : file;
    bench.exportShown(location, writer);
    // A statement without rows cannot be exported: the writer's own message says so.
    const ExportOutcome outcome = bench.lastExport().value_or(ExportOutcome{
        ExportOutcome::Kind::refused, "Export requires at least one transaction with a valid ISO date."});
    if (outcome.kind != ExportOutcome::Kind::written) {
        std::cerr << outcome.message << '\n';
        return 1;
    }
    return 0;
}

std::string exportUsage()
{
    return "Usage: ostrel-convert --to FORMAT -o OUT [options] FILE...\n"
           "\n"
           "Imports the files as above, then exports one statement the way the window does:\n"
           "the typed balances replace the statement's own, repeated bank references are\n"
           "removed unless asked otherwise, and --redact writes the sharing copy. FORMAT is\n"
           "qbo-sgml, qbo-xml, xero or excel. OUT is replaced atomically; - writes to\n"
           "standard output.\n"
           "\n"
           "Options:\n"
           "  --statement N               the Nth statement of the import (default 1)\n"
           "  --opening TEXT              opening balance as typed; empty clears it\n"
           "  --closing TEXT              closing balance as typed; empty clears it\n"
           "  --keep-repeated-references  keep rows whose bank reference repeats\n"
           "  --remove-unreferenced       remove matching rows without references\n"
           "  --redact                    replace descriptions and account IDs for sharing\n"
           "  --account-id TEXT           QuickBooks account ID (default: the statement's)\n"
           "  --bank-id TEXT              bank ID / routing number\n"
           "  --currency TEXT             currency (default: the statement's, else USD)\n"
           "  --intu-bid TEXT             QuickBooks INTU.BID\n"
           "  --institution TEXT          institution name\n"
           "  --account-type TYPE         checking, savings or creditcard\n"
           "  --day-first, --invert, --strict  import options, as above\n"
           "\n"
           "Exit status: 0 when the file was written, 1 when an import, a balance or the\n"
           "export failed (the message is on standard error), 2 when the command line is wrong.\n";
}
