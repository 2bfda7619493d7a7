/*
 * Tests loadStatements, which takes a list of paths, checks each file's extension, size and kind,
 * decodes its text and hands it to one reader from a shared table. It returns the statements read
 * and one failure per refused file. The fixture writes files into a scratch folder and loads them
 * month-first with signs as written, leniently unless a test asks for the strict reading.
 * failureTexts turns the failures into "File N: message" lines for comparison, where N is the
 * file's 1-based place in the list given.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "import/statement_intake.h"
#include "support/corpus.h"
#include "support/failure_texts.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

// One row, Coffee at -3.50, which readAsCoffeeCSV looks for as -350 cents. Other tests append it
// after a format's opening text, so that only a wrong route could read it as CSV.
const std::string coffeeCSV = "Date,Description,Amount\n2024-01-05,Coffee,-3.50\n";

class StatementIntake : public ::testing::Test {
protected:
    // The file lives in this fixture's folder, so each test starts from an empty folder of its
    // own.
    fs::path write(const std::string &name, const std::string &bytes) { return m_folder.write(name, bytes); }

    // The third argument is the inversion switch that PassesDateOrderAndInversionToCSV turns on;
    // false keeps each amount's sign as written.
    static ImportResult load(const std::vector<fs::path> &paths, Leniency leniency = Leniency::lenient)
    {
        return loadStatements(paths, DateOrder::monthFirst, false, leniency);
    }

    // True when some statement holds the coffee row of `coffeeCSV`, which only the CSV
    // reader can have produced.
    static bool readAsCoffeeCSV(const ImportResult &result)
    {
        // Checks every row of every statement and stops at the first match, so other rows or
        // statements in the result do not matter.
        for (const Statement &statement : result.statements) {
            for (const BankRow &row : statement.rows) {
                if (row.description == "Coffee" && row.cents == -350)
                    return true;
            }
        }
        return false;
    }

    TestSupport::ScratchFolder m_folder{"intake"};
};

TEST_F(StatementIntake, ChecksExtensionsInAnyCase)
{
    // The match ignores case. Only the part after the last dot counts, so "archive.csv.zip" is
    // refused, and a name ending in a bare dot has an empty extension and is refused.
    const struct {
        const char *name;
        bool accepted;
    } cases[] = {{"upper.CSV", true},        {"lower.csv", true},    {"tab.Tsv", true},
                 {"text.txt", true},         {"noextension", false}, {"sheet.xlsx", false},
                 {"archive.csv.zip", false}, {"dot.", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case loads one file, so any failure is reported as File 1.
        const ImportResult result = load({write(c.name, coffeeCSV)});
        if (c.accepted) {
            EXPECT_TRUE(readAsCoffeeCSV(result));
            EXPECT_TRUE(result.errors.empty());
        } else {
            EXPECT_TRUE(result.statements.empty());
            EXPECT_EQ(failureTexts(result), std::vector<std::string>{"File 1: Unsupported file extension."});
        }
    }
}

TEST_F(StatementIntake, AcceptsFilesUpTo32MiBThatAreRegular)
{
    std::string largest = coffeeCSV;
    // Padding with spaces makes this file exactly maxStatementFileSize bytes; the next push_back
    // makes the second file one byte over the limit.
    largest.resize(maxStatementFileSize, ' ');
    const fs::path fits = write("fits.csv", largest);
    largest.push_back(' ');
    const fs::path tooLarge = write("large.csv", largest);
    // Releases the large buffer before loading, so the test does not hold a second copy in memory.
    largest = std::string();
    // A directory whose name ends in .csv has an accepted extension but is not a regular file, so
    // it gets the size-and-kind message.
    fs::create_directories(m_folder / "folder.csv");
    // A link to the file at the limit is followed and read, so the five paths give two statements:
    // fits and link.
    fs::create_symlink(fits, m_folder / "link.csv");

    const ImportResult result =
        load({fits, tooLarge, m_folder / "folder.csv", m_folder / "link.csv", m_folder / "missing.csv"});
    // errors.at(2) is the third failure, which belongs to the fifth path; its number is the file's
    // place in the input list, not its place among the failures.
    EXPECT_EQ(result.statements.size(), 2u);
    EXPECT_EQ(failureTexts(result), (std::vector<std::string>{"File 2: Select a regular file up to 32 MiB.",
                                                              "File 3: Select a regular file up to 32 MiB.",
                                                              "File 5: The file is missing."}));
    // Each failure keeps its file and its place among the files given.
    EXPECT_TRUE(
        (result.errors.at(2) ==
         FileFailure{5, m_folder / "missing.csv", {ProblemCode::fileMissing, "The file is missing."}}));
}

TEST_F(StatementIntake, DecodesUTF8ElseWindows1252)
{
    // An empty description marks a case that must fail. The first case checks that the byte order
    // mark, the blank lines and the leading space before the header are skipped.
    const struct {
        const char *name;
        std::string bytes;
        std::string description;  // empty when the file must fail
    } cases[] = {
        {"bom.csv",
         "\xEF\xBB\xBF\r\n\r\n \xEF\xBB\xBF"
         "Date,Description,Amount\n2024-01-05,Caf\xC3\xA9,1.00\n\n",
         "Caf\xC3\xA9"},
        {"pound.csv", "Date,Description,Amount\n2024-01-05,Tea \xA3 \x80 \x9F,1.00",
         "Tea \xC2\xA3 \xE2\x82\xAC \xC5\xB8"},
        {"unassigned.csv", "Date,Description,Amount\n2024-01-05,Tea \xA3\x81,1.00", ""},
        {"junk.csv", std::string("\x00\xFF\x8D\x01", 4), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The strict reading only tries UTF-8, then Windows-1252. Byte 0x81 has no Windows-1252
        // meaning, so that case and the junk bytes both fail here.
        const ImportResult result = load({write(c.name, c.bytes)}, Leniency::strict);
        if (c.description.empty()) {
            EXPECT_EQ(failureTexts(result), std::vector<std::string>{"File 1: Unsupported text encoding."});
        } else {
            // On failure, prints the first failure's text to show why no statement came back.
            ASSERT_EQ(result.statements.size(), 1u)
                << (result.errors.empty() ? "" : failureText(result.errors[0]));
            EXPECT_EQ(result.statements[0].rows.at(0).description, c.description);
        }
    }
}

// A file that grows or shrinks between the size check and the end of the read is refused whole.
// Files of the kernel's stand for them: one whose size reads as 0 and whose text is longer
// (grew meanwhile), and one whose size reads as a page and whose text is shorter (cut short).
TEST_F(StatementIntake, RefusesAFileThatChangesWhileItIsRead)
{
    const std::vector<std::string> changed{
        "File 1: The file changed while it was read, so nothing of it was imported."};
    const fs::path grown = m_folder / "grown.csv";
    // A /proc file reports a size of 0 yet yields text when read, which looks like a file that
    // grew after its size was checked.
    fs::create_symlink("/proc/self/status", grown);
    // Guards the premise: if this kernel reported a real size, the case would prove nothing.
    ASSERT_EQ(fs::file_size(grown), 0u);
    EXPECT_EQ(failureTexts(load({grown})), changed);

    const fs::path cut = m_folder / "cut.csv";
    // This sysfs file reports a size of one page, 4096 bytes, but reads shorter. The next line
    // skips the case on machines where that does not hold.
    fs::create_symlink("/sys/kernel/mm/transparent_hugepage/enabled", cut);
    std::error_code error;
    if (fs::file_size(cut, error) != 4096 || TestCorpus::bytes(cut).size() >= 4096)
        GTEST_SKIP() << "no kernel file that reads shorter than its size";
    EXPECT_EQ(failureTexts(load({cut}, Leniency::strict)), changed);
}

TEST_F(StatementIntake, ReadersComeFromOneTable)
{
    // Collects extensions in table order, so the later comparison also checks that
    // supportedExtensions lists them in that order.
    std::vector<std::string_view> seen;
    for (const StatementReader &reader : statementReaders()) {
        SCOPED_TRACE(reader.name);
        // Every reader must claim at least one extension and have a read function; the count check
        // below makes each extension belong to exactly one reader.
        EXPECT_FALSE(reader.extensions.empty());
        EXPECT_TRUE(reader.read);
        for (const std::string_view extension : reader.extensions) {
            EXPECT_EQ(std::count(seen.begin(), seen.end(), extension), 0) << extension;
            seen.push_back(extension);
        }
    }
    EXPECT_TRUE(
        std::equal(seen.begin(), seen.end(), supportedExtensions().begin(), supportedExtensions().end()));
    // The table must end with the CSV reader.
    EXPECT_EQ(statementReaders().back().name, "CSV");
}

// Each file reaches the reader its name or first characters choose, which refuses it in words of
// its own; none of them reaches the CSV reader.
TEST_F(StatementIntake, RoutesByExtensionThenByFirstCharacters)
{
    // Each text ends with coffeeCSV, so a wrong route to the CSV reader would yield a statement
    // instead of the expected refusal.
    const std::string noMT940 = "File 1: No MT940 statement was found.";
    const std::string bai2OutOfOrder = "File 1: BAI2 record 01 on line 1 is out of order or incomplete.";
    const std::string bai2Unsupported = "File 1: BAI2 line 1 contains an unsupported record type.";
    const std::string noPDF = "File 1: The file is damaged or is not a PDF, so it cannot be read.";
    // A .txt file whose text starts with an MT940 tag after a blank line, or with a block header,
    // goes to MT940. A leading "01," routes .csv and .sta files to BAI2. The extensions .bai,
    // .BAI2, .mt940, .sta and .pdf choose their reader outright.
    const struct {
        const char *name;
        std::string text;
        std::string error;
    } cases[] = {
        {"message.txt", "\n:20:REF\n" + coffeeCSV, noMT940},
        {"header.txt", "{1:F01}\n" + coffeeCSV, noMT940},
        {"records.csv", "01,x\n" + coffeeCSV, bai2OutOfOrder},
        {"records.sta", "01,x\n" + coffeeCSV, bai2OutOfOrder},
        {"coffee.bai", coffeeCSV, bai2Unsupported},
        {"coffee.BAI2", coffeeCSV, bai2Unsupported},
        {"coffee.mt940", coffeeCSV, noMT940},
        {"coffee.sta", coffeeCSV, noMT940},
        {"coffee.pdf", coffeeCSV, noPDF},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case must give no statement and exactly the reader's own message.
        const ImportResult result = load({write(c.name, c.text)});
        EXPECT_TRUE(result.statements.empty());
        EXPECT_EQ(failureTexts(result), std::vector<std::string>{c.error});
    }
    // The same text with a plain CSV name does reach the CSV reader.
    EXPECT_TRUE(readAsCoffeeCSV(load({write("plain.csv", "\n" + coffeeCSV)})));
}

TEST_F(StatementIntake, ReadsLenientlyOnlyWhatTheStandardReadingRefuses)
{
    const std::string mt940 = ":20:REF\n:25:NL91ABNA0417164300\n:28C:1/1\n:60F:C240101EUR100,00\n"
                              ":61:2401050105D3,50NTRFNONREF\n:86:Coffee\n:62F:C240105EUR96,50\n";
    // Each case is refused by the strict reading with strictError, and the lenient reading reads
    // it as one statement whose first warning is lenientWarning. Unknown or missing extensions are
    // read by content, a stray first byte or a bank header line still yields MT940, and an
    // unassigned Windows-1252 byte is kept as a control character.
    const struct {
        const char *name;
        std::string bytes;
        const char *strictError;     // the standard reading's message
        const char *lenientWarning;  // the first warning of the lenient reading
    } cases[] = {
        {"statement.mta", mt940, "Unsupported file extension.",
         "Read leniently: the file extension \"mta\" is not a statement extension; the file was read by its "
         "content."},
        {"STATEMENT", mt940, "Unsupported file extension.",
         "Read leniently: the file has no extension; it was read by its content."},
        {"statement.txt", "\x01" + mt940,
         "CSV needs a Date and Amount header, or Date with Debit and Credit.",
         "Read leniently: the MT940 text begins with lines before its first tag, so it was read as MT940 "
         "rather "
         "than CSV."},
        {"statement.txt", "0000 01INGBNL2AXXXX00001\n940 00\n" + mt940,
         "CSV needs a Date and Amount header, or Date with Debit and Credit.",
         "Read leniently: the MT940 text begins with lines before its first tag, so it was read as MT940 "
         "rather "
         "than CSV."},
        {"unassigned.csv", "Date,Description,Amount\n2024-01-05,Tea \xA3\x81,1.00",
         "Unsupported text encoding.",
         "Read leniently: 1 byte that Windows-1252 leaves unassigned was read as control characters."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = write(c.name, c.bytes);
        // The same path is read twice, strictly and then leniently, so the two outcomes differ
        // only by the leniency.
        EXPECT_EQ(failureTexts(load({path}, Leniency::strict)),
                  std::vector<std::string>{std::string("File 1: ") + c.strictError});
        const ImportResult lenient = load({path});
        ASSERT_EQ(lenient.statements.size(), 1u)
            << (lenient.errors.empty() ? "" : failureText(lenient.errors[0]));
        ASSERT_FALSE(lenient.statements[0].warnings.empty());
        EXPECT_EQ(lenient.statements[0].warnings[0], c.lenientWarning);
    }
    // An unknown extension whose text names no format keeps the extension's message.
    EXPECT_EQ(failureTexts(load({write("notes.xyz", coffeeCSV)})),
              std::vector<std::string>{"File 1: Unsupported file extension."});
    // A standard file gives the same statements either way, warnings included.
    const fs::path standard = write("standard.sta", mt940);
    // For a file the strict reading accepts, leniency changes neither the rows nor the warnings.
    EXPECT_EQ(load({standard}).statements.at(0).rows,
              load({standard}, Leniency::strict).statements.at(0).rows);
    EXPECT_TRUE(load({standard}).statements.at(0).warnings.empty());
}

// The default reading knows UTF-16 and the code pages banks use, and says which it took when
// it is not Windows-1252; the standard reading keeps UTF-8, else Windows-1252.
TEST_F(StatementIntake, ReadsTextInItsOwnEncoding)
{
    // Central European bytes whose Windows-1250 reading is lukasz; read as Windows-1252 they
    // become different characters, checked further down.
    const std::string polish = "Date,Description,Amount\n2024-01-03,\xA3ukasz \xAF\xF3\xB3\xE6,-12.00\n"
                               "2024-01-04,Sklep spo\xBFywczy \x9Cwie\xBF"
                               "a \xBF\xF3\xB3w,-3.50\n";
    const std::string lukasz = "\xC5\x81ukasz \xC5\xBB\xC3\xB3\xC5\x82\xC4\x87";
    // Builds little-endian UTF-16 from ASCII. The two byte-order-mark bytes are copied as they
    // are; from the third byte on, each byte gets a zero after it. Trace: FF gives size 1, FE
    // gives size 2, 'D' gives size 3 and a zero follows.
    std::string utf16;
    for (const char c : std::string("\xFF\xFE") + coffeeCSV) {
        utf16 += c;
        if (utf16.size() > 2)
            utf16 += '\0';
    }
    // The big-endian form has no byte order mark: a zero byte precedes each character, and the
    // reading still recognises it.
    std::string utf16BigEndian;
    for (const char c : coffeeCSV)
        utf16BigEndian += std::string(1, '\0') + c;
    // Windows-1252 umlaut and sharp-s bytes. This is the fallback encoding, so the lenient reading
    // reads it with no warning.
    const std::string german = "Date,Description,Amount\n2024-01-05,M\xFCller Stra\xDF"
                               "e,-3.50\n";
    const struct {
        const char *name;
        std::string bytes;
        std::string description;  // of the first row
        std::string warning;      // the first warning, empty for none
    } cases[] = {
        {"polish.csv", polish, lukasz,
         "Read leniently: the text was read as Windows-1250 (Central European)."},
        {"utf16.csv", utf16, "Coffee", "Read leniently: the text was read as UTF-16 (little endian)."},
        {"utf16be.csv", utf16BigEndian, "Coffee",
         "Read leniently: the text was read as UTF-16 (big endian)."},
        {"german.csv", german,
         "M\xC3\xBCller Stra\xC3\x9F"
         "e",
         ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Default reading is lenient, so the encoding is chosen from the bytes and named in a
        // warning unless it is Windows-1252.
        const ImportResult result = load({write(c.name, c.bytes)});
        ASSERT_EQ(result.statements.size(), 1u)
            << (result.errors.empty() ? "" : failureText(result.errors[0]));
        const Statement &statement = result.statements[0];
        EXPECT_EQ(statement.rows.at(0).description, c.description);
        if (c.warning.empty())
            EXPECT_TRUE(statement.warnings.empty()) << statement.warnings.at(0);
        else
            EXPECT_EQ(statement.warnings.at(0), c.warning);
    }
    // Reuses the file the loop above wrote under this name.
    const fs::path polishFile = m_folder / "polish.csv";
    // The standard reading: Windows-1252, as it always was, and no UTF-16.
    EXPECT_EQ(load({polishFile}, Leniency::strict).statements.at(0).rows.at(0).description,
              "\xC2\xA3ukasz \xC2\xAF\xC3\xB3\xC2\xB3\xC3\xA6");
    // The strict reading does not recognise UTF-16, so that file fails.
    EXPECT_FALSE(load({m_folder / "utf16.csv"}, Leniency::strict).errors.empty());
    // An encoding the user names is used as it stands, in either reading, without a warning.
    for (const Leniency leniency : {Leniency::strict, Leniency::lenient}) {
        ReadOptions options;
        options.leniency = leniency;
        // A named encoding replaces detection in both readings. Naming UTF-8 for bytes that are
        // not valid UTF-8 fails instead of falling back.
        options.encoding = "windows-1250";
        const ImportResult forced = loadStatements({polishFile}, options);
        ASSERT_EQ(forced.statements.size(), 1u);
        EXPECT_EQ(forced.statements[0].rows.at(0).description, lukasz);
        EXPECT_TRUE(forced.statements[0].warnings.empty());
        options.encoding = "UTF-8";
        EXPECT_EQ(failureTexts(loadStatements({polishFile}, options)),
                  std::vector<std::string>{"File 1: Unsupported text encoding."});
    }
}

// A Hungarian MT940 file in code page 852, as its bank writes it.
TEST_F(StatementIntake, ReadsTheCorpusCodePage852File)
{
    std::vector<fs::path> found;
    // Looks for one known file among the corpus MT940 samples; without the corpus the test is
    // skipped.
    for (const fs::path &path : TestCorpus::files("mt940")) {
        if (path.filename().string().ends_with("raiffeisen-cmi.sta"))
            found.push_back(path);
    }
    if (found.empty())
        GTEST_SKIP() << "the real-world sample folder is absent";
    const ImportResult result = load(found);
    ASSERT_EQ(result.statements.size(), 1u);
    const Statement &statement = result.statements[0];
    // The warning shows detection picked code page 852 for this file; the description check
    // confirms its accented letters came through.
    EXPECT_EQ(statement.warnings.at(0),
              "Read leniently: the text was read as IBM852 (Central European DOS).");
    EXPECT_NE(statement.rows.at(0).description.find("napi \xC3\xB6sszevont ut\xC3\xA1nv\xC3\xA9t"),
              std::string::npos)
        << statement.rows[0].description;
}

// Only a statement of more than a couple of rows whose amounts all have one sign is pointed out,
// and only where the file's own signs are taken as written (CSV and PDF).
TEST_F(StatementIntake, PointsToInvertWhenEveryAmountHasOneSign)
{
    const std::string header = "Date,Description,Amount\n";
    const std::string mt940 = ":20:REF\n:25:NL91ABNA0417164300\n:28C:1/1\n:60F:C240101EUR100,00\n"
                              ":61:2401050105C3,50NTRFNONREF\n:86:A\n:61:2401050105C3,50NTRFNONREF\n:86:B\n"
                              ":61:2401050105C3,50NTRFNONREF\n:86:C\n:62F:C240105EUR110,50\n";
    // Expected text for the three credits of in.csv. The count in the message is the number of
    // non-zero amounts.
    const std::string moneyIn =
        "All 3 amounts are money in. If this is a card export that writes purchases as "
        "positive amounts, turn on \"Invert signed amounts on import\".";
    // out.csv has four rows, but the 0.00 row is left out of the count, so its message says 3. Two
    // rows are too few, and a mixed sign cancels the warning. MT940 credits never warn, even when
    // the file first reaches the CSV reader.
    const struct {
        const char *name;
        std::string text;
        std::string warning;  // the default reading's warning of one sign; empty for none
    } cases[] = {
        {"in.csv", header + "2024-01-05,A,1.00\n2024-01-06,B,2.00\n2024-01-07,C,3.00\n", moneyIn},
        {"out.csv",
         header + "2024-01-05,A,-1.00\n2024-01-06,B,-2.00\n2024-01-07,Zero,0.00\n2024-01-08,C,-3\n",
         "All 3 amounts are money out. If the bank writes money in as negative amounts, turn on \"Invert "
         "signed amounts on import\"."},
        {"two.csv", header + "2024-01-05,A,1.00\n2024-01-06,B,2.00\n", ""},
        {"mixed.csv", header + "2024-01-05,A,1.00\n2024-01-06,B,-2.00\n2024-01-07,C,3.00\n", ""},
        {"credits.sta", mt940, ""},
        // MT940 behind a bank's header line first reaches the CSV reader, but is read as MT940.
        {"credits.txt", "0000 01INGBNL2AXXXX00001\n" + mt940, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path path = write(c.name, c.text);
        const ImportResult result = load({path});
        ASSERT_EQ(result.statements.size(), 1u)
            << (result.errors.empty() ? "" : failureText(result.errors[0]));
        // Keeps only warnings that start with "All ", so warnings about leniency or encoding do
        // not disturb the comparison.
        std::vector<std::string> oneSign;
        for (const std::string &warning : result.statements[0].warnings) {
            if (warning.starts_with("All "))
                oneSign.push_back(warning);
        }
        EXPECT_EQ(oneSign,
                  c.warning.empty() ? std::vector<std::string>() : std::vector<std::string>{c.warning});
        // The strict reading gives no warnings at all, the one-sign hint included.
        for (const Statement &statement : load({path}, Leniency::strict).statements)
            EXPECT_TRUE(statement.warnings.empty());
    }
}

TEST_F(StatementIntake, KeepsOrderAndGoesOnAfterAFailure)
{
    // The second file's date "soon" cannot be read, so only that file fails. The files on either
    // side are still read, in their given order.
    const ImportResult result = load({write("first.csv", "Date,Description,Amount\n2024-01-05,First,1.00"),
                                      write("second.csv", "Date,Description,Amount\nsoon,Bad,1.00"),
                                      write("third.csv", "Date,Description,Amount\n2024-01-07,Third,3.00")});
    ASSERT_EQ(result.statements.size(), 2u);
    EXPECT_EQ(result.statements[0].rows.at(0).description, "First");
    EXPECT_EQ(result.statements[1].rows.at(0).description, "Third");
    EXPECT_EQ(failureTexts(result),
              std::vector<std::string>{"File 2: No valid transactions were found in the CSV."});

    // An empty list gives neither statements nor failures.
    EXPECT_TRUE(load({}).statements.empty());
    EXPECT_TRUE(load({}).errors.empty());
}

TEST_F(StatementIntake, PassesDateOrderAndInversionToCSV)
{
    const fs::path path = write("ambiguous.csv", "Date,Description,Amount\n03/04/2024,A,1.00");
    // With day-first order, 03/04/2024 is the 3rd of April. With inversion on, 1.00 becomes -100
    // cents.
    const ImportResult result = loadStatements({path}, DateOrder::dayFirst, true);
    ASSERT_EQ(result.statements.size(), 1u);
    EXPECT_EQ(result.statements[0].rows.at(0), BankRow("2024-04-03", "A", -100));
}

}  // namespace
