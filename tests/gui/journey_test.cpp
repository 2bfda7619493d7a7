// Journeys through the real window in an X server with a window manager, driven by pointer
// and keyboard (see journey_driver.h). Each test is a task a bookkeeper does from start to end;
// what it leaves on the disk is read back and checked row by row.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <QLabel>
#include <QTableWidget>
#include <QWidget>

#include "gui/workbench_window.h"
#include "import/statement_intake.h"
#include "journey_driver.h"
#include "support/scratch_folder.h"
#include "support/test_pdf_writer.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Journey::Person;

namespace {

struct Row {
    std::string date;
    int64_t cents;
    friend bool operator==(const Row &, const Row &) = default;
};

std::ostream &operator<<(std::ostream &out, const Row &row)
{
    return out << row.date << " " << row.cents;
}

// What another program reading the file finds in it: every statement's rows.
std::vector<Row> rowsOf(const fs::path &file)
{
    const ImportResult read = loadStatements({file}, ReadOptions{.dateOrder = DateOrder::automatic});
    EXPECT_TRUE(read.errors.empty()) << file;
    std::vector<Row> rows;
    for (const Statement &statement : read.statements) {
        for (const BankRow &row : statement.rows)
            rows.push_back({row.date, row.cents});
    }
    return rows;
}

// The texts of one OFX element in the order the file holds them.
std::vector<std::string> elements(const std::string &text, const std::string &name)
{
    std::vector<std::string> found;
    const std::regex element("<" + name + ">([^<\r\n]*)");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), element); it != std::sregex_iterator();
         ++it)
        found.push_back((*it)[1]);
    return found;
}

class WindowJourney : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string reason = Journey::startDisplay(); !reason.empty())
            GTEST_SKIP() << reason;
        // Profiles and the toolkit's files go to this test's own folders.
        ::setenv("HOME", folder.path().c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
        window = std::make_unique<WorkbenchWindow>();
        window->resize(1200, 850);
        window->show();
    }

    void TearDown() override { window.reset(); }

    Workbench &bench() { return window->workbench(); }

    // Chooses a QBO export and fills its settings (and the balances the file does not state);
    // the statement shown is exported to `target`.
    void exportQBO(Person &person, const fs::path &target, const std::string &currency = "EUR",
                   const std::string &opening = "", const std::string &closing = "", fs::path written = {})
    {
        if (written.empty())
            written = target;
        person.choose("formatPicker", "QBO");
        if (!opening.empty())
            person.fill("openingField", opening);
        if (!closing.empty())
            person.fill("closingField", closing);
        person.fill("accountIDField", "1234567890");
        person.fill("bankIDField", "123456789");
        person.fill("bidField", "12345");
        person.fill("institutionField", "Acme Bank");
        person.fill("currencyField", currency);
        person.click("exportButton");
        person.answerFileDialog("Export Statement", target);
        person.waitFor("the file " + written.string(), [written] { return fs::exists(written); });
    }

    size_t statementCount(Person &person)
    {
        return person.onScreen([this] { return bench().statements().size(); });
    }

    TestSupport::ScratchFolder folder{"journey"};
    std::unique_ptr<WorkbenchWindow> window;
};

const std::string hungarianHeader = "Könyvelés dátuma;Partner neve;Összeg;Közlemény\n";

}  // namespace

// A CSV that no automatic reading takes is mapped column by column, the mapping saved as the
// bank's profile and the file exported as QBO; the next month's file of that bank is then read
// by the profile with no help and exported too.
TEST_F(WindowJourney, RefusedFileIsMappedSavedAsProfileAndTheProfileReadsTheNextFile)
{
    const fs::path march = folder.write(
        "acme-2024-03.csv", hungarianHeader + "20240301120000[0:GMT];Acme Supplies;-120,50;Invoice 77\n"
                                              "20240305093000[0:GMT];Client Kft;1250,00;March\n"
                                              "20240311000000[0:GMT];Bank;-3,99;Fee\n");
    const fs::path april = folder.write(
        "acme-2024-04.csv", hungarianHeader + "20240402120000[0:GMT];Client Kft;980,10;April\n"
                                              "20240415080000[0:GMT];Acme Supplies;-45,00;Invoice 81\n");
    const fs::path marchQBO = folder / "march.qbo", aprilQBO = folder / "april.qbo";
    std::string aprilWarnings;

    Journey::walk([&](Person &person) {
        person.click("importButton");
        person.answerFileDialog("Import Statements", march);
        person.waitForWidget("mapColumnsButton");
        person.shot("mapping-1-refused");
        person.click("mapColumnsButton");

        person.waitForWindow("Map Columns");
        person.choose("delimiter", "Semicolon");
        person.tick("header", true);
        person.choose("role1", "Date");
        person.choose("role2", "Payee");
        person.choose("role3", "Amount");
        person.choose("role4", "Description");
        person.fill("datePattern", "yyyyMMdd");
        person.choose("decimal", "Comma");
        person.waitFor("three rows in the preview", [] {
            auto *preview = qobject_cast<QTableWidget *>(Person::widget("mappingPreview"));
            return preview && preview->rowCount() == 3;
        });
        person.shot("mapping-2-dialog");

        person.click("saveProfile");
        person.waitForWindow("Save as Profile");
        person.activate("Save as Profile");
        person.keys("ctrl+a");
        person.type("Acme Bank");
        person.keys("Return");
        person.waitForWindow("Save as Profile", true);
        person.waitFor("the saved profile", [this] {
            std::error_code none;
            return !fs::is_empty(folder / "config" / "ostrel" / "profiles", none) && !none;
        });
        person.click("importMapped");
        person.waitForWindow("Map Columns", true);
        person.waitFor("the mapped statement", [this] { return bench().statements().size() == 1; });
        person.shot("mapping-3-imported");
        exportQBO(person, marchQBO, "HUF", "1000.00", "2125.51");

        // The next file of the bank: no dialog, the profile reads it.
        person.click("importButton");
        person.answerFileDialog("Import Statements", april);
        person.waitFor("the second statement", [this] { return bench().statements().size() == 2; });
        aprilWarnings = person.onScreen([this] {
            std::string all;
            for (const std::string &warning : bench().statements()[1].warnings)
                all += warning + "\n";
            return all;
        });
        person.choose("statementPicker", "acme-2024-04");
        person.shot("mapping-4-profile-read");
        exportQBO(person, aprilQBO, "HUF", "2125.51", "3060.61");
        person.shot("mapping-5-exported");
    });

    EXPECT_NE(aprilWarnings.find("Read with the profile \"Acme Bank\"."), std::string::npos) << aprilWarnings;
    EXPECT_EQ(rowsOf(marchQBO),
              (std::vector<Row>{{"2024-03-01", -12050}, {"2024-03-05", 125000}, {"2024-03-11", -399}}));
    EXPECT_EQ(rowsOf(aprilQBO), (std::vector<Row>{{"2024-04-02", 98010}, {"2024-04-15", -4500}}));
    EXPECT_EQ(elements(TestSupport::readFile(marchQBO), "BALAMT").front(), "2125.51");
    const std::string written = TestSupport::readFile(aprilQBO);
    EXPECT_EQ(elements(written, "BALAMT").front(), "3060.61");
    EXPECT_EQ(elements(written, "CURDEF"), std::vector<std::string>{"HUF"});
    EXPECT_EQ(elements(written, "NAME"), (std::vector<std::string>{"Client Kft", "Acme Supplies"}));
}

// Two monthly statements of one account are combined, limited to a range of days and split
// into files of at most three rows: each file holds its days only, and together they hold
// exactly the range's rows.
TEST_F(WindowJourney, RangeOfCombinedMonthsIsExportedInSplitFiles)
{
    const auto mt940 = [](const std::string &opening, const std::string &lines, const std::string &closing) {
        return ":20:STATEMENT\r\n:25:37040044/0532013000\r\n:28C:1/1\r\n:60F:" + opening + "\r\n" + lines +
               ":62F:" + closing + "\r\n-\r\n";
    };
    const auto line = [](const std::string &date, char mark, const std::string &amount,
                         const std::string &ref, const std::string &text) {
        return ":61:" + date + date.substr(2) + mark + amount + "NTRFNONREF//" + ref + "\r\n:86:" + text +
               "\r\n";
    };
    const fs::path january = folder.write(
        "giro-2024-01.sta",
        mt940("C231231EUR1000,00",
              line("240103", 'D', "10,00", "J1", "Bakery") + line("240110", 'C', "200,00", "J2", "Refund") +
                  line("240117", 'D', "30,00", "J3", "Fuel") + line("240124", 'D', "40,00", "J4", "Books") +
                  line("240131", 'D', "5,00", "J5", "Fee"),
              "C240131EUR1115,00"));
    const fs::path february = folder.write(
        "giro-2024-02.sta",
        mt940("C240131EUR1115,00",
              line("240202", 'D', "15,00", "F1", "Bakery") + line("240209", 'C', "1500,00", "F2", "Salary") +
                  line("240216", 'D', "700,00", "F3", "Rent") + line("240223", 'D', "25,00", "F4", "Phone"),
              "C240223EUR1875,00"));
    const fs::path target = folder / "giro.qbo";

    window->openFiles({january, february});
    Journey::walk([&](Person &person) {
        person.waitFor("both statements", [this] { return bench().statements().size() == 2; });
        person.tick("combineSwitch", true);
        person.choose("formatPicker", "QBO");
        person.fill("rangeFromField", "2024-01-10");
        person.fill("rangeToField", "2024-02-16");
        person.tick("splitSwitch", true);
        person.fill("splitAmount", "3");
        person.choose("splitUnit", "rows");
        person.shot("range-1-chosen");
        // The parts are named after the file chosen; all are written or none.
        exportQBO(person, target, "EUR", "", "", folder / "giro-3.qbo");
        person.shot("range-2-exported");
    });

    // Seven rows from 10 January to 16 February, split between days into files of at most three.
    std::vector<fs::path> parts;
    for (const auto &entry : fs::directory_iterator(folder.path())) {
        if (entry.path().extension() == ".qbo")
            parts.push_back(entry.path());
    }
    std::sort(parts.begin(), parts.end());
    ASSERT_EQ(parts,
              (std::vector<fs::path>{folder / "giro-1.qbo", folder / "giro-2.qbo", folder / "giro-3.qbo"}));
    const std::vector<std::vector<Row>> expected = {
        {{"2024-01-10", 20000}, {"2024-01-17", -3000}, {"2024-01-24", -4000}},
        {{"2024-01-31", -500}, {"2024-02-02", -1500}, {"2024-02-09", 150000}},
        {{"2024-02-16", -70000}}};
    const std::vector<std::pair<std::string, std::string>> spans = {
        {"20240110", "20240124"}, {"20240131", "20240209"}, {"20240216", "20240216"}};
    // The balance at each file's end: 1,000.00 less the 10.00 before the range, then the rows.
    const std::vector<std::string> ledger = {"1120.00", "2600.00", "1900.00"};
    for (size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(parts[i].filename().string());
        EXPECT_EQ(rowsOf(parts[i]), expected[i]);
        const std::string text = TestSupport::readFile(parts[i]);
        ASSERT_EQ(elements(text, "DTSTART").size(), 1u);
        EXPECT_EQ(elements(text, "DTSTART")[0].substr(0, 8), spans[i].first);
        EXPECT_EQ(elements(text, "DTEND")[0].substr(0, 8), spans[i].second);
        EXPECT_EQ(elements(text, "BALAMT").front(), ledger[i]);
    }
}

// The processor time this process has used, in seconds.
double processorSeconds()
{
    std::ifstream in("/proc/self/stat");
    std::string stat;
    std::getline(in, stat);
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    // After the command: state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i >= 14)
            ticks += std::stol(field);
    }
    return static_cast<double>(ticks) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Cancel while a large file is read: the window answers at once and keeps nothing of the
// file, the reading itself stops (the process falls idle) and the next import works as ever.
TEST_F(WindowJourney, CancelStopsASlowReading)
{
    const fs::path big = folder / "large.csv";
    TestSupport::writeLargeStatement(big, 30'000'000);
    const fs::path small = folder.write("small.csv", "Date,Description,Amount\n2024-03-01,Salary,50.00\n");
    std::string status;
    std::chrono::milliseconds idleAfter{-1};

    window->openFiles({big});
    Journey::walk([&](Person &person) {
        person.waitForWidget("cancelButton");
        person.shot("cancel-1-reading");
        person.click("cancelButton");
        const auto pressed = Person::Clock::now();
        person.waitFor("the progress row to go", [] { return Person::widget("cancelButton") == nullptr; });
        EXPECT_FALSE(person.onScreen([this] { return bench().reading(); }));
        // The reader stops at its next look at the stop flag: the process falls idle, where a
        // reading that went on would keep a processor busy. Generous, as the machine may be loaded.
        for (const auto deadline = pressed + 30s; Person::Clock::now() < deadline;) {
            const double before = processorSeconds();
            std::this_thread::sleep_for(500ms);
            if (processorSeconds() - before < 0.15) {
                idleAfter =
                    std::chrono::duration_cast<std::chrono::milliseconds>(Person::Clock::now() - pressed);
                break;
            }
        }
        status = person.onScreen([] {
            auto *line = qobject_cast<QLabel *>(Person::widget("statusLine"));
            return line ? line->text().toStdString() : std::string();
        });
        person.shot("cancel-2-cancelled");
        EXPECT_EQ(status, "The import was cancelled; nothing of it was kept.");
        // Nothing of the big file arrives later either. (Should a much faster reader one day
        // end before the click lands, the file must grow for this test to mean anything.)
        EXPECT_EQ(statementCount(person), 0u) << "the reading ended before Cancel, or kept its statement";
        person.click("importButton");
        person.answerFileDialog("Import Statements", small);
        person.waitFor("the small statement", [this] { return bench().statements().size() == 1; });
        person.shot("cancel-3-next-import");
    });
    EXPECT_GE(idleAfter.count(), 0) << "the reading went on for 30 s after Cancel";
    std::cout << "the process was idle " << idleAfter.count() << " ms after Cancel; status line: \"" << status
              << "\"\n";
    EXPECT_EQ(bench().statements().size(), 1u);
}

namespace {

// The processes whose parent is `parent`.
std::vector<pid_t> childrenOf(pid_t parent)
{
    std::vector<pid_t> found;
    for (const auto &entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream in(entry.path() / "stat");
        std::string stat;
        std::getline(in, stat);
        // pid (command) state ppid ...: the command may hold spaces, so read after its ')'.
        const size_t close = stat.rfind(')');
        if (close == std::string::npos)
            continue;
        std::istringstream rest(stat.substr(close + 1));
        char state = 0;
        pid_t ppid = 0;
        rest >> state >> ppid;
        if (ppid == parent)
            found.push_back(std::stoi(name));
    }
    return found;
}

// Whether the process has ended (gone, or a zombie nobody has reaped yet).
bool ended(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat;
    if (!std::getline(in, stat))
        return true;
    const size_t close = stat.rfind(')');
    return close != std::string::npos && close + 2 < stat.size() && stat[close + 2] == 'Z';
}

}  // namespace

// Quit while the program reads a long PDF: the program ends soon after, and the helper that
// reads the PDF's text ends with it.
TEST_F(WindowJourney, QuitDuringAPDFReadingLeavesNoProcessBehind)
{
    const fs::path program = fs::path(OSTREL_BIN_DIR) / "ostrel";
    if (!fs::exists(program))
        GTEST_SKIP() << "the window program is not built";
    // Pages of statement lines: enough to keep the reader busy for a while.
    std::vector<std::vector<std::string>> pages(1500);
    for (size_t p = 0; p < pages.size(); ++p) {
        for (int line = 0; line < 45; ++line)
            pages[p].push_back("03/" + std::to_string(10 + line % 19) + "/2024 Card payment " +
                               std::to_string(p) + "-" + std::to_string(line) + " -" +
                               std::to_string(line + 1) + ".25");
    }
    const fs::path pdf = folder.write("long.pdf", TestPDF::withText(pages));
    // Only the program's own window is on the screen.
    window->hide();

    const pid_t ostrel = ::fork();
    ASSERT_GE(ostrel, 0);
    if (ostrel == 0) {
        const std::string log = (folder / "ostrel.log").string();
        if (FILE *out = std::freopen(log.c_str(), "w", stdout))
            ::dup2(::fileno(out), 2);
        ::execl(program.c_str(), program.c_str(), pdf.c_str(), static_cast<char *>(nullptr));
        ::_exit(127);
    }
    // Every process the program starts while it reads; the reader's helper among them.
    std::vector<pid_t> started;
    const auto watch = [&] {
        for (pid_t child : childrenOf(ostrel)) {
            if (std::find(started.begin(), started.end(), child) == started.end())
                started.push_back(child);
        }
    };
    const std::string findWindow =
        "xdotool search --onlyvisible --pid " + std::to_string(ostrel) + " --name '^Ostrel$'";
    bool shown = false;
    for (auto deadline = Person::Clock::now() + 60s; !shown && Person::Clock::now() < deadline;) {
        watch();
        shown = std::system((findWindow + " >/dev/null 2>&1").c_str()) == 0;
        std::this_thread::sleep_for(100ms);
    }
    ASSERT_TRUE(shown) << TestSupport::readFile(folder / "ostrel.log");
    for (auto until = Person::Clock::now() + 3s; Person::Clock::now() < until && started.empty();) {
        watch();
        std::this_thread::sleep_for(20ms);
    }
    Person().shot("quit-1-reading");
    const bool stillReading = ::waitpid(ostrel, nullptr, WNOHANG) == 0;
    ASSERT_TRUE(stillReading);
    EXPECT_FALSE(started.empty()) << "no helper was seen reading the PDF";

    // Ctrl+Q in the window, as a person quits; pressed again should the window not have had
    // the keyboard yet.
    bool closed = false;
    for (int tries = 0; tries < 5 && !closed; ++tries) {
        [[maybe_unused]] const int pressed = std::system(
            (findWindow + " windowactivate --sync key --clearmodifiers ctrl+q >/dev/null 2>&1").c_str());
        for (auto until = Person::Clock::now() + 2s; !closed && Person::Clock::now() < until;) {
            closed = std::system((findWindow + " >/dev/null 2>&1").c_str()) != 0;
            std::this_thread::sleep_for(50ms);
        }
    }
    const auto quit = Person::Clock::now();
    EXPECT_TRUE(closed) << "the window stayed open after Ctrl+Q";
    int status = 0;
    bool exited = false;
    for (auto deadline = quit + 30s; !exited && Person::Clock::now() < deadline;) {
        exited = ::waitpid(ostrel, &status, WNOHANG) == ostrel;
        if (!exited)
            std::this_thread::sleep_for(20ms);
    }
    if (!exited) {
        Person().shot("quit-2-still-running");
        for (pid_t helper : started)
            ADD_FAILURE() << "helper " << helper << (ended(helper) ? " has ended" : " still runs");
        ::kill(ostrel, SIGKILL);
        ::waitpid(ostrel, nullptr, 0);
    }
    ASSERT_TRUE(exited) << "the program did not end within 30 s of its window closing";
    std::cout << "the program ended "
              << std::chrono::duration_cast<std::chrono::milliseconds>(Person::Clock::now() - quit).count()
              << " ms after its window closed, with " << started.size() << " helper(s) seen\n";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The helper may take a moment more to see its parent gone, never long.
    for (pid_t helper : started) {
        for (auto deadline = Person::Clock::now() + 10s; !ended(helper) && Person::Clock::now() < deadline;)
            std::this_thread::sleep_for(50ms);
        EXPECT_TRUE(ended(helper)) << "helper " << helper << " outlived the program";
    }
}
