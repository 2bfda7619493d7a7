// What the window leaves on disk: the export the user asked for and nothing else, and never
// a damaged file. Each case runs in a process of its own (the disabled tests below, started
// by the tests at the end), so that it starts the toolkit the way the program does: with its
// own home folder and its own file size limit.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include "gui/qt_platform.h"
#include "gui/workbench_window.h"
#include "support/scratch_folder.h"

extern char **environ;

namespace fs = std::filesystem;

namespace {

using TestSupport::readFile;

// The program's start: the toolkit's settings kept off disk, then the application.
QApplication &startToolkit()
{
    keepToolkitSettingsOffDisk();
    static int argc = 1;
    static char name[] = "ostrel";
    static char *argv[] = {name, nullptr};
    static QApplication *app = new QApplication(argc, argv);
    return *app;
}

class FixedLocation : public SaveDialog {
public:
    explicit FixedLocation(fs::path location) : m_location(std::move(location)) {}
    std::optional<fs::path> chooseLocation(const std::string &, std::string_view) override
    {
        return m_location;
    }

private:
    fs::path m_location;
};

// Answers every modal file dialog that opens while it lives with `file`, as a user typing
// the name would. The dialog fills its folder view in the background, which may reset the
// name meanwhile, so it tries again until the dialog closes with exactly that choice.
class DialogAnswer {
public:
    explicit DialogAnswer(const fs::path &file)
    {
        const QString wanted = QString::fromStdString(file.string());
        QObject::connect(&m_timer, &QTimer::timeout, [wanted] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name)
                return;
            name->setText(wanted);
            static_cast<QDialog *>(dialog)->accept();
        });
        m_timer.start(100);
    }

private:
    QTimer m_timer;
};

// Runs one disabled test of this file in a new process with `environment` added, and gives
// whether it passed; its output goes to `output`.
bool passesInOwnProcess(const std::string &test, const std::vector<std::string> &environment,
                        std::string &output)
{
    const TestSupport::ScratchFolder logFolder("window-child");
    const fs::path log = logFolder / "output.log";
    std::vector<std::string> variables;
    for (char **variable = environ; *variable; ++variable) {
        const std::string text = *variable;
        if (text.rfind("HOME=", 0) != 0 && text.rfind("XDG_", 0) != 0 &&
            text.rfind("QT_QPA_PLATFORM=", 0) != 0)
            variables.push_back(text);
    }
    variables.push_back("QT_QPA_PLATFORM=offscreen");
    variables.insert(variables.end(), environment.begin(), environment.end());
    std::vector<char *> envp;
    for (std::string &variable : variables)
        envp.push_back(variable.data());
    envp.push_back(nullptr);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=WindowStorageChild.DISABLED_" + test;
    std::string disabled = "--gtest_also_run_disabled_tests";
    char *argv[] = {self.data(), filter.data(), disabled.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return false;
    int status = 0;
    ::waitpid(pid, &status, 0);
    output = readFile(log);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
           output.find("[  PASSED  ] 1 test") != std::string::npos;
}

class WindowStorage : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(folder / "home");
        fs::create_directories(folder / "files");
        std::ofstream(folder / "files" / "in.csv") << "Date,Description,Amount\n2024-03-01,Salary,50.00\n";
    }
    // The child processes of a test are waited for inside it, so they end before this goes.
    TestSupport::ScratchFolder folder{"window-storage"};
};

std::vector<fs::path> everythingUnder(const fs::path &folder)
{
    std::vector<fs::path> found;
    for (const auto &entry : fs::recursive_directory_iterator(folder))
        found.push_back(entry.path());
    return found;
}

}  // namespace

// A write that fails part-way (here: past the file size limit, as on a full disk) leaves the
// old file as it was and says the statement could not be saved.
TEST(WindowStorageChild, DISABLED_AFailedWriteKeepsTheOldFile)
{
    const fs::path target = std::getenv("OSTREL_TARGET");
    const std::string old = readFile(target);
    startToolkit();
    WorkbenchWindow window(nullptr, std::make_unique<FixedLocation>(target));
    window.workbench().finishImport(
        {Statement{.rows = {BankRow("2024-03-01", std::string(500, 'x'), 5000, "R1")}}}, {});
    window.workbench().setFormat(ExportFormat::excel);

    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit small{64, RLIM_INFINITY};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    window.exportShownStatement();
    // The statement is rendered on a worker thread and written once it is back.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.workbench().exporting(); }, 20000));
    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    ::setrlimit(RLIMIT_FSIZE, &unlimited);

    EXPECT_EQ(window.workbench().status(), "The statement could not be saved. The disk is full.");
    EXPECT_EQ(readFile(target), old);
    for (const auto &entry : fs::directory_iterator(target.parent_path()))
        EXPECT_EQ(entry.path().filename().string().rfind(".", 0), std::string::npos) << entry.path();
}

// An import and an export through the toolkit's own file dialogs, as a user makes them.
TEST(WindowStorageChild, DISABLED_ImportAndExportThroughTheDialogs)
{
    const fs::path files = std::getenv("OSTREL_FILES");
    startToolkit();
    WorkbenchWindow window;
    window.show();
    {
        const DialogAnswer answer(files / "in.csv");
        window.requestImport();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.workbench().reading(); }, 20000));
    ASSERT_EQ(window.workbench().statements().size(), 1u);
    window.workbench().setFormat(ExportFormat::excel);
    {
        const DialogAnswer answer(files / "out.csv");
        window.exportShownStatement();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.workbench().exporting(); }, 20000));
    }
    EXPECT_EQ(window.workbench().status(), "Exported 1 row to " + (files / "out.csv").string() + ".");
    EXPECT_NE(readFile(files / "out.csv").find("Salary"), std::string::npos);
}

TEST_F(WindowStorage, AFailedWriteKeepsTheOldFileAndSaysSo)
{
    const fs::path target = folder / "files" / "statement.csv";
    const std::string old = "Date,Description,Debit,Credit,Net,Reference\r\n2020-01-01,Older,,1.00,1.00,\r\n";
    std::ofstream(target, std::ios::binary) << old;
    std::string output;
    EXPECT_TRUE(
        passesInOwnProcess("AFailedWriteKeepsTheOldFile", {"OSTREL_TARGET=" + target.string()}, output))
        << output;
    EXPECT_EQ(readFile(target), old);
}

TEST_F(WindowStorage, NothingIsWrittenToTheHomeFolder)
{
    std::string output;
    EXPECT_TRUE(passesInOwnProcess(
        "ImportAndExportThroughTheDialogs",
        {"HOME=" + (folder / "home").string(), "OSTREL_FILES=" + (folder / "files").string()}, output))
        << output;
    EXPECT_EQ(everythingUnder(folder / "home"), std::vector<fs::path>{});
    EXPECT_TRUE(fs::exists(folder / "files" / "out.csv"));
}
