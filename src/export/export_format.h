#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "model/statement.h"

// The export formats; the raw value is also the label the user sees. `qfx` is the OFX 1.02
// form for Quicken, `ofx` OFX 2.03 without the Intuit elements for every other OFX reader,
// `qboCSV3` and `qboCSV4` the three- and four-column CSV that QuickBooks Online uploads.
enum class ExportFormat { qboSGML, qboXML, xero, excel, qfx, ofx, qboCSV3, qboCSV4, qif };

inline constexpr std::array<ExportFormat, 9> allExportFormats{
    ExportFormat::qboSGML, ExportFormat::qboXML,  ExportFormat::xero,
    ExportFormat::excel,   ExportFormat::qfx,     ExportFormat::ofx,
    ExportFormat::qboCSV3, ExportFormat::qboCSV4, ExportFormat::qif};

// "QBO · OFX 1.02", "QBO · OFX 2.03" (U+00B7 between spaces), "Xero CSV", "Excel CSV",
// "QFX · Quicken", "OFX 2.03", "QuickBooks Online CSV · 3 columns",
// "QuickBooks Online CSV · 4 columns", "QIF".
std::string_view rawValue(ExportFormat format);

// The format whose raw value is exactly `raw`; nothing for any other text.
std::optional<ExportFormat> exportFormatFromRawValue(std::string_view raw);

// "qbo" for both QuickBooks formats, "csv" for the CSV formats, else "qfx", "ofx" or "qif".
std::string_view fileExtension(ExportFormat format);

// True for the formats the OFX writer writes (the QuickBooks files, QFX and plain OFX): they
// need the bank settings and a closing balance.
bool isOFXFormat(ExportFormat format);

// True for the formats that carry INTU.BID and the institution (QBO and QFX).
bool needsIntuitSettings(ExportFormat format);

// How the CSV for QuickBooks Online and QIF write a date: the form the reader's region expects.
enum class DateForm { monthFirst, dayFirst };

// "MM/DD/YYYY", "DD/MM/YYYY".
std::string_view rawValue(DateForm form);

// Appends the ISO date `iso` (YYYY-MM-DD) written in `form`.
void appendDate(std::string &out, std::string_view iso, DateForm form);

// What the user chooses for the formats that leave a choice: the date form (QuickBooks Online
// CSV and QIF) and QIF's encoding (UTF-8, or Windows-1252 for older readers).
struct ExportChoices {
    DateForm dateForm = DateForm::monthFirst;
    bool windows1252 = false;

    friend bool operator==(const ExportChoices &, const ExportChoices &) = default;
};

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

// The message of a failed settings rule for plain OFX, which has no INTU.BID and no required
// institution.
inline constexpr std::string_view ofxSettingsMessage =
    "Enter a valid account ID, bank ID, currency and stated closing balance.";

// The rules of qboSettingsAreValid without INTU.BID and the institution.
bool ofxSettingsAreValid(const QBOSettings &settings, const Statement &statement);

// The settings rules of `format` (an OFX format), throwing its message when one fails.
void checkOFXSettings(const QBOSettings &settings, const Statement &statement, ExportFormat format);
