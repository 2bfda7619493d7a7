#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/mt940/mt940_narrative.h"
#include "import/mt940/mt940_statement.h"

namespace {

struct NarrativeCase {
    const char *text;
    const char *payee;
    const char *description;  // nullptr: the text is left to the standard description
};

}  // namespace

// Each structured form as banks write it, with the lines already joined.
TEST(MT940Narrative, ReadsPayeeAndPurposeOfEachForm)
{
    const NarrativeCase cases[] = {
        // German subfields: posting text, purpose over several subfields, the name in two.
        {"005?00LASTSCHRIFT/BELAST.?109075?20KARTENZAHLUNG?21PENNY MUENCHEN?32PENNY SAGT DANKE",
         "PENNY SAGT DANKE", "LASTSCHRIFT/BELAST. - KARTENZAHLUNG PENNY MUENCHEN"},
        // A full 27-character subfield runs on in the next one without a space.
        {"166?00GUTSCHRIFT?20Rechnung 2024-0017 vom 03.0?211.2024?32Projektgemeinschaft Musterm?33ann GmbH",
         "Projektgemeinschaft Mustermann GmbH", "GUTSCHRIFT - Rechnung 2024-0017 vom 03.01.2024"},
        // SEPA markers: the purpose is SVWZ+, the references and the ultimate party are dropped.
        {"106?00KARTENZAHLUNG?20EREF+4711?21MREF+M-1?22CRED+DE98ZZZ09999999999?23SVWZ+Miete Januar?24ABWA+"
         "Hausverwaltung?32Max Mustermann",
         "Max Mustermann", "KARTENZAHLUNG - Miete Januar"},
        // References alone, without posting text, are kept rather than nothing.
        {"?20EREF+4711?32Shop", "Shop", "EREF+4711"},
        // Only a name: the name describes the row.
        {"166?30SPKRDE33XXX?31DE59320500000001908722?32CHRISTIAN BENDT", "CHRISTIAN BENDT",
         "CHRISTIAN BENDT"},
        // Dutch keywords, with an empty ORDP/BENM and a slash inside the remittance text.
        {"/TRTP/SEPA OVERBOEKING/IBAN/NL61RABO0242424242/BIC/RABONL2U/NAME/J. Jansen/REMI/Factuur 12/3/EREF/"
         "NOTPROVIDED",
         "J. Jansen", "SEPA OVERBOEKING - Factuur 12/3"},
        {"/EREF/1134027115/ORDP//NAME/BEDRIJF NV/ADDR/STRAATWEG 68/REMI/Ref: 201302-080/ISDT/2013-04-04",
         "BEDRIJF NV", "Ref: 201302-080"},
        // ING: the counterparty's third field is the name; unstructured remittance after USTD//.
        {"/EREF/NOTPROVIDED//CNTP/NL57ABNA0876543211/ABNANL2A/B Bert///REMI/USTD//22-08-2014 Omschrijving/",
         "B Bert", "22-08-2014 Omschrijving"},
        {"/REMI/STRD/CUR/1234567890123456/", "", "1234567890123456"},
        // SEPA purpose text without subfields.
        {"EREF+X-1 SVWZ+Beitrag 2024", "", "Beitrag 2024"},
        // Free text, and slashes that are no keywords, stay with the standard description.
        {"BEA   NR:XXX1234   21.05.11/12.54 DIRCKIII FIL2500 KATWIJK,PAS999", "", nullptr},
        {"/PT/FT/PY/SOMETHING FOO BAR", "", nullptr},
        {"", "", nullptr},
    };
    for (const NarrativeCase &test : cases) {
        SCOPED_TRACE(test.text);
        const std::optional<MT940Narrative::Reading> reading = MT940Narrative::read(test.text);
        if (!test.description) {
            EXPECT_FALSE(reading.has_value());
            continue;
        }
        ASSERT_TRUE(reading.has_value());
        EXPECT_EQ(reading->payee, test.payee);
        EXPECT_EQ(reading->description, test.description);
    }
}

// Lines cut at the width run on directly; shorter lines and indented ones are words apart.
TEST(MT940Narrative, JoinsLinesAsTheFormsAreCut)
{
    std::string joined = "/REMI/USTD//22-08";
    MT940Narrative::appendLine(joined, "-2014 Omschrijving/", 63, false);
    EXPECT_EQ(joined, "/REMI/USTD//22-08-2014 Omschrijving/");
    joined = "/REMI/USTD//Shop NLD 13-03-2015 10:23";
    MT940Narrative::appendLine(joined, "TERMINALID: 3ABC01/", 40, false);
    EXPECT_EQ(joined, "/REMI/USTD//Shop NLD 13-03-2015 10:23 TERMINALID: 3ABC01/");
    MT940Narrative::appendLine(joined, "Y", 120, false);
    EXPECT_EQ(joined, "/REMI/USTD//Shop NLD 13-03-2015 10:23 TERMINALID: 3ABC01/ Y");
    MT940Narrative::appendLine(joined, "X", 65, true);
    EXPECT_EQ(joined, "/REMI/USTD//Shop NLD 13-03-2015 10:23 TERMINALID: 3ABC01/ Y X");
    joined = "?20Miete";
    MT940Narrative::appendLine(joined, "?21Januar", 10, false);
    EXPECT_EQ(joined, "?20Miete?21Januar");
}

// The reader gives payees only in the default reading; the standard one keeps the :86: text.
TEST(MT940Narrative, StatementReaderFillsPayeesOnlyWhenAsked)
{
    const std::string text = ":20:X\n:25:DE12/1\n:60F:C240101EUR100,00\n"
                             ":61:240115D12,50NDDTNONREF\n"
                             ":86:005?00LASTSCHRIFT?20SVWZ+Strom Januar?32Stadtwerke Muster\n"
                             ":61:240116C1,00NTRFNONREF\n"
                             ":86:Plain text\n"
                             ":62F:C240131EUR88,50\n";
    const std::vector<Statement> standard = MT940Statement::parse(text);
    ASSERT_EQ(standard.at(0).rows.size(), 2u);
    EXPECT_EQ(standard[0].rows[0].description, "005?00LASTSCHRIFT?20SVWZ+Strom Januar?32Stadtwerke Muster");
    EXPECT_EQ(standard[0].rows[0].payee, "");

    const std::vector<Statement> full = MT940Statement::parse(text, RowText::payeeAndPurpose);
    ASSERT_EQ(full.at(0).rows.size(), 2u);
    EXPECT_EQ(full[0].rows[0].description, "LASTSCHRIFT - Strom Januar");
    EXPECT_EQ(full[0].rows[0].payee, "Stadtwerke Muster");
    EXPECT_EQ(full[0].rows[1].description, "Plain text");
    EXPECT_EQ(full[0].rows[1].payee, "");
    // Everything else is the same statement.
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(full[0].rows[i].date, standard[0].rows[i].date);
        EXPECT_EQ(full[0].rows[i].cents, standard[0].rows[i].cents);
        EXPECT_EQ(full[0].rows[i].reference, standard[0].rows[i].reference);
    }
}
