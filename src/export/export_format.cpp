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
    }
    return {};
}

std::optional<ExportFormat> exportFormatFromRawValue(std::string_view raw)
{
    for (ExportFormat format : allExportFormats) {
        if (rawValue(format) == raw)
            return format;
    }
    return std::nullopt;
}

std::string_view fileExtension(ExportFormat format)
{
    return format == ExportFormat::qboSGML || format == ExportFormat::qboXML ? "qbo" : "csv";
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

namespace {

// The whole value matches `pattern`. "$" also matches before a final line break, which
// would carry the break into the file and split the element's line; none of the patterns
// allows a line break anywhere else.
bool wholeValueMatches(std::string_view pattern, std::string_view value)
{
    return OstrelPattern::matches(pattern, value) && OstrelText::splitLines(value).size() == 1;
}

}  // namespace

bool qboSettingsAreValid(const QBOSettings &settings, const Statement &statement)
{
    static constexpr std::string_view identifier = "^[A-Za-z0-9_-]{1,22}$";
    return wholeValueMatches(identifier, settings.accountID) &&
           (settings.type == BankAccountType::creditCard || wholeValueMatches(identifier, settings.bankID)) &&
           wholeValueMatches("^[A-Z]{3}$", settings.currency) &&
           wholeValueMatches("^[0-9]{4,5}$", settings.intubid) &&
           !OstrelText::trimmed(settings.institution).empty() && statement.closing.has_value();
}

void checkQBOSettings(const QBOSettings &settings, const Statement &statement)
{
    if (!qboSettingsAreValid(settings, statement))
        throwInvalid(std::string(qboSettingsMessage));
}
