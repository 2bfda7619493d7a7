#include <gtest/gtest.h>

#include "import/camt/camt_xml.h"
#include "import/statement_intake.h"
#include "model/ostrel_error.h"
#include "support/failure_texts.h"
#include "support/scratch_folder.h"
#include "worst_case_inputs.h"

namespace {

ImportResult imported(const std::string &text, Leniency leniency)
{
    const TestSupport::ScratchFolder folder("camt-worst");
    return loadStatements({folder.write("worst.xml", text)}, DateOrder::monthFirst, false, leniency);
}

class Ignore : public CamtXml::Handler {
    void statementBegins(int) override {}
    void statementPart(const CamtXml::Part &) override {}
    void statementEnds() override {}
};

// The message CamtXml::read refuses `text` with, or "" when it reads it.
std::string refusal(const std::string &text)
{
    Ignore handler;
    try {
        CamtXml::read(text, handler);
    } catch (const OstrelError &error) {
        return error.what();
    }
    return "";
}

}  // namespace

// Names and attributes that would make libxml2's work grow faster than the file are refused
// by a scan before parsing, with where the scan stopped.
TEST(CamtWorstCase, ManyNamesOrAttributesAreRefusedBeforeParsing)
{
    for (Leniency leniency : {Leniency::strict, Leniency::lenient}) {
        EXPECT_EQ(failureTexts(imported(WorstCase::camtManyAttributes(WorstCase::smallSize), leniency)),
                  std::vector<std::string>{
                      "File 1: The camt XML has an element with more than 256 attributes (line 2)."});
        const std::vector<std::string> errors =
            failureTexts(imported(WorstCase::camtManyNames(WorstCase::smallSize), leniency));
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_TRUE(errors[0].starts_with("File 1: The camt XML uses more than 4,096 distinct names, far "
                                          "more than a statement holds (line 2, "
                                          "column "))
            << errors[0];
    }
}

// What the scan counts: attributes and declarations per element, and names across the file;
// markup inside comments and CDATA is not, nor a ">" inside an attribute value.
TEST(CamtWorstCase, ScanCountsOnlyMarkup)
{
    const std::string head = "<?xml version=\"1.0\"?>\n<Document>";
    const auto attributes = [](int count, const char *name) {
        std::string text;
        for (int i = 0; i < count; ++i)
            text += " " + std::string(name) + std::to_string(i) + "='a>b'";
        return text;
    };
    std::string names;
    for (int i = 0; i < 4'000; ++i)
        names += "<n" + std::to_string(i) + "/>";
    std::string hidden;
    for (int i = 0; i < 5'000; ++i)
        hidden += "<h" + std::to_string(i) + "/>";
    const struct {
        std::string body;
        std::string message;
    } cases[] = {
        {"<Acct" + attributes(256, "a") + "/>", ""},
        {"<Acct" + attributes(257, "a") + "/>",
         "The camt XML has an element with more than 256 attributes (line 2)."},
        {"<Acct" + attributes(32, "xmlns:p") + "/>", ""},
        {"<Acct" + attributes(33, "xmlns:p") + "/>",
         "The camt XML has an element with more than 32 namespace declarations (line 2)."},
        {names, ""},
        {names + names, ""},
        {"<!--" + hidden + "--><![CDATA[" + hidden + "]]>" + names, ""},
        {names + hidden, "The camt XML uses more than 4,096 distinct names, far more than a statement holds "
                         "(line 2, column 31461)."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.body.substr(0, 80));
        const std::string message = refusal(head + c.body + "</Document>");
        // A file the scan passes reaches libxml2, which reads it: it has no statement in it.
        EXPECT_EQ(message, c.message);
    }
}

// A file written as one line: the column says where it breaks, not just "line 1".
TEST(CamtWorstCase, NotWellFormedOnALongLineGivesTheColumn)
{
    const std::string text = "<Document>" + std::string(5'000, ' ') + "<A></B></Document>";
    EXPECT_EQ(refusal(text), "The camt XML is not well-formed at line 1, column 5018.");
    EXPECT_EQ(refusal("<Document>\n<A></B></Document>"), "The camt XML is not well-formed at line 2.");
}
