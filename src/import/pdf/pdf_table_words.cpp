/*
 * Classifies the words and lines of a statement's printed table: which column a header names, and
 * whether a line is a total, an opening or closing balance label, or a credit or debit section
 * heading. Every test works on text already passed through fold, so the phrase tables are written
 * in folded form. Column headers are looked up in one map built once from the printed keys here
 * and the CSV synonym tables. headerKinds reads a line by taking, at each word, the longest phrase
 * of up to four words that is a key.
 */
#include "import/pdf/pdf_table_words.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include <unicode/utf8.h>

namespace PDFTableWords {

namespace {

using CSVTables::ColumnKind;

// Printed headers that CSV exports do not use: Dutch statements head their columns Af and
// Bij, British ones Paid in and Withdrawn, Indian ones abbreviate Amount.
struct ExtraKey {
    std::string_view key;
    ColumnKind kind;
};
// These are copied into the key map before the CSV synonyms, so where a key appears in both, the
// kind given here wins.
constexpr ExtraKey printedKeys[] = {
    {"af", ColumnKind::debit},
    {"bij", ColumnKind::credit},
    {"withdrawn", ColumnKind::debit},
    {"withdrawal amt", ColumnKind::debit},
    {"withdrawal amount", ColumnKind::debit},
    {"debits", ColumnKind::debit},
    {"debit amt", ColumnKind::debit},
    {"credits", ColumnKind::credit},
    {"credit amt", ColumnKind::credit},
    {"deposit amt", ColumnKind::credit},
    {"deposit amount", ColumnKind::credit},
    {"debit eur", ColumnKind::debit},
    {"credit eur", ColumnKind::credit},
    {"closing balance", ColumnKind::balance},
    {"balance amt", ColumnKind::balance},
    {"running balance", ColumnKind::balance},
    {"tran date", ColumnKind::date},
    {"txn date", ColumnKind::date},
    {"trans date", ColumnKind::date},
    {"transaction date", ColumnKind::date},
    {"post date", ColumnKind::date},
    {"posting date", ColumnKind::date},
    {"value dt", ColumnKind::valueDate},
    {"value date", ColumnKind::valueDate},
    {"valeur", ColumnKind::valueDate},
    {"wert", ColumnKind::valueDate},
    {"valuta", ColumnKind::valueDate},
    {"narration", ColumnKind::description},
    {"transaction details", ColumnKind::description},
    {"transaction", ColumnKind::description},
    {"details", ColumnKind::description},
    {"particulars", ColumnKind::description},
    {"nature de l operation", ColumnKind::description},
    {"operation", ColumnKind::description},
    {"buchungstext", ColumnKind::description},
    {"verwendungszweck", ColumnKind::description},
    {"merchant", ColumnKind::description},
    {"amount", ColumnKind::amount},
    {"description of transactions", ColumnKind::description},
    {"bu tag", ColumnKind::date},
    {"wir haben fur sie gebucht", ColumnKind::description},
    {"vorgang buchungsinformation", ColumnKind::description},
};

// Header words that name the currency of a money column rather than the column: "Belastung in
// EUR", "Amount (USD)".
constexpr std::string_view currencyWords[] = {"eur", "usd", "gbp", "chf", "sek", "nok", "dkk", "pln",
                                              "inr", "sgd", "aud", "cad", "jpy", "czk", "huf", "rs"};

// The map is built once, on the first call. emplace keeps the first entry for a key, so printed
// keys take precedence over standard synonyms, and standard synonyms over lenient ones.
const std::unordered_map<std::string, ColumnKind> &keys()
{
    static const std::unordered_map<std::string, ColumnKind> map = [] {
        std::unordered_map<std::string, ColumnKind> all;
        for (const ExtraKey &key : printedKeys)
            all.emplace(key.key, key.kind);
        for (const auto &synonym : CSVTables::standardSynonyms)
            all.emplace(synonym.key, synonym.kind);
        for (const auto &synonym : CSVTables::lenientSynonyms)
            all.emplace(synonym.key, synonym.kind);
        return all;
    }();
    return map;
}

// Splits folded text at spaces and skips empty pieces. The views point into `folded`, which must
// outlive them.
std::vector<std::string_view> wordsOf(std::string_view folded)
{
    std::vector<std::string_view> words;
    size_t start = 0;
    while (start < folded.size()) {
        size_t end = folded.find(' ', start);
        if (end == std::string_view::npos)
            end = folded.size();
        if (end > start)
            words.push_back(folded.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// Matches a whole-word prefix: "total" matches "total" and "total due" but not "totals", which is
// why the lists spell out such forms.
bool startsWithPhrase(std::string_view folded, std::string_view phrase)
{
    return folded.starts_with(phrase) && (folded.size() == phrase.size() || folded[phrase.size()] == ' ');
}

template <size_t N> bool startsWithAny(std::string_view folded, const std::string_view (&phrases)[N])
{
    return std::any_of(std::begin(phrases), std::end(phrases),
                       [&](std::string_view phrase) { return startsWithPhrase(folded, phrase); });
}

// "carried forward" and "balance carried forward" are also closing phrases; cellBalanceLabel
// therefore gives them no grid label.
constexpr std::string_view totalPhrases[] = {
    "total",    "totals",        "subtotal",        "sub total",
    "summe",    "gesamt",        "sous total",      "total des",
    "totaal",   "suma",          "totale",          "summa",
    "yhteensa", "i alt",         "carried forward", "balance carried forward",
    "ubertrag", "a reporter",    "report a",        "saldo a riportare",
    "totalt",   "zwischensumme",
};

// Written in folded form, where an apostrophe becomes a space, as in "last month s balance" and
// "solde d ouverture".
constexpr std::string_view openingPhrases[] = {
    "opening balance",
    "beginning balance",
    "previous balance",
    "balance brought forward",
    "brought forward",
    "balance forward",
    "start balance",
    "starting balance",
    "balance b f",
    "alter kontostand",
    "kontostand alt",
    "saldo vorher",
    "alter saldo",
    "saldo alt",
    "ancien solde",
    "solde precedent",
    "solde initial",
    "solde d ouverture",
    "saldo anterior",
    "saldo inicial",
    "saldo iniziale",
    "saldo precedente",
    "vorheriger saldo",
    "anfangssaldo",
    "beginsaldo",
    "vorige saldo",
    "previous statement balance",
    "last month s balance",
    "balance from previous statement",
};

constexpr std::string_view closingPhrases[] = {
    "closing balance", "ending balance",   "new balance", "balance carried forward",
    "carried forward", "balance c f",      "end balance", "neuer kontostand",
    "kontostand neu",  "neuer saldo",      "saldo neu",   "endsaldo",
    "nouveau solde",   "solde final",      "saldo final", "saldo actual",
    "saldo finale",    "saldo attuale",    "eindsaldo",   "nieuwe saldo",
    "schlusssaldo",    "total amount due", "total dues",
};

// Labels whose kind depends on where they stand: the balance at a date.
constexpr std::string_view eitherPhrases[] = {
    "solde crediteur au", "solde debiteur au", "solde au",      "saldo al",   "saldo am",  "kontostand am",
    "kontostand vom",     "balance as of",     "balance as at", "balance on", "saldo per", "saldo op",
};

constexpr std::string_view creditSections[] = {
    "deposits and other credits", "deposits and additions",     "deposits", "other credits", "credits",
    "payments and credits",       "payments and other credits", "money in", "gutschriften",  "eingange",
    "credits and deposits",
};

constexpr std::string_view debitSections[] = {
    "withdrawals and other debits",
    "other debits",
    "withdrawals",
    "debits",
    "checks paid",
    "cheques paid",
    "electronic withdrawals",
    "purchases",
    "fees",
    "money out",
    "belastungen",
    "ausgange",
    "purchases and adjustments",
    "withdrawals and subtractions",
    "card transactions",
};

// The Latin-1 and Latin Extended-A letters of the tables' languages without their marks.
std::string_view plainLetter(UChar32 c)
{
    static const struct {
        UChar32 from, to;
        const char *plain;
    } letters[] = {
        {0xC0, 0xC5, "a"},   {0xC6, 0xC6, "ae"},   {0xC7, 0xC7, "c"},   {0xC8, 0xCB, "e"},
        {0xCC, 0xCF, "i"},   {0xD1, 0xD1, "n"},    {0xD2, 0xD6, "o"},   {0xD8, 0xD8, "o"},
        {0xD9, 0xDC, "u"},   {0xDD, 0xDD, "y"},    {0xDF, 0xDF, "ss"},  {0xE0, 0xE5, "a"},
        {0xE6, 0xE6, "ae"},  {0xE7, 0xE7, "c"},    {0xE8, 0xEB, "e"},   {0xEC, 0xEF, "i"},
        {0xF1, 0xF1, "n"},   {0xF2, 0xF6, "o"},    {0xF8, 0xF8, "o"},   {0xF9, 0xFC, "u"},
        {0xFD, 0xFD, "y"},   {0xFF, 0xFF, "y"},    {0x104, 0x105, "a"}, {0x106, 0x107, "c"},
        {0x118, 0x119, "e"}, {0x141, 0x142, "l"},  {0x143, 0x144, "n"}, {0x15A, 0x15B, "s"},
        {0x179, 0x17C, "z"}, {0x152, 0x153, "oe"}, {0x160, 0x161, "s"}, {0x17D, 0x17E, "z"},
    };
    // Ranges are inclusive, and the first range holding c gives its spelling. A code point outside
    // every range gives an empty view, which fold treats as a separator.
    for (const auto &letter : letters)
        if (c >= letter.from && c <= letter.to)
            return letter.plain;
    return {};
}

}  // namespace

// Lowers ASCII letters, keeps digits and spells listed marked letters plainly. Every other
// character, including invalid UTF-8 (c below zero), becomes a separator, and a run of separators
// gives one space: "  Paid-In (EUR) " folds to "paid in eur".
std::string fold(std::string_view text)
{
    std::string result;
    result.reserve(text.size());
    bool space = false;
    const int64_t length = static_cast<int64_t>(text.size());
    for (int64_t i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(text.data(), i, length, c);
        std::string_view plain;
        char ascii = 0;
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            ascii = static_cast<char>(c);
        else if (c >= 'A' && c <= 'Z')
            ascii = static_cast<char>(c - 'A' + 'a');
        else if (c >= 0xC0)
            plain = plainLetter(c);
        if (!ascii && plain.empty()) {
            // This only notes a pending space, which is written before the next kept character;
            // separators at the start or end therefore leave none.
            space = !result.empty();
            continue;
        }
        if (space)
            result += ' ';
        space = false;
        if (ascii)
            result += ascii;
        else
            result += plain;
    }
    return result;
}

// Tries the exact folded header first. Failing that, it cuts a trailing currency word joined by "
// in " or by a space: "withdrawn in gbp" is looked up as "withdrawn" and gives debit.
std::optional<ColumnKind> columnKind(std::string_view folded)
{
    const auto &map = keys();
    const auto found = map.find(std::string(folded));
    if (found != map.end())
        return found->second;
    for (std::string_view currency : currencyWords) {
        for (std::string_view joint : {" in ", " "}) {
            const std::string suffix = std::string(joint) + std::string(currency);
            // The header must be longer than the suffix, so a currency word alone is never cut
            // down to an empty key.
            if (folded.size() > suffix.size() && folded.ends_with(suffix)) {
                const auto without = map.find(std::string(folded.substr(0, folded.size() - suffix.size())));
                if (without != map.end())
                    return without->second;
            }
        }
    }
    return std::nullopt;
}

namespace {

// Records which kinds a header line names; amount, balance and description headers are matched but
// not recorded.
struct HeaderKinds {
    bool date = false, debit = false, credit = false;
};

// At each word it tries phrases from four words down to one. It takes the first phrase that is a
// key and moves past it, or moves one word on when none is. "Tran Date Debits Credits" sets all
// three flags through "tran date", "debits" and "credits".
HeaderKinds headerKinds(std::string_view line)
{
    HeaderKinds kinds;
    // A header is a handful of words without figures; prose that mentions credit and debit
    // is longer.
    if (line.size() > 200 ||
        std::any_of(line.begin(), line.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return kinds;
    const std::string folded = fold(line);
    const std::vector<std::string_view> words = wordsOf(folded);
    if (words.empty() || words.size() > 16)
        return kinds;
    bool &date = kinds.date, &debit = kinds.debit, &credit = kinds.credit;
    for (size_t start = 0; start < words.size();) {
        size_t taken = 0;
        for (size_t length = std::min<size_t>(4, words.size() - start); length > 0 && !taken; --length) {
            // Words stand one space apart in `folded`, so the span from the first word's start to
            // the last word's end is the phrase exactly as the key map spells it.
            const std::string_view phrase(words[start].data(),
                                          words[start + length - 1].end() - words[start].begin());
            if (const std::optional<ColumnKind> kind = columnKind(phrase)) {
                date = date || *kind == ColumnKind::date || *kind == ColumnKind::valueDate;
                debit = debit || *kind == ColumnKind::debit;
                credit = credit || *kind == ColumnKind::credit;
                taken = length;
            }
        }
        start += taken ? taken : 1;
    }
    return kinds;
}

}  // namespace

// True only when one line names a date column, a debit column and a credit column.
bool namesDebitAndCreditColumns(std::string_view line)
{
    const HeaderKinds kinds = headerKinds(line);
    return kinds.date && kinds.debit && kinds.credit;
}

// This is the looser test: "Tran Date Withdrawn" passes here but fails namesDebitAndCreditColumns.
bool namesMoneyColumn(std::string_view line)
{
    const HeaderKinds kinds = headerKinds(line);
    return kinds.date && (kinds.debit || kinds.credit);
}

bool isTotalLine(std::string_view folded)
{
    return startsWithAny(folded, totalPhrases);
}

// Matches whole-word prefixes, so a label followed by its date or figure still matches, and the
// date-bound labels are tried first. "saldo alt 100" is opening, not either, because "saldo al"
// must be followed by a space.
BalanceLabel balanceLabel(std::string_view folded)
{
    if (startsWithAny(folded, eitherPhrases))
        return BalanceLabel::either;
    if (startsWithAny(folded, openingPhrases))
        return BalanceLabel::opening;
    if (startsWithAny(folded, closingPhrases))
        return BalanceLabel::closing;
    return BalanceLabel::none;
}

// A grid cell holds just its label, so a phrase must equal the cell exactly. Total phrases give
// none except "total dues"; "total amount due" starts with "total" and so gives none too.
BalanceLabel cellBalanceLabel(std::string_view folded)
{
    auto named = [&](const auto &phrases) {
        return std::find(std::begin(phrases), std::end(phrases), folded) != std::end(phrases);
    };
    // "Balance carried forward" and its kin also end a page's table: no grid label.
    if (named(eitherPhrases) || (isTotalLine(folded) && folded != "total dues"))
        return BalanceLabel::none;
    if (named(openingPhrases))
        return BalanceLabel::opening;
    if (named(closingPhrases))
        return BalanceLabel::closing;
    return BalanceLabel::none;
}

// Returns +1 for a credit section heading, -1 for a debit one and 0 otherwise. The whole folded
// line must equal the heading, so "deposits" matches but "deposits 1" does not.
int sectionSign(std::string_view folded)
{
    for (std::string_view phrase : creditSections)
        if (folded == phrase)
            return 1;
    for (std::string_view phrase : debitSections)
        if (folded == phrase)
            return -1;
    return 0;
}

}  // namespace PDFTableWords
