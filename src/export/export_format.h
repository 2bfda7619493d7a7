#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/statement.h"

// The four export formats; the raw value is also the label the user sees.
enum class ExportFormat { qboSGML, qboXML, xero, excel };

inline constexpr std::array<ExportFormat, 4> allExportFormats{ExportFormat::qboSGML, ExportFormat::qboXML,
                                                              ExportFormat::xero, ExportFormat::excel};

// "QBO · OFX 1.02", "QBO · OFX 2.03" (U+00B7 between spaces), "Xero CSV", "Excel CSV".
std::string_view rawValue(ExportFormat format);

// The format whose raw value is exactly `raw`; nothing for any other text.
std::optional<ExportFormat> exportFormatFromRawValue(std::string_view raw);

// "qbo" for both QuickBooks formats, "csv" for both CSV formats.
std::string_view fileExtension(ExportFormat format);

// The kind of account a QuickBooks file describes; the raw value is the OFX account type.
enum class BankAccountType { checking, savings, creditCard };

inline constexpr std::array<BankAccountType, 3> allBankAccountTypes{
    BankAccountType::checking, BankAccountType::savings, BankAccountType::creditCard};

// "CHECKING", "SAVINGS", "CREDITCARD".
std::string_view rawValue(BankAccountType type);

// The type whose raw value is exactly `raw`; nothing for any other text.
std::optional<BankAccountType> bankAccountTypeFromRawValue(std::string_view raw);

// The bank settings a QuickBooks file needs. Not checked when made: the rules below run
// when the file is written.
struct QBOSettings {
    std::string bankID;  // routing number, bank accounts only
    std::string accountID;
    std::string currency;     // three upper-case letters
    std::string intubid;      // four or five digits
    std::string institution;  // free text, cleaned before it is written
    BankAccountType type = BankAccountType::checking;

    friend bool operator==(const QBOSettings &, const QBOSettings &) = default;
};

// The one message every failed settings rule gives.
inline constexpr std::string_view qboSettingsMessage =
    "Enter a valid account ID, bank ID, currency, institution, INTU.BID and stated closing balance.";

// True when `settings` and the statement's closing balance pass every settings rule.
bool qboSettingsAreValid(const QBOSettings &settings, const Statement &statement);

// Throws OstrelError with qboSettingsMessage unless qboSettingsAreValid.
void checkQBOSettings(const QBOSettings &settings, const Statement &statement);
