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
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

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

    // Runs one journey of drive_window.sh; skips when the X tools are missing.
    void drive(const std::string &journey, const std::vector<fs::path> &arguments)
    {
        std::string command = std::string("bash '") + OSTREL_SOURCE_DIR + "/tests/e2e/drive_window.sh' " +
                              journey + " '" + program.string() + "'";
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
        std::ofstream out(big, std::ios::binary);
        out << "Date,Description,Amount,Reference\n";
        for (int i = 0; out.tellp() < 30'000'000; ++i)
            out << "2024-01-" << (10 + i % 19) << ",Card payment at shop number " << i << ",-" << (i % 997)
                << ".50,L" << i << "\n";
        return big;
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
