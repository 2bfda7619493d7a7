#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "export/statement_export.h"
#include "import/statement_intake.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

using TestSupport::readFile;

// A folder of its own per test, with a small statement in it.
struct WindowInXServer : ::testing::Test {
    void SetUp() override
    {
        program = fs::path(OSTREL_BIN_DIR) / "ostrel";
        if (!fs::exists(program))
            GTEST_SKIP() << "the window program is not built";
        statement = folder.write("march.csv", "Date,Description,Amount,Reference\n"
                                              "2024-03-01,Salary,50.00,R1\n"
                                              "2024-03-02,Shop,-20.00,R2\n"
                                              "2024-03-02,Shop,-20.00,R2\n");
    }

    // Runs one journey of drive_window.sh; skips when the X tools are missing. `environment`
    // goes before the command ("QT_SCALE_FACTOR=2 ...").
    void drive(const std::string &journey, const std::vector<fs::path> &arguments,
               const std::string &environment = "")
    {
        // Screenshots of the scenes go to the build folder, to be looked at.
        std::string command = environment + " OSTREL_E2E_SHOTS='" + std::string(OSTREL_BIN_DIR) +
                              "/../e2e-screenshots' bash '" + OSTREL_SOURCE_DIR +
                              "/tests/e2e/drive_window.sh' " + journey + " '" + program.string() + "'";
        for (const fs::path &argument : arguments)
            command += " '" + argument.string() + "'";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        if (WEXITSTATUS(status) == 77)
            GTEST_SKIP() << "Xvfb, xdotool or xclip is not installed";
        ASSERT_EQ(WEXITSTATUS(status), 0) << journey;
    }

    // A statement large enough to be still reading when the keys arrive.
    fs::path writeLargeStatement()
    {
        const fs::path big = folder / "large.csv";
        TestSupport::writeLargeStatement(big, 30'000'000);
        return big;
    }

    // The Excel CSV of a file's first statement as read with the default options.
    static std::string exportOf(const fs::path &file)
    {
        const ImportResult read = loadStatements({file}, ReadOptions{.dateOrder = DateOrder::automatic});
        EXPECT_TRUE(read.errors.empty()) << file;
        if (read.statements.empty())
            return "no statement in " + file.string();
        return StatementExport::render(read.statements.front(), ExportFormat::excel, std::nullopt);
    }

    // What the window exports for the small statement: the repeated reference removed, as it
    // does by default.
    static std::string expectedExport()
    {
        const Statement shown{.rows = {BankRow("2024-03-01", "Salary", 5000, "R1"),
                                       BankRow("2024-03-02", "Shop", -2000, "R2")}};
        return StatementExport::render(shown, ExportFormat::excel, std::nullopt);
    }

    // The driving script ends the window and the X server before it returns, so nothing
    // started from a test uses the folder after it.
    TestSupport::ScratchFolder folder{"e2e"};
    fs::path program, statement;
};

}  // namespace

// The shortcut, both dialogs and the background import work outside the offscreen platform,
// and the written bytes are the Excel CSV of the rows.
TEST_F(WindowInXServer, ImportsWithTheShortcutAndExportsThroughTheSaveDialog)
{
    const fs::path target = folder / "exported.csv";
    drive("picker-export", {statement, target});
    EXPECT_EQ(readFile(target), expectedExport());
}

// `ostrel FILE` imports the file as a drop would; File > Export… is reached from the menu bar.
TEST_F(WindowInXServer, OpensFilesFromTheCommandLineAndExportsFromTheMenu)
{
    const fs::path target = folder / "exported.csv";
    drive("open-menu", {statement, target});
    EXPECT_EQ(readFile(target), expectedExport());
}

// The table takes the keyboard: Ctrl+End goes to the last row, Up and Shift+Down select the
// last two rows, Ctrl+C copies them as tab-separated lines.
TEST_F(WindowInXServer, TableIsReachedAndSelectedWithTheKeyboardAndCopied)
{
    const fs::path copy = folder / "copied.txt";
    drive("table-copy", {statement, copy});
    EXPECT_EQ(readFile(copy), "2024-03-01\t\tSalary\t50.00\n2024-03-02\t\tShop\t-20.00\n");
}

// Esc while a large file is read ends that import and keeps nothing of it: the statement
// imported next is the first in the list.
TEST_F(WindowInXServer, CancelKeepsNothingOfTheRunningImport)
{
    const fs::path big = writeLargeStatement();
    const fs::path target = folder / "exported.csv";
    drive("cancel", {big, statement, target});
    EXPECT_EQ(readFile(target), expectedExport());
}

// Files picked while an import runs are imported after it, not lost.
TEST_F(WindowInXServer, FilesPickedDuringAnImportAreQueued)
{
    const fs::path big = writeLargeStatement();
    const fs::path target = folder / "exported.csv";
    drive("queue", {big, statement, target});
    EXPECT_EQ(readFile(target), expectedExport());
}

namespace {

std::string csv(const std::string &description, const std::string &amount, char separator = ',')
{
    std::string text = "Date" + std::string(1, separator) + "Description" + separator + "Amount\n";
    return text + "2024-05-02" + separator + description + separator + amount + "\n";
}

const std::string mt940 = ":20:STARTUMSE\r\n:25:37040044/0532013000\r\n:28C:1/1\r\n:60F:C240301EUR1000,00\r\n"
                          ":61:2403010301C50,00NTRFNONREF//R1\r\n:86:Salary\r\n"
                          ":61:2403020302D20,00NTRFNONREF//R2\r\n:86:Shop\r\n:62F:C240302EUR1030,00\r\n-\r\n";

std::vector<std::string> lines(const fs::path &file)
{
    std::ifstream in(file);
    std::vector<std::string> result;
    for (std::string line; std::getline(in, line);)
        result.push_back(line);
    return result;
}

}  // namespace

// Ten files of several formats, one unreadable: each statement is found in the picker by its
// file's name.
TEST_F(WindowInXServer, PickerNamesEachStatementByItsFile)
{
    std::vector<fs::path> files;
    const char *names[] = {"a-rent.csv", "b-food.csv",  "c-fuel.tsv",
                           "d-ing.csv",  "e-power.csv", "f-water.csv"};
    for (int i = 0; i < 6; ++i)
        files.push_back(
            folder.write(names[i], csv(std::string("Payment ") + names[i], "-1" + std::to_string(i) + ".00",
                                       i == 2   ? '\t'
                                       : i == 3 ? ';'
                                                : ',')));
    files.push_back(folder.write("g-giro.sta", mt940));
    files.push_back(folder.write("h-giro.mt940", mt940));
    files.push_back(folder.write("i-notes.txt", "Not a statement\n"));
    files.push_back(folder.write("j-last.csv", csv("Last", "2.00")));
    const fs::path target = folder / "exported.csv";
    std::vector<fs::path> arguments{"e-power.csv", target};
    arguments.insert(arguments.end(), files.begin(), files.end());
    drive("names", arguments);
    EXPECT_EQ(readFile(target), exportOf(files[4]));
}

// A file imported again is skipped: the statement shown stays the first of the two.
TEST_F(WindowInXServer, ReimportOfAnOpenFileIsSkipped)
{
    const fs::path second = folder.write("second.csv", csv("Second", "-5.00"));
    const fs::path target = folder / "exported.csv";
    drive("reimport", {statement, second, target});
    EXPECT_EQ(readFile(target), expectedExport());
}

// Delete in the picker closes the statement shown; the next one takes its place.
TEST_F(WindowInXServer, DeleteInThePickerClosesOneStatement)
{
    const fs::path second = folder.write("second.csv", csv("Second", "-5.00"));
    const fs::path target = folder / "exported.csv";
    drive("close", {statement, second, target});
    EXPECT_EQ(readFile(target), exportOf(second));
}

// Each refusal of the QBO settings takes the keyboard to the field it names; an IBAN typed
// with spaces is accepted; Ctrl+E works from inside a field and Enter exports.
TEST_F(WindowInXServer, RefusedQBOExportLeadsToEachFieldInTurn)
{
    const fs::path giro = folder.write("giro.sta", mt940);
    const fs::path target = folder / "exported.qbo";
    drive("qbo", {giro, target});
    const std::string written = readFile(target);
    for (const char *element : {"<ACCTID>DE89370400440532013000", "<BANKID>37040044", "<INTU.BID>12345",
                                "<ORG>Testbank", "<BALAMT>1030.00"})
        EXPECT_NE(written.find(element), std::string::npos) << element;
}

// Clear asks before throwing away a typed account ID; Cancel keeps the statement.
TEST_F(WindowInXServer, ClearAsksBeforeDiscardingTypedEntries)
{
    const fs::path target = folder / "exported.csv";
    drive("clear-asks", {statement, target});
    EXPECT_EQ(readFile(target), expectedExport());
}

// The window fits the screen with its title bar, at 100 % on 1366x768 and at 200 % on
// 1920x1080, under the Fusion style and the GTK platform theme (where it is installed), and
// its smallest size fits too.
TEST_F(WindowInXServer, FitsTheScreenAtEveryScale)
{
    struct Setup {
        const char *name;
        int width, height, scale;
        const char *environment;
    } setups[] = {
        {"1366-fusion", 1366, 768, 1, "QT_STYLE_OVERRIDE=Fusion"},
        {"1366-gtk", 1366, 768, 1, "QT_QPA_PLATFORMTHEME=gtk3"},
        {"1920-200-fusion", 1920, 1080, 2, "QT_SCALE_FACTOR=2 QT_STYLE_OVERRIDE=Fusion"},
        {"1920-200-gtk", 1920, 1080, 2, "QT_SCALE_FACTOR=2 QT_QPA_PLATFORMTHEME=gtk3"},
    };
    for (const Setup &setup : setups) {
        SCOPED_TRACE(setup.name);
        const fs::path result = folder / (std::string(setup.name) + ".txt");
        drive("fit", {statement, result},
              std::string(setup.environment) + " OSTREL_E2E_SHOT_SUFFIX=-" + setup.name +
                  " OSTREL_E2E_SCREEN=" + std::to_string(setup.width) + "x" + std::to_string(setup.height));
        if (HasFatalFailure() || IsSkipped())
            return;
        const std::vector<std::string> measured = lines(result);
        ASSERT_EQ(measured.size(), 2u);
        int x = 0, y = 0, width = 0, height = 0, smallestWidth = 0, smallestHeight = 0;
        std::istringstream(measured[0]) >> x >> y >> width >> height;
        std::istringstream(measured[1]) >> smallestWidth >> smallestHeight;
        // The title bar above the window is on the screen, and so is the whole window.
        EXPECT_GE(x, 0);
        EXPECT_GE(y, 10);
        EXPECT_LE(x + width, setup.width);
        EXPECT_LE(y + height, setup.height);
        EXPECT_LE(smallestWidth, 940 * setup.scale);
        EXPECT_LE(smallestHeight, 520 * setup.scale);
    }
}
