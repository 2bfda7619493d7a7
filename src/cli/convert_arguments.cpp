#include "cli/convert_arguments.h"

ConvertRequest parseConvertArguments(const std::vector<std::string> &arguments)
{
    ImportRequest request;
    bool optionsEnded = false;
    for (const std::string &argument : arguments) {
        if (optionsEnded || argument.empty() || argument[0] != '-' || argument == "-") {
            request.files.emplace_back(argument);
        } else if (argument == "--") {
            optionsEnded = true;
        } else if (argument == "--help" || argument == "-h") {
            return HelpRequest{};
        } else if (argument == "--day-first") {
            request.dateOrder = DateOrder::dayFirst;
        } else if (argument == "--invert") {
            request.invert = true;
        } else if (argument == "--strict") {
            request.leniency = Leniency::strict;
        } else {
            return UsageError{"unknown option " + argument};
        }
    }
    if (request.files.empty())
        return UsageError{"no statement files given"};
    return request;
}

std::string convertUsage()
{
    return "Usage: ostrel-convert [--day-first] [--invert] [--strict] FILE...\n"
           "\n"
           "Imports bank statement files (CSV, TSV, TXT, MT940, STA, BAI, BAI2, PDF, camt XML,\n"
           "OFX, QFX, QBO) in the order given and prints the statements and the error of each\n"
           "failed file as one JSON document on standard output. Amounts and balances are\n"
           "integer cents.\n"
           "\n"
           "Options:\n"
           "  --day-first  read numeric CSV and PDF dates such as 03/04/2024 day first\n"
           "               (month first otherwise)\n"
           "  --invert     change the sign of single signed amounts in CSV and PDF files\n"
           "  --strict     read only the standard forms of each format; without it, a file\n"
           "               the standard reading refuses is read leniently where it can be\n"
           "               (bank dialects, other languages), with warnings that begin\n"
           "               \"Read leniently: \"\n"
           "  --help       show this text\n"
           "  --           end of options; later arguments are files\n"
           "\n"
           "Exit status: 0 when every file was read, 1 when any file failed,\n"
           "2 when the command line is wrong.\n";
}
