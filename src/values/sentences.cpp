/*
 * Decides whether a message is one of the program's own sentences. A message counts if it is
 * byte-for-byte an entry of a fixed list, or if it wholly matches one of a list of ICU patterns
 * for sentences that carry numbers, dates, amounts or quoted text. isKnown first removes one
 * leading "File N: " tag and then hands the rest to isSentence. isSentence tries the fixed list by
 * plain equality before it runs any pattern. Both tables are constexpr arrays of string_view,
 * built at compile time and only read; compiling and caching the patterns is left to
 * OstrelPattern.
 */
#include "model/sentences.h"

#include <algorithm>
#include <iterator>

#include "values/pattern.h"

namespace KnownMessages {
namespace {

// Compared by exact byte equality, so case, spacing and final punctuation must be exactly what the
// readers and writers emit; "the statement could not be read." matches only with its lower-case
// start. Adjacent literals join into one entry with nothing between them, so a space must end one
// piece or begin the next: "the " followed by "bank's" reads "the bank's". A sentence's counted or
// plural forms belong in numberedMessages; only "1 row that two statements both hold was kept
// once." is here.
constexpr std::string_view fixedMessages[] = {
    "BAI2 account trailer total or record count differs from the records.",
    "BAI2 file trailer total or counts differ from the records.",
    "BAI2 group trailer total or counts differ from the records.",
    "No complete BAI2 file with an account was found.",
    "CSV contains multiple accounts.",
    "CSV contains multiple currencies.",
    "CSV has an unclosed quoted field.",
    "CSV needs a Date and Amount header, or Date with Debit and Credit.",
    "Malformed quoted CSV field.",
    "No valid transactions were found in the CSV.",
    "The camt XML declares entities or an external DTD, which are refused for safety.",
    "The camt XML nests its elements too deeply.",
    "No camt statement, report or notification with entries or balances was found.",
    "MT940 has no opening or closing ledger balance.",
    "No MT940 statement was found.",
    "No readable date, description and amount rows were found in this PDF.",
    "The text layer of this PDF does not read as words and numbers: its fonts map the characters to other "
    "codes. Import the bank's CSV export, or print the PDF to a new PDF file and import that.",
    "Open an unlocked bank statement PDF.",
    "The file is damaged or is not a PDF, so it cannot be read.",
    "The text of this PDF was recognised from a scanned image, and no statement table can be read from it. "
    "Import the bank's CSV export, or download the statement from online banking as a PDF with text.",
    "The pages of this PDF hold no text, only images such as a scan, so nothing on them can be read. Import "
    "the "
    "bank's CSV export, or download the statement from online banking as a PDF with text.",
    "Review PDF-extracted rows against the original statement before export.",
    "The PDF has no usable text layer. Import a bank CSV or a text-layer statement.",
    "This PDF has separate debit and credit columns. Export a bank CSV to preserve signs.",
    "Reading the PDF took too long, so it was stopped.",
    "The PDF reader stopped unexpectedly on this file.",
    "The PDF reader program is missing from this installation.",
    "The PDF reader could not be confined, so the PDF was not opened.",
    "The PDF holds more than 64 MiB of text.",
    "The PDF holds more than 4,000,000 words.",
    "The rows agree with the statement's balances.",
    "The import was cancelled; nothing of it was kept.",
    "No opening and closing balances were found on the statement, so the rows could not be checked against "
    "them.",
    "The rows add up to more than can be checked: check the rows against the PDF.",
    "The rows of the text reading do not reach the printed closing balance.",
    "The PDF holds more than 1,000,000 lines of text.",
    "Choose a regular file to save the statement to.",
    // Only where the system's SHA-256 cannot run.
    "SHA-256 is not available.",
    "SHA-256 failed.",
    "The statement could not be saved.",
    "The statement could not be saved. The folder is on a read-only disk.",
    "The statement could not be saved. You may not write to that folder.",
    "The statement could not be saved. The disk is full.",
    "The statement could not be saved. The folder no longer exists.",
    "The network filter could not be installed, so the program does not start: statements must not leave "
    "this "
    "computer.",
    "Select a regular file up to 32 MiB.",
    "Unsupported file extension.",
    "Unsupported text encoding.",
    "The file is missing.",
    "The file changed while it was read, so nothing of it was imported.",
    "the statement could not be read.",
    "Debit exceeds the supported range.",
    "The balance difference exceeds the supported range.",
    "The statement balance exceeds the supported range.",
    "Enter a valid account ID, bank ID, currency, institution, INTU.BID and stated closing balance.",
    "Enter the QuickBooks bank settings.",
    "Export requires at least one transaction with a valid ISO date.",
    "This statement could not be encoded as OFX SGML.",
    "This statement could not be encoded in Windows-1252.",
    "Enter a valid account ID, bank ID, currency and stated closing balance.",
    "Only statements of one account and currency can be combined.",
    "1 row that two statements both hold was kept once.",
    "Xero CSV requires at most 100,000 rows with no zero-amount transactions.",
    "No OFX bank or credit card statement was found.",
    "OFX investment statements are not supported. Import a bank or credit card statement.",
    "The OFX file ends before its statement is complete.",
    "The OFX file holds the bank's error response instead of a statement.",
    "The investment statement in this OFX file was not read.",
    "CSV dates mix day-first and month-first forms.",
    "PDF dates mix day-first and month-first forms.",
    "No repeats were removed: the statement's balances account for every row.",
    "The mapping needs a Date column.",
    "The mapping needs an Amount column, or Debit and Credit columns.",
    "The mapping needs either an Amount column or Debit and Credit columns, not both.",
    "The Direction column needs the words that mean money out and money in.",
    "The file has no records to read.",
};

// Sentences that carry a line number, record number or record code.
constexpr std::string_view numberedMessages[] = {
    "^The rows add up to -?[0-9]+\\.[0-9]{2}, but the statement's balances differ by -?[0-9]+\\.[0-9]{2}: "
    "check "
    "the rows against the file\\.$",
    "^MT940 line [1-9][0-9]* has an invalid (?:balance or currency|transaction)\\.$",
    "^camt line [1-9][0-9]*(?:, column [1-9][0-9]*,)? has (?:an invalid amount|an amount in fractions of a "
    "cent|an invalid credit or "
    "debit "
    "indicator|an invalid date|an entry without a booking or value date|an amount in a currency other than "
    "the "
    "statement's|an entry too large to read)\\.$",
    "^The camt XML is not well-formed at line [1-9][0-9]*(?:, column [1-9][0-9]*)?\\.$",
    "^(?:1 pending camt entry was|[1-9][0-9]* pending camt entries were) skipped\\.$",
    "^(?:1 camt entry given for information only was|[1-9][0-9]* camt entries given for information only "
    "were) "
    "skipped\\.$",
    "^(?:1 camt entry without a booking or value date was|[1-9][0-9]* camt entries without a booking or "
    "value "
    "date were) given the closing balance date\\.$",
    "^(?:1 camt entry in another currency was read at its amount|[1-9][0-9]* camt entries in another "
    "currency "
    "were read at their amounts) in the account's currency\\.$",
    "^BAI2 record [^\\n]* on line [1-9][0-9]* is out of order or incomplete\\.$",
    "^BAI2 line [1-9][0-9]* (?:contains an unsupported record type|has a transaction type outside the "
    "supported credit/debit ranges|has an invalid account summary|has an invalid summary amount|has an "
    "invalid transaction code or amount|has an unsupported funds availability type|has invalid distributed "
    "funds availability)\\.$",
    "^BAI2 account on line [1-9][0-9]* has an invalid currency code\\.$",
    "^BAI2 amount on line [1-9][0-9]* contains a fractional cent\\.$",
    "^BAI2 record (?:01|02|03|16|88|49|98|99) on line [1-9][0-9]* has more than 10,000 fields(?: with its "
    "continuations)?\\.$",
    "^The camt XML (?:has an element with more than 256 attributes|has an element with more than 32 "
    "namespace "
    "declarations|uses more than 4,096 distinct names, far more than a statement holds) \\(line "
    "[1-9][0-9]*(?:, "
    "column [1-9][0-9]*)?\\)\\.$",
    "^CSV has an unclosed quoted field, opened on line [1-9][0-9]*\\.$",
    "^(?:1 OFX statement without transactions or a balance was|[1-9][0-9]* OFX statements without "
    "transactions or a balance were) left out\\.$",
    "^CSV row [1-9][0-9]* skipped because its date or amount is invalid\\.$",
    "^Statement [1-9][0-9]* closes at -?[0-9]+\\.[0-9]{2} but Statement [1-9][0-9]* opens at "
    "-?[0-9]+\\.[0-9]{2}"
    "(?: \\(a difference of -?[0-9]+\\.[0-9]{2}\\))?\\.$",
    "^[1-9][0-9]* rows that two statements both hold were kept once\\.$",
    "^The rows of [0-9]{4}-[0-9]{2}-[0-9]{2} do not fit in one file of the chosen size\\.$",
    "^PDF text line [1-9][0-9]* looks like an unreadable transaction\\.$",
    "^OFX transaction [1-9][0-9]* has (?:an invalid posting date|an invalid amount|an amount with a fraction "
    "of a cent)\\.$",
    "^OFX statement [1-9][0-9]* has (?:an invalid ledger balance|a ledger balance with a fraction of a "
    "cent)\\.$",
    "^CSV dates read (?:day|month) first, as row [1-9][0-9]* shows\\.$",
    "^CSV dates read (?:day|month) first(?:, as (?:chosen|the [^;\\n]+ suggests?))?; no date proves the "
    "order\\.$",
    "^[1-9][0-9]{0,2}(?:,[0-9]{3})* rows were skipped because their date or amount is invalid, the first at "
    "rows [1-9][0-9]*(?:, [1-9][0-9]*)* and [1-9][0-9]*\\.$",
    "^The amount of CSV row [1-9][0-9]* does not match the change in the balance column\\.$",
    "^The amounts of [1-9][0-9]{0,2}(?:,[0-9]{3})* CSV rows do not match the change in the balance column, "
    "the first at row [1-9][0-9]*\\.$",
    "^CSV amounts take their sign from the debit and credit words of column [1-9][0-9]*, as row [1-9][0-9]* "
    "shows\\.$",
    "^PDF dates read (?:day|month) first, as text line [1-9][0-9]* shows\\.$",
    "^(?:1 row was removed as a repeat of an earlier row|[1-9][0-9,]* rows were removed as repeats of "
    "earlier rows) with the same reference, date and amount\\.$",
    "^(?:1 row without a reference was removed as a repeat of an earlier row|[1-9][0-9,]* rows without a "
    "reference were removed as repeats of earlier rows) with the same date, amount and description\\.$",
    "^All [1-9][0-9]* amounts are money (?:in\\. If this is a card export that writes purchases as positive "
    "amounts|out\\. If the bank writes money in as negative amounts), turn (?:on|off) \"Invert signed "
    "amounts "
    "on import\"\\.$",
    "^The rows add up to -?[0-9]+\\.[0-9]{2}, but the statement's balances differ by -?[0-9]+\\.[0-9]{2}: "
    "check the rows against the PDF\\.$",
    "^PDF text line [1-9][0-9]* (?:heads a money-in or money-out column, which the text reading "
    "does not tell apart|ends in an amount with a credit or debit mark that the text reading does "
    "not read)\\.$",
    "^PDF page [1-9][0-9]*: the (?:row dated [0-9]{4}-[0-9]{2}-[0-9]{2} has no amount|date of the "
    "row \"[^\"]*\" cannot be read), so it was left out\\.$",
    "^PDF page [1-9][0-9]*: the date \"[^\"]*\" cannot be read, so the row dated "
    "[0-9]{4}-[0-9]{2}-[0-9]{2} takes the date of the row above\\.$",
    "^Read with the profile \"[^\"\\n]+\"\\.$",
    "^(?:1 record was|[1-9][0-9]{0,2}(?:,[0-9]{3})* records were) skipped because column [1-9][0-9]* holds "
    "\"[^\"\\n]*\"\\.$",
    "^The CSV holds [1-9][0-9]* accounts in its account column, each read as a statement of its own\\.$",
    "^The profile \"[^\"\\n]+\" recognised the file but could not read it \\([^\\n]+\\), so it was read "
    "without it\\.$",
    "^The profile file \"[^\"\\n]+\" was skipped: [^\\n]+\\.$",
    "^The mapping gives two columns the role [A-Z][a-z]+; choose one of them\\.$",
    "^The mapping reads column [1-9][0-9]*, but the file's (?:header|first record) has only [0-9]+ "
    "columns?\\.$",
    "^The mapping passes over [0-9]+ lines, but the file has no records below them\\.$",
    "^The date pattern \"[^\"\\n]*\" needs a day \\(d\\), a month \\(M\\) and a year \\(y\\)\\.$",
    "^The encoding \"[^\"\\n]*\" is not one Ostrel can read\\.$",
    "^The file is not written in [^\\n]+\\.$",
    // Each lenient reading names what it allowed in a sentence of its own.
    "^Read leniently: [^\\n]+\\.$",
};

// True when the message, already stripped of any file tag, is one of the known sentences. The
// fixed table comes first because equality costs less than a regular expression and most messages
// carry no number. Only on a miss are the patterns run, one after another, until the first that
// matches.
bool isSentence(std::string_view message)
{
    // An empty message is never a sentence; returning here spares the linear search and every
    // pattern match.
    if (message.empty())
        return false;
    // A linear search. string_view equality compares lengths first, so most entries are passed
    // over without reading their bytes, and a duplicate entry would change no result.
    if (std::find(std::begin(fixedMessages), std::end(fixedMessages), message) != std::end(fixedMessages))
        return true;
    // OstrelPattern::matches looks for a match anywhere, so each pattern carries ^ and $ to cover
    // the whole message; without them a message that merely contained a sentence would pass.
    // Matching is case-sensitive. Counts follow each pattern's own form: "1,234 rows were skipped
    // because their date or amount is invalid" passes [1-9][0-9]{0,2}(?:,[0-9]{3})*, but "1234
    // rows" does not. Amounts need two decimals, so "-12.50" passes and "12.5" does not. A pattern
    // that fails to compile matches nothing, so its sentences would count as unknown.
    return std::any_of(std::begin(numberedMessages), std::end(numberedMessages),
                       [&](std::string_view pattern) { return OstrelPattern::matches(pattern, message); });
}

}  // namespace

// True when the message is a known sentence, either bare or behind one leading "File N: " tag,
// where N starts with a digit from 1 to 9. Only that tag is removed. Any other prefix, a trailing
// space or a second tag leaves text that no entry matches.
bool isKnown(std::string_view message)
{
    // Starts as the whole message so that an untagged message reaches isSentence unchanged.
    std::string_view sentence = message;
    // The pattern is anchored at the start, so group 0 is exactly the tag and its size is the
    // number of bytes to drop. For example, "File 2: The file is missing." loses the 8 bytes of
    // "File 2: " and leaves "The file is missing.". "File 0: " and "File 02: " do not match, so
    // such messages are checked whole and fail, since no sentence begins with "File".
    if (const auto groups = OstrelPattern::firstMatchGroups("^File [1-9][0-9]*: ", message))
        sentence.remove_prefix((*groups)[0].size());
    // The number in the tag is not checked further; only the text after it decides the result.
    return isSentence(sentence);
}

}  // namespace KnownMessages
