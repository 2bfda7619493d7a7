#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "export/statement_export.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

}  // namespace

// The real program in a real X server: the shortcut, both dialogs and the background import
// work outside the offscreen platform, and the written bytes are the Excel CSV of the rows.
TEST(WindowInXServer, ImportsWithTheShortcutAndExportsThroughTheSaveDialog)
{
    const fs::path program = fs::path(OSTREL_BIN_DIR) / "ostrel";
    if (!fs::exists(program))
        GTEST_SKIP() << "the window program is not built";
    const fs::path folder = fs::temp_directory_path() / ("ostrel-e2e-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path statement = folder / "march.csv";
    std::ofstream(statement, std::ios::binary) << "Date,Description,Amount,Reference\n"
                                                  "2024-03-01,Salary,50.00,R1\n"
                                                  "2024-03-02,Shop,-20.00,R2\n"
                                                  "2024-03-02,Shop,-20.00,R2\n";
    const fs::path target = folder / "exported.csv";

    const std::string command = std::string("bash '") + OSTREL_SOURCE_DIR + "/tests/e2e/drive_window.sh' '" +
                                program.string() + "' '" + statement.string() + "' '" + target.string() + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) {
        fs::remove_all(folder);
        GTEST_SKIP() << "Xvfb or xdotool is not installed";
    }
    ASSERT_EQ(WEXITSTATUS(status), 0);

    // The repeated reference is removed, as the window does by default.
    const Statement shown{.rows = {BankRow("2024-03-01", "Salary", 5000, "R1"), BankRow("2024-03-02", "Shop", -2000, "R2")}};
    EXPECT_EQ(readFile(target), StatementExport::render(shown, ExportFormat::excel, std::nullopt));
    fs::remove_all(folder);
}
