#include <atomic>
#include <string>

#include <gtest/gtest.h>

#include "import/camt/camt_statement.h"
#include "import/ofx/ofx_statement.h"
#include "import/statement_intake.h"
#include "support/scratch_folder.h"
#include "values/reading_stop.h"

namespace {

// An OFX statement of `count` transactions: thousands of records for the readers to poll in.
std::string ofxOf(int count)
{
    std::string text = "OFXHEADER:100\nDATA:OFXSGML\nVERSION:102\n\n<OFX><BANKMSGSRSV1><STMTTRNRS><STMTRS>"
                       "<CURDEF>USD<BANKACCTFROM><ACCTID>1</BANKACCTFROM><BANKTRANLIST>\n";
    for (int i = 0; i < count; ++i)
        text += "<STMTTRN><TRNTYPE>DEBIT<DTPOSTED>20240105<TRNAMT>-3.50<FITID>F" + std::to_string(i) +
                "<NAME>Coffee</STMTTRN>\n";
    return text + "</BANKTRANLIST></STMTRS></STMTTRNRS></BANKMSGSRSV1></OFX>\n";
}

std::string camtOf(int count)
{
    std::string text =
        "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt><Stmt>"
        "<Acct><Id><IBAN>NL91ABNA0417164300</IBAN></Id><Ccy>EUR</Ccy></Acct>\n";
    for (int i = 0; i < count; ++i)
        text += "<Ntry><Amt Ccy=\"EUR\">3.50</Amt><CdtDbtInd>DBIT</CdtDbtInd><Sts>BOOK</Sts>"
                "<BookgDt><Dt>2024-01-05</Dt></BookgDt></Ntry>\n";
    return text + "</Stmt></BkToCstmrStmt></Document>";
}

}  // namespace

// A reading asked to stop ends inside the reader, not only between files; without a stop it
// reads the same text whole.
TEST(ReadingStop, ReadersEndPartWayOnceStopped)
{
    const std::string ofx = ofxOf(5'000), camt = camtOf(5'000);
    EXPECT_EQ(OFXStatement::parse(ofx).at(0).rows.size(), 5'000u);
    EXPECT_EQ(CamtStatement::parse(camt).at(0).rows.size(), 5'000u);

    std::atomic<bool> stop{true};
    const ReadingStop::Scope scope(&stop);
    EXPECT_THROW(OFXStatement::parse(ofx), ReadingStop::Stopped);
    EXPECT_THROW(CamtStatement::parse(camt), ReadingStop::Stopped);
    stop = false;
    EXPECT_EQ(OFXStatement::parse(ofx).at(0).rows.size(), 5'000u);
}

// The intake gives back nothing of a stopped import: no statement, and no failure to report.
TEST(ReadingStop, AStoppedImportReportsNothing)
{
    TestSupport::ScratchFolder folder("reading-stop");
    const auto file = folder.write("big.ofx", ofxOf(5'000));
    std::atomic<bool> stop{false};
    ReadOptions options{.stop = &stop};
    EXPECT_EQ(loadStatements({file, file}, options).statements.size(), 2u);
    stop = true;
    const ImportResult stopped = loadStatements({file, file}, options);
    EXPECT_TRUE(stopped.statements.empty());
    EXPECT_TRUE(stopped.errors.empty());
}
