#pragma once

// What varies between banks' CSV exports, as plain tables: the header names of each column
// kind, the words that say whether money went out or came in, and the languages they come
// from. Someone who knows their bank can add a row here without reading the reader.
//
// Keys are written folded, as the lenient reading compares them: lower case, accents and
// other marks removed (Währung is wahrung, Débit is debit, ß is ss), camelCase split, any
// currency in brackets at the end dropped, and every run of other characters one space. A key
// names one column kind only, in every language together.

#include <string_view>

namespace CSVTables {

// A value date serves as the row's date only where the file has no booking date. The last
// three split what a description column may hold: the counterparty's name, the kind of posting
// (Buchungstext) and the purpose (Verwendungszweck). The standard reading takes the leftmost of
// the four as the description, as it always has; the default reading gives the payee its own
// field and joins the others into the description.
enum class ColumnKind {
    date,
    valueDate,
    description,
    reference,
    amount,
    debit,
    credit,
    balance,
    account,
    currency,
    payee,
    postingType,
    purpose
};

struct Language {
    std::string_view code;
    std::string_view name;  // as the lenient warning names it
};

inline constexpr Language languages[] = {
    {"en", "English"}, {"de", "German"},  {"nl", "Dutch"},      {"fr", "French"},
    {"es", "Spanish"}, {"it", "Italian"}, {"pt", "Portuguese"}, {"pl", "Polish"},
    {"sv", "Swedish"}, {"da", "Danish"},  {"no", "Norwegian"},  {"fi", "Finnish"},
};

struct HeaderSynonym {
    std::string_view key;
    ColumnKind kind;
    std::string_view languages;  // codes separated by spaces; empty for names every language uses
};

using enum ColumnKind;

// The standard reading's own header keys, matched exactly after its plain lower-casing.
inline constexpr HeaderSynonym standardSynonyms[] = {
    {"date", date, "en"},
    {"transaction date", date, "en"},
    {"posting date", date, "en"},
    {"posted date", date, "en"},
    {"post date", date, "en"},
    {"date posted", date, "en"},
    {"trans date", date, "en"},
    {"booking date", date, "en"},
    {"value date", valueDate, "en"},
    {"effective date", date, "en"},
    {"dtposted", date, "en"},

    {"description", description, "en"},
    {"transaction description", description, "en"},
    {"payee", payee, "en"},
    {"payee name", payee, "en"},
    {"merchant", payee, "en"},
    {"merchant name", payee, "en"},
    {"memo", purpose, "en"},
    {"name", payee, "en"},
    {"narrative", description, "en"},
    {"details", description, "en"},
    {"particulars", description, "en"},

    {"reference", reference, "en"},
    {"bank reference", reference, "en"},
    {"reference id", reference, "en"},
    {"reference number", reference, "en"},
    {"reference no", reference, "en"},
    {"fitid", reference, "en"},
    {"transaction id", reference, "en"},
    {"transaction reference", reference, "en"},
    {"id", reference, "en"},
    {"check number", reference, "en"},
    {"cheque number", reference, "en"},

    {"amount", amount, "en"},
    {"transaction amount", amount, "en"},
    {"signed amount", amount, "en"},
    {"net amount", amount, "en"},
    {"trnamt", amount, "en"},

    {"debit", debit, "en"},
    {"debit amount", debit, "en"},
    {"withdrawal", debit, "en"},
    {"withdrawals", debit, "en"},
    {"withdrawals amount", debit, "en"},
    {"payments", debit, "en"},
    {"payments out", debit, "en"},
    {"money out", debit, "en"},
    {"outflow", debit, "en"},
    {"paid out", debit, "en"},
    {"charges", debit, "en"},

    {"credit", credit, "en"},
    {"credit amount", credit, "en"},
    {"deposit", credit, "en"},
    {"deposits", credit, "en"},
    {"deposits amount", credit, "en"},
    {"payments in", credit, "en"},
    {"money in", credit, "en"},
    {"inflow", credit, "en"},
    {"paid in", credit, "en"},

    {"balance", balance, "en"},
    {"running balance", balance, "en"},
    {"ledger balance", balance, "en"},

    {"account", account, "en"},
    {"account number", account, "en"},
    {"account id", account, "en"},

    {"currency", currency, "en"},
    {"currency code", currency, "en"},
};

// Header keys the lenient reading knows besides the standard ones. False friends decide
// against the rarer meaning: "valuta" is the value date of German exports, so it is a date
// everywhere and Dutch and Nordic currency columns go by their longer names.
inline constexpr HeaderSynonym lenientSynonyms[] = {
    // English wordings the standard table lacks.
    {"completed date", date, "en"},
    {"transaction posted date", date, "en"},
    {"partner name", payee, "en"},
    {"counterparty", payee, "en"},
    {"counterparty name", payee, "en"},
    {"narration", purpose, "en"},
    {"reason", purpose, "en"},
    {"posting text", postingType, "en"},
    {"payment reference", reference, "en"},
    {"net", amount, "en"},
    {"iban", account, ""},
    {"account name", account, "en"},
    {"account iban", account, "en"},

    // date
    {"datum", date, "de nl sv"},
    {"buchungstag", date, "de"},
    {"buchungsdatum", date, "de"},
    {"buchung", date, "de"},
    {"valutadatum", valueDate, "de nl"},
    {"valuta", valueDate, "de"},
    {"wertstellung", valueDate, "de"},
    {"wertstellungsdatum", valueDate, "de"},
    {"belegdatum", date, "de"},
    {"transactiedatum", date, "nl"},
    {"boekdatum", date, "nl"},
    {"boekingsdatum", date, "nl"},
    {"rentedatum", valueDate, "nl da no"},
    {"datum transactie", date, "nl"},
    {"date operation", date, "fr"},
    {"date d operation", date, "fr"},
    {"date de l operation", date, "fr"},
    {"date de valeur", valueDate, "fr"},
    {"date valeur", valueDate, "fr"},
    {"date comptable", date, "fr"},
    {"date de comptabilisation", date, "fr"},
    {"fecha", date, "es"},
    {"fecha operacion", date, "es"},
    {"fecha de operacion", date, "es"},
    {"fecha valor", valueDate, "es"},
    {"fecha contable", date, "es"},
    {"data", date, "it pt pl"},
    {"data operazione", date, "it"},
    {"data contabile", date, "it"},
    {"data valuta", valueDate, "it"},
    {"data registrazione", date, "it"},
    {"data movimento", date, "pt"},
    {"data valor", valueDate, "pt"},
    {"data lancamento", date, "pt"},
    {"data de lancamento", date, "pt"},
    {"data operacji", date, "pl"},
    {"data ksiegowania", date, "pl"},
    {"data transakcji", date, "pl"},
    {"data waluty", valueDate, "pl"},
    {"bokforingsdag", date, "sv"},
    {"bokforingsdatum", date, "sv"},
    {"transaktionsdag", date, "sv"},
    {"transaktionsdatum", date, "sv"},
    {"valutadag", valueDate, "sv"},
    {"dato", date, "da no"},
    {"bogforingsdato", date, "da"},
    {"bokforingsdato", date, "no"},
    {"kirjauspaiva", date, "fi"},
    {"arvopaiva", valueDate, "fi"},
    {"maksupaiva", date, "fi"},
    {"paivamaara", date, "fi"},

    // description
    {"verwendungszweck", purpose, "de"},
    {"buchungstext", postingType, "de"},
    {"auftraggeber empfanger", payee, "de"},
    {"empfanger auftraggeber", payee, "de"},
    {"beguenstigter zahlungspflichtiger", payee, "de"},
    {"begunstigter zahlungspflichtiger", payee, "de"},
    {"umsatztext", description, "de"},
    {"text", description, "de sv"},
    {"vorgang", description, "de"},
    {"omschrijving", description, "nl"},
    {"naam omschrijving", description, "nl"},
    {"mededelingen", purpose, "nl"},
    {"naam", payee, "nl"},
    {"naam tegenpartij", payee, "nl"},
    {"tegenrekeninghouder", payee, "nl"},
    {"betaalwijze", postingType, "nl"},
    {"mutatiesoort", postingType, "nl"},
    {"libelle", description, "fr"},
    {"libelle operation", description, "fr"},
    {"libelle de l operation", description, "fr"},
    {"remarque", description, "fr"},
    {"intitule", description, "fr"},
    {"concepto", description, "es"},
    {"descripcion", description, "es"},
    {"movimiento", description, "es"},
    {"descrizione", description, "it"},
    {"causale", description, "it"},
    {"descrizione operazione", description, "it"},
    {"descricao", description, "pt"},
    {"historico", description, "pt"},
    {"descritivo", description, "pt"},
    {"opis", description, "pl"},
    {"tytul", description, "pl"},
    {"opis operacji", description, "pl"},
    {"tytul operacji", description, "pl"},
    {"beskrivning", description, "sv"},
    {"meddelande", description, "sv"},
    {"tekst", description, "da no"},
    {"beskrivelse", description, "da no"},
    {"forklaring", description, "no"},
    {"selite", description, "fi"},
    {"viesti", description, "fi"},
    {"saaja maksaja", payee, "fi"},

    // reference
    {"referenz", reference, "de"},
    {"kundenreferenz", reference, "de"},
    {"kundenreferenz end to end", reference, "de"},
    {"zahlungsreferenz", reference, "de"},
    {"referentie", reference, "nl"},
    {"kenmerk", reference, "nl"},
    {"betalingskenmerk", reference, "nl"},
    {"n de transaction", reference, "fr"},
    {"numero de transaction", reference, "fr"},
    {"referencia", reference, "es pt"},
    {"riferimento", reference, "it"},
    {"numer referencyjny", reference, "pl"},
    {"referens", reference, "sv"},
    {"viite", reference, "fi"},
    {"arkistointitunnus", reference, "fi"},

    // amount
    {"betrag", amount, "de"},
    {"umsatz", amount, "de"},
    {"buchungsbetrag", amount, "de"},
    {"bedrag", amount, "nl"},
    {"transactiebedrag", amount, "nl"},
    {"montant", amount, "fr"},
    {"montant de l operation", amount, "fr"},
    {"importe", amount, "es"},
    {"importo", amount, "it"},
    {"valor", amount, "pt"},
    {"montante", amount, "pt"},
    {"kwota", amount, "pl"},
    {"kwota operacji", amount, "pl"},
    {"suma", amount, "pl"},
    {"belopp", amount, "sv"},
    {"belob", amount, "da"},
    {"belop", amount, "no"},
    {"maara", amount, "fi"},

    // debit: money out
    {"soll", debit, "de"},
    {"belastung", debit, "de"},
    {"debet", debit, "nl da no"},
    {"cargo", debit, "es"},
    {"cargos", debit, "es"},
    {"addebiti", debit, "it"},
    {"uscite", debit, "it"},
    {"debito", debit, "pt"},
    {"debitos", debit, "pt"},
    {"obciazenia", debit, "pl"},
    {"uttag", debit, "sv"},
    {"ut fra konto", debit, "no"},

    // credit: money in
    {"haben", credit, "de"},
    {"gutschrift", credit, "de"},
    {"abono", credit, "es"},
    {"abonos", credit, "es"},
    {"accrediti", credit, "it"},
    {"entrate", credit, "it"},
    {"credito", credit, "pt"},
    {"creditos", credit, "pt"},
    {"uznania", credit, "pl"},
    {"insattning", credit, "sv"},
    {"inn pa konto", credit, "no"},

    // balance
    {"saldo", balance, "de nl es it pt pl sv da no fi"},
    {"kontostand", balance, "de"},
    {"saldo na mutatie", balance, "nl"},
    {"solde", balance, "fr"},
    {"saldo po operacji", balance, "pl"},

    // account
    {"kontonummer", account, "de sv"},
    {"auftragskonto", account, "de"},
    {"konto", account, "de sv"},
    {"rekeningnummer", account, "nl"},
    {"rekening", account, "nl"},
    {"numero de compte", account, "fr"},
    {"compte", account, "fr"},
    {"cuenta", account, "es"},
    {"numero de cuenta", account, "es"},
    {"conto", account, "it"},
    {"conta", account, "pt"},
    {"numer rachunku", account, "pl"},
    {"tili", account, "fi"},

    // currency
    {"wahrung", currency, "de"},
    {"waehrung", currency, "de"},
    {"valutacode", currency, "nl"},
    {"munt", currency, "nl"},
    {"devise", currency, "fr"},
    {"monnaie", currency, "fr"},
    {"monn", currency, "fr"},
    {"divisa", currency, "es it"},
    {"moneda", currency, "es"},
    {"moeda", currency, "pt"},
    {"waluta", currency, "pl"},
    {"valutakod", currency, "sv"},
    {"valuutta", currency, "fi"},
};

// Opening and closing balance lines in the languages of the tables, folded as the keys. The
// default reading takes a record that begins with one of them as a balance line, as the
// standard reading does with its English phrases.
inline constexpr std::string_view openingBalancePhrases[] = {
    "saldo anterior",   "saldo inicial",   "saldo de apertura", "saldo iniziale", "saldo di apertura",
    "saldo precedente", "anfangssaldo",    "alter kontostand",  "alter saldo",    "startsaldo",
    "solde initial",    "solde precedent", "solde d ouverture", "ancien solde",   "beginsaldo",
    "begin saldo",      "saldo begin",     "saldo poczatkowe",  "ingaende saldo", "alkusaldo",
    "primo saldo",      "saldo primo",
};
inline constexpr std::string_view closingBalancePhrases[] = {
    "saldo final",   "saldo actual",     "saldo de cierre",  "saldo finale", "saldo di chiusura",
    "saldo attuale", "endsaldo",         "neuer kontostand", "neuer saldo",  "schlusssaldo",
    "solde final",   "solde de cloture", "nouveau solde",    "eindsaldo",    "eind saldo",
    "saldo eind",    "saldo koncowe",    "utgaende saldo",   "loppusaldo",   "slutsaldo",
    "ultimo saldo",  "saldo ultimo",
};

// Cells of a direction column, compared in lower case: the standard reading knows these four
// words in any column of the header that is not a date, amount, debit, credit or balance.
inline constexpr std::string_view debitWords[] = {"debit", "dr"};
inline constexpr std::string_view creditWords[] = {"credit", "cr"};

// Direction columns in other languages. Their words are often single letters, so they count
// only under a header that says what they mean.
struct DirectionHeader {
    std::string_view key;         // folded, as the synonyms
    std::string_view debitWords;  // lower case, separated by spaces
    std::string_view creditWords;
    std::string_view languages;
};

inline constexpr DirectionHeader directionHeaders[] = {
    {"af bij", "af", "bij", "nl"},
    {"bij af", "af", "bij", "nl"},
    {"credit debet", "d debet", "c credit", "nl"},
    {"debet credit", "d debet", "c credit", "nl"},
    {"soll haben", "s soll", "h haben", "de"},
    {"s h", "s soll", "h haben", "de"},
    {"d k", "d", "k", "de"},
    {"d c", "d", "c", "en"},
    {"debit credit", "d debit", "c credit", "en"},
    {"cr dr", "d dr db debit", "c cr credit", "en"},
};

}  // namespace CSVTables
