/*
 * Unit tests for the lenient CSV reading. They check how CSVStatement::foldedKey normalises header
 * cells, and that the hand-edited CSVTables of synonyms, direction headers and languages agree
 * with each other and with that folding. Small inline texts run through CSVStatement::parseLenient
 * and are checked for rows, warnings in order, the effect of invert, and refusals thrown as
 * OstrelError.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "import/csv/csv_statement.h"
#include "import/csv/csv_tables.h"
#include "model/ostrel_error.h"
#include "support/expect_message.h"

namespace {

// Accents fold to their base letter (ä to a, ø to o, ß to ss), case is lowered, camel case splits
// into words, and slashes, underscores and outer spaces become single spaces or vanish. A
// bracketed currency after a name is dropped, yet "(EUR)" alone folds to "eur", and empty stays
// empty.
TEST(CSVFoldedKey, FoldsAccentsCaseCamelCaseAndBracketedCurrency)
{
    const struct {
        std::string cell;
        std::string key;
    } cases[] = {
        {"W\xC3\xA4hrung", "wahrung"},
        {"D\xC3\xA9"
         "bit",
         "debit"},
        {"Bedrag (EUR)", "bedrag"},
        {"Amount (EUR)", "amount"},
        {"Debit (\xC2\xA3)", "debit"},
        {"CreditDebet", "credit debet"},
        {"MutatieSoort", "mutatie soort"},
        {"Naam / Omschrijving", "naam omschrijving"},
        {"Auftraggeber/Empf\xC3\xA4nger", "auftraggeber empfanger"},
        {"Kirjausp\xC3\xA4iv\xC3\xA4", "kirjauspaiva"},
        {"Bel\xC3\xB8"
         "b",
         "belob"},
        {"Stra\xC3\x9F"
         "e",
         "strasse"},
        {"Obci\xC4\x85\xC5\xBC"
         "enia",
         "obciazenia"},
        {"N\xC2\xB0 de transaction", "n de transaction"},
        {"  TRANSACTION_DATE ", "transaction date"},
        {"(EUR)", "eur"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(CSVStatement::foldedKey(c.cell), c.key);
    }
}

// The tables are edited by hand: every key must be written folded, name one column kind in
// all languages together, and name only languages the table of languages knows.
TEST(CSVTables, EveryKeyIsFoldedAndBelongsToOneKind)
{
    // Each folded key mapped to its column kind, across both synonym tables.
    std::map<std::string, CSVTables::ColumnKind> kinds;
    // Splits a space-separated list of language codes and requires each one in
    // CSVTables::languages; an empty list passes.
    const auto known = [](std::string_view codes) {
        size_t start = 0;
        while (start < codes.size()) {
            size_t end = codes.find(' ', start);
            if (end == std::string_view::npos)
                end = codes.size();
            const std::string_view code = codes.substr(start, end - start);
            bool found = false;
            for (const CSVTables::Language &language : CSVTables::languages)
                found = found || language.code == code;
            if (!found)
                return false;
            start = end + 1;
        }
        return true;
    };
    const auto check = [&](const CSVTables::HeaderSynonym &synonym) {
        SCOPED_TRACE(std::string(synonym.key));
        // A key must equal its own folding, or a folded header cell could never match it.
        const std::string folded = CSVStatement::foldedKey(synonym.key);
        EXPECT_EQ(folded, synonym.key);
        EXPECT_TRUE(known(synonym.languages));
        // emplace fails on a second listing, so a key may appear once across the standard and
        // lenient tables together, even with the same kind.
        const auto [at, inserted] = kinds.emplace(folded, synonym.kind);
        EXPECT_TRUE(inserted && at->second == synonym.kind) << "key listed twice";
    };
    for (const CSVTables::HeaderSynonym &synonym : CSVTables::standardSynonyms)
        check(synonym);
    for (const CSVTables::HeaderSynonym &synonym : CSVTables::lenientSynonyms)
        check(synonym);
    // Direction headers must be folded, use known languages, and never share a key with a column
    // synonym.
    for (const CSVTables::DirectionHeader &header : CSVTables::directionHeaders) {
        SCOPED_TRACE(std::string(header.key));
        EXPECT_EQ(CSVStatement::foldedKey(header.key), header.key);
        EXPECT_FALSE(kinds.contains(std::string(header.key))) << "a direction header is also a column name";
        EXPECT_TRUE(known(header.languages));
    }
}

// Only date, description and cents of each row are compared; warnings are compared whole and in
// order.
struct LenientCase {
    std::string name;
    std::string text;
    DateOrder order;
    std::vector<BankRow> rows;
    std::vector<std::string> warnings;
};

TEST(CSVParseLenient, ReadsExportsInOtherLanguages)
{
    // The expectations show the reading's rules. Af and S give negative amounts, Bij and H
    // positive ones. Soll, and Debit accented or not, subtract. An empty description becomes
    // "Transaction". A row date such as 31.12.2013 overrides a month-first choice with its own
    // warning. Dates lose their time of day. Warnings name only the columns matched by lenient
    // names, so a direction column is named in its own clause. A file without header reports
    // 1-based column numbers, here 3, 2 and 5.
    const LenientCase cases[] = {
        {"German",
         "Buchungstag;Verwendungszweck;Betrag\n05.01.2024;Miete;-1.234,56\n",
         DateOrder::dayFirst,
         {{"2024-01-05", "Miete", -123456}},
         {"CSV dates read day first, as chosen; no date proves the order.",
          "Read leniently: German column names (Buchungstag, Verwendungszweck, Betrag)."}},
        {"German debit and credit columns",
         "Kontonummer;Text;Datum;W\xC3\xA4hrung;Soll;Haben\n1;Zinsen;31.12.2013;EUR;0,00;12,23\n"
         "1;Steuer;31.12.2013;EUR;34,56;0,00\n",
         DateOrder::monthFirst,
         {{"2013-12-31", "Zinsen", 1223}, {"2013-12-31", "Steuer", -3456}},
         {"CSV dates read day first, as row 2 shows.",
          "Read leniently: German column names (Kontonummer, Text, Datum, W\xC3\xA4hrung, Soll, Haben)."}},
        {"Dutch with Af Bij",
         "\"Datum\",\"Naam / Omschrijving\",\"Af Bij\",\"Bedrag (EUR)\"\n"
         "\"20200213\",\"Kosten\",\"Af\",\"1,25\"\n\"20200214\",\"Terug\",\"Bij\",\"1,25\"\n",
         DateOrder::monthFirst,
         {{"2020-02-13", "Kosten", -125}, {"2020-02-14", "Terug", 125}},
         {"Read leniently: Dutch column names (Datum, Naam / Omschrijving, Bedrag (EUR)); directions from "
          "the "
          "column Af Bij."}},
        {"Dutch CreditDebet with D and C",
         "Transactiedatum;CreditDebet;Bedrag;Omschrijving\n21-06-2019;D;827,75;Huur\n21-06-2019;C;10,00;\n",
         DateOrder::dayFirst,
         {{"2019-06-21", "Huur", -82775}, {"2019-06-21", "Transaction", 1000}},
         {"Read leniently: Dutch column names (Transactiedatum, Bedrag, Omschrijving); directions from the "
          "column "
          "CreditDebet."}},
        {"German S H",
         "Buchungsdatum;Buchungstext;Umsatz;S/H\n02.01.2024;Kaffee;3,50;S\n03.01.2024;Lohn;100,00;H\n",
         DateOrder::dayFirst,
         {{"2024-01-02", "Kaffee", -350}, {"2024-01-03", "Lohn", 10000}},
         {"CSV dates read day first, as chosen; no date proves the order.",
          "Read leniently: German column names (Buchungsdatum, Buchungstext, Umsatz); directions from the "
          "column "
          "S/H."}},
        {"French with accents",
         "Date de valeur;Libell\xC3\xA9;D\xC3\xA9"
         "bit;Cr\xC3\xA9"
         "dit;Solde\n31.03.2019;Frais;10.00;;100.00\n"
         "28.02.2019;Virement;;240.00;110.00\n",
         DateOrder::dayFirst,
         {{"2019-03-31", "Frais", -1000}, {"2019-02-28", "Virement", 24000}},
         {"Read leniently: French column names (Date de valeur, Libell\xC3\xA9, D\xC3\xA9"
          "bit, Cr\xC3\xA9"
          "dit, "
          "Solde).",
          "Read leniently: the statement's opening and closing balances were taken from the balance "
          "column."}},
        {"Spanish",
         "Fecha,Concepto,Importe\n2024-02-01,Nomina,1500.00\n",
         DateOrder::monthFirst,
         {{"2024-02-01", "Nomina", 150000}},
         {"Read leniently: Spanish column names (Fecha, Concepto, Importe)."}},
        {"Italian",
         "Data operazione;Descrizione;Importo\n2024-02-01;Bonifico;-20,00\n",
         DateOrder::monthFirst,
         {{"2024-02-01", "Bonifico", -2000}},
         {"Read leniently: Italian column names (Data operazione, Descrizione, Importo)."}},
        {"Portuguese, where data is shared by three languages",
         "Data;Descri\xC3\xA7\xC3\xA3o;Valor\n2024-02-01;Compra;-9,99\n",
         DateOrder::monthFirst,
         {{"2024-02-01", "Compra", -999}},
         {"Read leniently: Portuguese column names (Data, Descri\xC3\xA7\xC3\xA3o, Valor)."}},
        {"Polish",
         "Data operacji;Opis operacji;Kwota\n2024-02-01;Przelew;-5,00\n",
         DateOrder::monthFirst,
         {{"2024-02-01", "Przelew", -500}},
         {"Read leniently: Polish column names (Data operacji, Opis operacji, Kwota)."}},
        {"Swedish",
         "Bokf\xC3\xB6ringsdag;Beskrivning;Belopp;Saldo\n2024-02-01;ICA;-120,50;1000,00\n",
         DateOrder::monthFirst,
         {{"2024-02-01", "ICA", -12050}},
         {"Read leniently: Swedish column names (Bokf\xC3\xB6ringsdag, Beskrivning, Belopp, Saldo)."}},
        {"Finnish",
         "Kirjausp\xC3\xA4iv\xC3\xA4;Selite;M\xC3\xA4\xC3\xA4r\xC3\xA4\n01.02.2024;K-Market;-12,00\n",
         DateOrder::dayFirst,
         {{"2024-02-01", "K-Market", -1200}},
         {"CSV dates read day first, as chosen; no date proves the order.",
          "Read leniently: Finnish column names (Kirjausp\xC3\xA4iv\xC3\xA4, Selite, "
          "M\xC3\xA4\xC3\xA4r\xC3\xA4)."}},
        {"standard names that need folding only",
         "Date,Payee,Amount (EUR)\n2024-02-01,Shop,-1.00\n",
         DateOrder::monthFirst,
         {{"2024-02-01", "Shop", -100}},
         {"Read leniently: column names (Amount (EUR))."}},
        {"standard header whose dates carry times",
         "Date,Description,Amount\n2021-09-05 11:32:41,Transfer,-250\n05.09.2021 11:32,Food,-4.85\n",
         DateOrder::dayFirst,
         {{"2021-09-05", "Transfer", -25000}, {"2021-09-05", "Food", -485}},
         {"CSV dates read day first, as chosen; no date proves the order.",
          "Read leniently: dates with a time of day."}},
        {"English layout with a completed date",
         "Type,Started Date,Completed Date,Description,Amount\nCARD,2021-09-03 18:13:48,2021-09-05 "
         "18:22:20,Cafe,-9.5\n",
         DateOrder::monthFirst,
         {{"2021-09-05", "Cafe", -950}},
         {"Read leniently: English column names (Completed Date); dates with a time of day."}},
        {"no header and more than three fields",
         "AT12;Einbehaltene KESt   BG/1;01.01.2014;31.12.2013;-0,42;EUR\n"
         "AT12;Zinsen HABEN        BG/2;01.01.2014;31.12.2013;+1,23;EUR\n",
         DateOrder::dayFirst,
         {{"2014-01-01", "Einbehaltene KESt   BG/1", -42}, {"2014-01-01", "Zinsen HABEN        BG/2", 123}},
         {"Read leniently: a file without header (dates from column 3, descriptions from column 2, amounts "
          "from "
          "column 5)."}},
    };
    for (const LenientCase &c : cases) {
        SCOPED_TRACE(c.name);
        Statement statement;
        // A refusal throws, and ASSERT_NO_THROW ends the test at the first case that fails.
        ASSERT_NO_THROW(statement = CSVStatement::parseLenient(c.text, c.order, false));
        ASSERT_EQ(statement.rows.size(), c.rows.size());
        for (size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(statement.rows[i].date, c.rows[i].date);
            EXPECT_EQ(statement.rows[i].description, c.rows[i].description);
            EXPECT_EQ(statement.rows[i].cents, c.rows[i].cents);
        }
        EXPECT_EQ(statement.warnings, c.warnings);
    }
}

// A direction word settles the sign, so inverting signed amounts leaves those rows alone.
TEST(CSVParseLenient, DirectionWordsIgnoreInvert)
{
    // Inverted: the "Af" row stays -125 because its word sets the sign, while the row with an
    // empty direction turns 2,00 into -200.
    const Statement statement = CSVStatement::parseLenient(
        "Datum;Af Bij;Bedrag\n20200213;Af;1,25\n20200213;;2,00\n", DateOrder::monthFirst, true);
    ASSERT_EQ(statement.rows.size(), 2u);
    EXPECT_EQ(statement.rows[0].cents, -125);
    EXPECT_EQ(statement.rows[1].cents, -200);
}

TEST(CSVParseLenient, KeepsFalseFriendsApartAndRefusesWhatItCannotRead)
{
    // In German exports Valuta is the value date, never the currency.
    const Statement statement = CSVStatement::parseLenient(
        "Valuta;Buchungstext;Betrag\n02.01.2024;Kaffee;-3,50\n", DateOrder::dayFirst, false);
    // The Valuta column is read as a date, so the currency stays empty and the row's date comes
    // from it.
    EXPECT_EQ(statement.currency, "");
    EXPECT_EQ(statement.rows.at(0).date, "2024-01-02");

    // The same message the corpus test accepts for a file whose header can't be read.
    const std::string headerMessage = "CSV needs a Date and Amount header, or Date with Debit and Credit.";
    EXPECT_THROW_MSG(CSVStatement::parseLenient("Foo;Bar;Baz\n1;2;3\n", DateOrder::monthFirst, false),
                     OstrelError, headerMessage);
    // Letters that only a direction header gives meaning to are no direction elsewhere.
    EXPECT_EQ(
        CSVStatement::parseLenient("Datum;Status;Bedrag\n20200213;S;1,25\n", DateOrder::monthFirst, false)
            .rows.at(0)
            .cents,
        125);
    // Two amount columns with cents leave a file without header undecided.
    EXPECT_THROW_MSG(
        CSVStatement::parseLenient("17-06-2022;NL00;x;EUR;130.44;EUR;223.77\n", DateOrder::monthFirst, false),
        OstrelError, headerMessage);
}

}  // namespace
