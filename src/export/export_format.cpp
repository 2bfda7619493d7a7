/*
 * Maps the export formats, date forms and account types to and from their raw text, picks file
 * extensions, writes ISO dates in a chosen order and checks the bank settings an OFX file needs.
 * The from-raw-value parsers search the all-values arrays through rawValue, so a label counts only
 * for a value those arrays list. The settings checks are layered: ofxSettingsAreValid holds the
 * shared rules, qboSettingsAreValid adds INTU.BID and the institution, and checkOFXSettings picks
 * one of the two by format and throws settingsInvalid with the matching message.
 */
#include "export/export_format.h"

#include "model/ostrel_error.h"
#include "values/pattern.h"
#include "values/text.h"

std::string_view rawValue(ExportFormat format)
{
    switch (format) {
    case ExportFormat::qboSGML:
        return "QBO \u00B7 OFX 1.02";
    case ExportFormat::qboXML:
        return "QBO \u00B7 OFX 2.03";
    case ExportFormat::xero:
        return "Xero CSV";
    case ExportFormat::excel:
        return "Excel CSV";
    case ExportFormat::qfx:
        return "QFX \u00B7 Quicken";
    case ExportFormat::ofx:
        return "OFX 2.03";
    case ExportFormat::qboCSV3:
        return "QuickBooks Online CSV \u00B7 3 columns";
    case ExportFormat::qboCSV4:
        return "QuickBooks Online CSV \u00B7 4 columns";
    case ExportFormat::qif:
        return "QIF";
    }
    // Reached only for a value outside the enumeration; the empty view equals no listed label, so
    // such a value never parses back.
    return {};
}

std::optional<ExportFormat> exportFormatFromRawValue(std::string_view raw)
{
    // An exact byte comparison over the nine labels, so a different case or a plain dot in place
    // of U+00B7 gives nullopt.
    for (ExportFormat format : allExportFormats) {
        if (rawValue(format) == raw)
            return format;
    }
    return std::nullopt;
}

std::string_view fileExtension(ExportFormat format)
{
    switch (format) {
    case ExportFormat::qboSGML:
    case ExportFormat::qboXML:
        return "qbo";
    case ExportFormat::qfx:
        return "qfx";
    case ExportFormat::ofx:
        return "ofx";
    case ExportFormat::qif:
        return "qif";
    case ExportFormat::xero:
    case ExportFormat::excel:
    case ExportFormat::qboCSV3:
    case ExportFormat::qboCSV4:
        break;
    }
    // The four CSV formats break out of the switch to share this return, and so does any value
    // outside the enumeration.
    return "csv";
}

bool isOFXFormat(ExportFormat format)
{
    // Plain OFX needs the bank settings but not INTU.BID, so QIF and the CSV formats are the only
    // formats left false.
    return needsIntuitSettings(format) || format == ExportFormat::ofx;
}

bool needsIntuitSettings(ExportFormat format)
{
    return format == ExportFormat::qboSGML || format == ExportFormat::qboXML || format == ExportFormat::qfx;
}

std::string_view rawValue(DateForm form)
{
    return form == DateForm::dayFirst ? "DD/MM/YYYY" : "MM/DD/YYYY";
}

std::string_view rawValue(BankAccountType type)
{
    switch (type) {
    case BankAccountType::checking:
        return "CHECKING";
    case BankAccountType::savings:
        return "SAVINGS";
    case BankAccountType::creditCard:
        return "CREDITCARD";
    }
    return {};
}

std::optional<BankAccountType> bankAccountTypeFromRawValue(std::string_view raw)
{
    for (BankAccountType type : allBankAccountTypes) {
        if (rawValue(type) == raw)
            return type;
    }
    return std::nullopt;
}

// Reads fixed positions, year at 0, month at 5 and day at 8, so "YYYY-MM-DD" becomes "DD/MM/YYYY"
// or "MM/DD/YYYY"; substr throws std::out_of_range for a view shorter than eight characters.
void appendDate(std::string &out, std::string_view iso, DateForm form)
{
    const std::string_view month = iso.substr(5, 2);
    const std::string_view day = iso.substr(8, 2);
    out += form == DateForm::dayFirst ? day : month;
    out += '/';
    out += form == DateForm::dayFirst ? month : day;
    out += '/';
    out += iso.substr(0, 4);
}

namespace {

// The whole value matches `pattern`. "$" also matches before a final line break, which
// would carry the break into the file and split the element's line; none of the patterns
// allows a line break anywhere else.
bool wholeValueMatches(std::string_view pattern, std::string_view value)
{
    return OstrelPattern::matches(pattern, value) && OstrelText::splitLines(value).size() == 1;
}

}  // namespace

bool ofxSettingsAreValid(const QBOSettings &settings, const Statement &statement)
{
    // One to 22 ASCII letters, digits, underscores or hyphens. The bank ID is skipped for credit
    // cards because their account element carries no BANKID, and a closing balance is required
    // because LEDGERBAL is written from it.
    static constexpr std::string_view identifier = "^[A-Za-z0-9_-]{1,22}$";
    return wholeValueMatches(identifier, settings.accountID) &&
           (settings.type == BankAccountType::creditCard || wholeValueMatches(identifier, settings.bankID)) &&
           wholeValueMatches("^[A-Z]{3}$", settings.currency) && statement.closing.has_value();
}

bool qboSettingsAreValid(const QBOSettings &settings, const Statement &statement)
{
    // The OFX rules run first and short-circuit. INTU.BID must be four or five digits, and the
    // institution must keep at least one character after trimming.
    return ofxSettingsAreValid(settings, statement) && wholeValueMatches("^[0-9]{4,5}$", settings.intubid) &&
           !OstrelText::trimmed(settings.institution).empty();
}

void checkQBOSettings(const QBOSettings &settings, const Statement &statement)
{
    if (!qboSettingsAreValid(settings, statement))
        throwProblem(ProblemCode::settingsInvalid, std::string(qboSettingsMessage));
}

void checkOFXSettings(const QBOSettings &settings, const Statement &statement, ExportFormat format)
{
    // Intuit formats get the stricter rules and the QuickBooks message. Every other format, plain
    // OFX included, is held to the OFX rules and gets the shorter message.
    if (needsIntuitSettings(format)) {
        checkQBOSettings(settings, statement);
    } else if (!ofxSettingsAreValid(settings, statement)) {
        throwProblem(ProblemCode::settingsInvalid, std::string(ofxSettingsMessage));
    }
}
