/*
 * Turns the converter's argument list into a ConvertRequest, a help request or a usage error, and
 * composes the two usage texts. parseConvertArguments first picks the mode with isExportCommand,
 * so that readArguments knows whether export-only options and the --name=value form are accepted.
 * readArguments walks the arguments once, collecting files and setting request fields, and returns
 * at the first problem. Checks that need the whole line (format, output, split output, files) come
 * after its loop.
 */
#include "cli/convert_arguments.h"

#include <algorithm>
#include <charconv>

#include "export/statement_export_detail.h"
#include "values/code_pages.h"

namespace {

// Exact, lowercase names only; any other text, such as "QIF", gives nothing so that the caller can
// report the name as typed.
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
    if (name == "qfx")
        return ExportFormat::qfx;
    if (name == "ofx")
        return ExportFormat::ofx;
    if (name == "qbo-csv3")
        return ExportFormat::qboCSV3;
    if (name == "qbo-csv4")
        return ExportFormat::qboCSV4;
    if (name == "qif")
        return ExportFormat::qif;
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

std::optional<DateOrder> dateOrderNamed(const std::string &name)
{
    if (name == "automatic")
        return DateOrder::automatic;
    if (name == "month-first")
        return DateOrder::monthFirst;
    if (name == "day-first")
        return DateOrder::dayFirst;
    return std::nullopt;
}

// Shared by readArguments and by parseConvertArguments' early scan in export mode, so both accept
// the same two spellings.
bool asksForHelp(const std::string &argument)
{
    return argument == "--help" || argument == "-h";
}

// Reads the command line into `request`, or gives the message of the first argument that
// cannot stand. Only the export mode knows options with values, and reads them as given, so
// that a balance such as -12.00 is a value, not an option.
std::optional<std::string> readArguments(const std::vector<std::string> &arguments, ConvertRequest &request,
                                         bool &helpAsked)
{
    // Null outside export mode. The export-only branches below are reached only when it is set,
    // because the `!exporting` branch catches their names first.
    ExportOptions *const exporting = request.exporting ? &*request.exporting : nullptr;
    bool formatGiven = false;
    bool outputGiven = false;
    bool optionsEnded = false;
    bool dateOrderGiven = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        // A lone "-" and anything not starting with '-' is a file, as is everything after "--". A
        // negative balance such as -12.00 would be taken for an option here, so it reaches the
        // request only as the value consumed by value() after --opening or --closing.
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            request.files.emplace_back(argument);
            continue;
        }
        // Only the first "--" ends options; a later "--" is taken as a file name.
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        if (asksForHelp(argument)) {
            helpAsked = true;
            return std::nullopt;
        }
        std::string name = argument;
        std::optional<std::string> inlineValue;
        // The --name=value form is split only in export mode. Outside it, "--since=2024-01-01"
        // keeps its whole text as the name and ends as "unknown option".
        if (const std::size_t equals = argument.find('=');
            exporting && argument.starts_with("--") && equals != std::string::npos) {
            name = argument.substr(0, equals);
            inlineValue = argument.substr(equals + 1);
        }
        std::optional<std::string> problem;
        // Prefers the inline value. Otherwise it consumes the next argument by advancing i,
        // whatever that argument looks like. At the end of the line it records "needs a value" and
        // gives empty text; each branch tests `!problem` before its own check, so this first
        // message is the one returned.
        const auto value = [&]() -> std::string {
            if (inlineValue)
                return *inlineValue;
            if (i + 1 >= arguments.size()) {
                problem = "option " + name + " needs a value";
                return {};
            }
            return arguments[++i];
        };
        // Refuses an inline value ("--invert=yes" gives "takes no value") and returns whether the
        // flag may be set.
        const auto flag = [&] {
            if (inlineValue)
                problem = "option " + name + " takes no value";
            return !inlineValue;
        };

        if (name == "--day-first") {
            if (flag())
                request.dateOrder = DateOrder::dayFirst;
            dateOrderGiven = true;
        } else if (name == "--date-order") {
            const std::string text = value();
            const std::optional<DateOrder> order = dateOrderNamed(text);
            // When value() failed, the text is empty and order is absent, but only the "needs a
            // value" message is kept.
            if (!problem && !order)
                problem = "unknown date order " + text;
            if (order)
                request.dateOrder = *order;
            dateOrderGiven = true;
        } else if (name == "--invert") {
            if (flag())
                request.invert = true;
        } else if (name == "--strict") {
            if (flag())
                request.leniency = Leniency::strict;
        } else if (name == "--encoding") {
            request.encoding = value();
            // The check is skipped after a missing value, so the empty encoding is not reported a
            // second time.
            if (!problem && !OstrelCodePage::isKnownEncoding(request.encoding))
                problem = "unknown encoding " + request.encoding;
        } else if (name == "--since" || name == "--until") {
            // --since and --until share one branch; the ternary below picks which end of
            // request.range receives the text.
            const std::string text = value();
            if (!problem && !StatementExportDetail::isCanonicalISODate(text))
                problem = name + " needs a date written YYYY-MM-DD";
            (name == "--since" ? request.range.from : request.range.to) = text;
        } else if (name == "--profile") {
            request.profile = value();
            if (!problem && request.profile.empty())
                problem = "--profile needs a profile file";
        } else if (name == "--no-profiles") {
            // Assigns flag()'s result directly, so "--no-profiles=x" leaves it false as well as
            // reporting the problem.
            request.noProfiles = flag();
        } else if (!exporting) {
            problem = "unknown option " + argument;
        } else if (name == "--to") {
            const std::string text = value();
            const std::optional<ExportFormat> format = formatNamed(text);
            if (!problem && !format)
                problem = "unknown export format " + text;
            if (format)
                exporting->format = *format;
            formatGiven = true;
        } else if (name == "-o" || name == "--output") {
            // An empty output is accepted here and refused after the loop, together with a missing
            // -o.
            exporting->output = value();
            outputGiven = true;
        } else if (name == "--statement") {
            const std::string text = value();
            long long number = 0;
            // The number must use the whole text and be at least 1. "3" passes, while "3x", "0",
            // "-1", "+3" and "" are refused; from_chars takes no leading '+'.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
            if (!problem && (error != std::errc() || end != text.data() + text.size() || number < 1))
                problem = "--statement needs a number from 1";
            exporting->statement = number;
        } else if (name == "--opening") {
            exporting->opening = value();
        } else if (name == "--closing") {
            exporting->closing = value();
        } else if (name == "--keep-repeated-references") {
            exporting->keepRepeated = flag();
        } else if (name == "--remove-unreferenced") {
            exporting->removeUnreferenced = flag();
        } else if (name == "--redact") {
            exporting->redact = flag();
        } else if (name == "--account-id") {
            exporting->accountID = value();
        } else if (name == "--bank-id") {
            exporting->bankID = value();
        } else if (name == "--currency") {
            exporting->currency = value();
        } else if (name == "--intu-bid") {
            exporting->intuBid = value();
        } else if (name == "--institution") {
            exporting->institution = value();
        } else if (name == "--merge") {
            exporting->merge = flag();
        } else if (name == "--split-rows") {
            const std::string text = value();
            std::size_t rows = 0;
            // Parsed as size_t, so a leading '-' already fails in from_chars; "0" passes the parse
            // and is refused by the `rows < 1` test.
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), rows);
            if (!problem && (error != std::errc() || end != text.data() + text.size() || rows < 1))
                problem = "--split-rows needs a number from 1";
            exporting->split.rows = rows;
        } else if (name == "--split-size") {
            const std::string text = value();
            // Nothing from parseByteSize means the text is refused; in that case 0 is stored, and
            // the problem ends the parse anyway.
            const std::optional<std::size_t> bytes = parseByteSize(text);
            if (!problem && !bytes)
                problem = "--split-size needs a size such as 350K, 2M or 100000";
            exporting->split.bytes = bytes.value_or(0);
        } else if (name == "--date-form") {
            const std::string text = value();
            // Unlike the branches before it, an unknown date form leaves the export's date form as
            // it was and only sets the problem.
            if (text == "month-first") {
                exporting->dateForm = DateForm::monthFirst;
            } else if (text == "day-first") {
                exporting->dateForm = DateForm::dayFirst;
            } else if (!problem) {
                problem = "unknown date form " + text;
            }
        } else if (name == "--qif-encoding") {
            const std::string text = value();
            // Only the two exact names are accepted, and windows1252 is true just for
            // "windows-1252".
            if (text == "utf-8" || text == "windows-1252") {
                exporting->windows1252 = text == "windows-1252";
            } else if (!problem) {
                problem = "unknown QIF encoding " + text;
            }
        } else if (name == "--remember") {
            exporting->remember = flag();
        } else if (name == "--account-type") {
            const std::string text = value();
            // An unknown name stores an empty optional, which the next test reports.
            exporting->accountType = accountTypeNamed(text);
            if (!problem && !exporting->accountType)
                problem = "unknown account type " + text;
        } else {
            problem = "unknown option " + argument;
        }
        // The first problem ends the parse, so arguments after it are never read and cannot add a
        // second message.
        if (problem)
            return problem;
    }
    // The standard reading keeps month first unless told otherwise.
    if (!dateOrderGiven && request.leniency == Leniency::strict)
        request.dateOrder = DateOrder::monthFirst;
    // These checks run in this order. A line missing both --to and -o reports --to, and "no
    // statement files given" is reported only once the export options pass.
    if (exporting && !formatGiven)
        return "--to needs an export format";
    // Covers both a missing -o and an empty value such as "--output=". "-" passes and stands for
    // standard output.
    if (exporting && (!outputGiven || exporting->output.empty()))
        return "-o needs the file to write, or - for standard output";
    // A split limit with "-" is refused, since the parts need file names derived from OUT.
    if (exporting && !exporting->split.none() && exporting->output == "-")
        return "a split export needs -o FILE: its parts cannot all go to standard output";
    if (request.files.empty())
        return "no statement files given";
    return std::nullopt;
}

}  // namespace

// Only an exact --to or a --to=... before "--" makes the export mode; "--tomato" does not, and
// after "--" it would be a file.
bool isExportCommand(const std::vector<std::string> &arguments)
{
    for (const std::string &argument : arguments) {
        if (argument == "--")
            return false;
        if (argument == "--to" || argument.starts_with("--to="))
            return true;
    }
    return false;
}

ParsedArguments parseConvertArguments(const std::vector<std::string> &arguments)
{
    const bool exportMode = isExportCommand(arguments);
    // Scanned before parsing, so that "--to bogus -h" shows help instead of "unknown export
    // format". Without this scan, readArguments would return the first problem before reaching -h.
    if (exportMode) {
        // Help is shown whatever else the export command line holds.
        for (const std::string &argument : arguments) {
            if (argument == "--")
                break;
            if (asksForHelp(argument))
                return HelpRequest{true};
        }
    }
    ConvertRequest request;
    // Emplacing the export options is what makes readArguments' `exporting` pointer non-null.
    if (exportMode)
        request.exporting.emplace();
    bool helpAsked = false;
    // The usage error carries whether export mode was in force, alongside the message.
    if (std::optional<std::string> problem = readArguments(arguments, request, helpAsked))
        return UsageError{std::move(*problem), exportMode};
    // In export mode a help argument before "--" was already caught above, and after "--" it is a
    // file. So this branch is reached in practice from the plain mode, where an earlier bad option
    // ("--bogus --help") still wins.
    if (helpAsked)
        return HelpRequest{exportMode};
    return request;
}

namespace {

// "  CSV       .csv .tsv .txt", one line per reader.
std::string readerLines()
{
    // Pads each reader's name so that its extensions start at column 12 and at least one space
    // follows the name. "  CSV" (5 characters) is padded to 12, then ".csv .tsv .txt" is appended;
    // a longer name just gets one space.
    std::string lines;
    for (const StatementReader &reader : statementReaders()) {
        std::string line = "  " + std::string(reader.name);
        line.resize(std::max<std::size_t>(line.size() + 1, 12), ' ');
        for (std::size_t i = 0; i < reader.extensions.size(); ++i)
            line += (i ? " ." : ".") + std::string(reader.extensions[i]);
        lines += line + '\n';
    }
    return lines;
}

}  // namespace

std::string convertUsage()
{
    // The literal pieces before readerLines() are joined at compile time into one string. Adding
    // the std::string returned by readerLines() turns the rest into std::string concatenation.
    return "Usage: ostrel-convert [--date-order ORDER] [--invert] [--strict] [--encoding NAME]\n"
           "                     [--since DATE] [--until DATE]\n"
           "                     [--profile FILE | --no-profiles] FILE...\n"
           "\n"
           "Imports bank statement files in the order given and prints the statements and the\n"
           "error of each failed file as one JSON document on standard output. Amounts and\n"
           "balances are integer cents. The formats and their file extensions:\n"
           "\n" +
           readerLines() +
           "\n"
           "Options:\n"
           "  --date-order ORDER\n"
           "               how numeric CSV and PDF dates such as 03/04/2024 are read when\n"
           "               no date in the file proves the order: automatic (the default;\n"
           "               the file's other clues decide, month first with --strict),\n"
           "               month-first or day-first\n"
           "  --day-first  the same as --date-order day-first\n"
           "  --invert     change the sign of single signed amounts in CSV and PDF files\n"
           "  --strict     read only the standard forms of each format; without it, a file\n"
           "               the standard reading refuses is read leniently where it can be\n"
           "               (bank dialects, other languages), with warnings that begin\n"
           "               \"Read leniently: \"\n"
           "  --encoding NAME  read text files in this encoding (an ICU name such as\n"
           "               windows-1250 or IBM852) instead of telling it from the text\n"
           "  --since DATE, --until DATE\n"
           "               only the rows from DATE, or up to DATE (YYYY-MM-DD); the opening\n"
           "               balance gains the rows before, the closing loses the rows after\n"
           "  --profile FILE  read every CSV file with this column-mapping profile\n"
           "  --no-profiles  do not read the saved profiles; without it, a CSV file that a\n"
           "               profile in $XDG_CONFIG_HOME/ostrel/profiles recognises is read\n"
           "               with it (--strict reads no profile)\n"
           "  --help       show this text\n"
           "  --           end of options; later arguments are files\n"
           "\n"
           "Exit status: 0 when every file was read, 1 when any file failed,\n"
           "2 when the command line is wrong.\n";
}

std::string exportUsage()
{
    // A fixed text with no reader list. It refers back to the import options of convertUsage ("as
    // above"), so the two are meant to be read together.
    return "Usage: ostrel-convert --to FORMAT -o OUT [options] FILE...\n"
           "\n"
           "Imports the files as above, then exports one statement the way the window does:\n"
           "the typed balances replace the statement's own, repeated bank references are\n"
           "removed unless asked otherwise (never rows the statement's own balances prove),\n"
           "and --redact writes the sharing copy. FORMAT is qbo-sgml, qbo-xml, xero, excel,\n"
           "qfx (Quicken), ofx (OFX 2.03 without the QuickBooks elements), qbo-csv3 or\n"
           "qbo-csv4 (QuickBooks Online CSV, three or four columns) or qif.\n"
           "OUT is replaced atomically; - writes to standard output. The import options\n"
           "above (--date-order, --invert, --strict, --encoding, --profile, --no-profiles)\n"
           "apply. The statement's warnings, and a variance when its rows do not account\n"
           "for its balances, go to standard error.\n"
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
           "  --date-form FORM            dates in qbo-csv3, qbo-csv4 and qif: month-first\n"
           "                              (MM/DD/YYYY, the default) or day-first (DD/MM/YYYY)\n"
           "  --qif-encoding NAME         utf-8 (the default) or windows-1252\n"
           "  --since DATE, --until DATE  only the rows from or up to DATE (YYYY-MM-DD)\n"
           "  --merge                     combine the statement with every other of its\n"
           "                              account and currency\n"
           "  --split-rows N              split into files of at most N rows, between days,\n"
           "                              named OUT-1, OUT-2, ... (one file when all fit)\n"
           "  --split-size SIZE           split into files of at most SIZE bytes (350K, 2M)\n"
           "  --remember                  save the format, account type, bank ID, INTU.BID,\n"
           "                              institution and currency for the statement's\n"
           "                              account; later exports of that account use them\n"
           "                              where these options leave a setting out\n"
           "  --date-order ORDER, --day-first, --invert, --strict\n"
           "                              import options, as above\n"
           "\n"
           "Exit status: 0 when the file was written, 1 when an import, a balance or the\n"
           "export failed (the message is on standard error), 2 when the command line is wrong.\n";
}
