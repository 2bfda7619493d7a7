// The two main programs as they start: no core files, no start without the network filter,
// and a display reached over TCP that keeps working.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/no_network.h"
#include "support/filter_refusal.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

const std::string binDir = OSTREL_BIN_DIR;

// A program started in the background, its standard output and error on one pipe.
class Program {
public:
    Program(
        const std::vector<std::string> &command, const std::vector<std::string> &environment,
        const std::function<void()> &beforeExec = [] {})
    {
        int output[2];
        if (::pipe2(output, O_CLOEXEC) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(output[1], STDOUT_FILENO);
            ::dup2(output[1], STDERR_FILENO);
            beforeExec();
            std::vector<char *> arguments;
            for (const std::string &argument : command)
                arguments.push_back(const_cast<char *>(argument.c_str()));
            arguments.push_back(nullptr);
            std::vector<char *> variables;
            for (const std::string &variable : environment)
                variables.push_back(const_cast<char *>(variable.c_str()));
            variables.push_back(nullptr);
            ::execve(arguments[0], arguments.data(), variables.data());
            ::_exit(127);
        }
        ::close(output[1]);
        m_output = output[0];
    }
    ~Program()
    {
        if (m_pid > 0 && !m_finished) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
        }
        if (m_output >= 0)
            ::close(m_output);
    }
    pid_t pid() const { return m_pid; }

    // Waits up to `limit` for the program to end; gives its exit status, or -1 if it ran on
    // (it is then killed) or ended by a signal.
    int finish(std::chrono::milliseconds limit)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        int status = 0;
        while (::waitpid(m_pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, &status, 0);
                m_finished = true;
                return -1;
            }
            std::this_thread::sleep_for(20ms);
        }
        m_finished = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool running() { return ::waitpid(m_pid, nullptr, WNOHANG) == 0; }

    // What it wrote so far, without blocking.
    std::string output()
    {
        std::string text;
        char buffer[4096];
        pollfd watch{m_output, POLLIN, 0};
        while (::poll(&watch, 1, 0) == 1 && (watch.revents & POLLIN)) {
            const ssize_t got = ::read(m_output, buffer, sizeof buffer);
            if (got <= 0)
                break;
            text.append(buffer, static_cast<size_t>(got));
        }
        return text;
    }

private:
    pid_t m_pid = -1;
    int m_output = -1;
    bool m_finished = false;
};

using TestSupport::readFile;

class Programs : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Open to the other user that one test runs the programs as.
        fs::permissions(folder.path(), fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                           fs::perms::others_read | fs::perms::others_exec);
        std::ofstream csv(folder / "in.csv");
        csv << "Date,Description,Amount\n";
        // Enough rows that the export fills a pipe that nobody reads.
        for (int i = 0; i < 4000; ++i)
            csv << "2024-03-01,Payment number " << i << ",-1.00\n";
    }

    bool haveWindow() const { return fs::exists(binDir + "/ostrel"); }
    std::vector<std::string> offscreen() const
    {
        return {"QT_QPA_PLATFORM=offscreen", "HOME=" + folder.path().string(), "PATH=/usr/bin:/bin"};
    }

    // Each Program is a local of its test, killed and reaped as it goes, so this outlives every
    // program that uses it.
    TestSupport::ScratchFolder folder{"programs"};
};

}  // namespace

// Without the filter neither program may run: the command line must not import, the window
// must not open.
TEST_F(Programs, BothRefuseToStartWithoutTheNetworkFilter)
{
    const auto refuse = [] {
        if (!refuseFurtherSeccompFilters())
            ::_exit(100);
    };
    Program convert({binDir + "/ostrel-convert", (folder / "in.csv").string()}, {}, refuse);
    const int status = convert.finish(20s);
    if (status == 100)
        GTEST_SKIP() << "no seccomp on this machine";
    EXPECT_EQ(status, 1);
    EXPECT_EQ(convert.output(),
              std::string("ostrel-convert: ") + OstrelPlatform::networkFilterRefusal + "\n");

    if (!haveWindow())
        return;
    Program window({binDir + "/ostrel"}, offscreen(), refuse);
    EXPECT_EQ(window.finish(20s), 1) << "the window started without the filter";
    EXPECT_NE(window.output().find(std::string("ostrel: ") + OstrelPlatform::networkFilterRefusal),
              std::string::npos);
}

// Whether user nobody can open every one of `paths` (programs to run, files to read), asked of
// a child that has become that user, since only the kernel's own check answers exactly.
static bool reachableByNobody(const std::vector<fs::path> &paths)
{
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(1);
        for (const fs::path &path : paths) {
            if (::access(path.c_str(), R_OK) != 0)
                ::_exit(1);
        }
        ::_exit(0);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Run as another user, so that a process that is not dumpable shows: the files in its /proc
// folder then belong to root. Its core size limit shows in /proc as well.
TEST_F(Programs, BothTurnCoreDumpsOffFirst)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "running a program as another user needs root";
    // A checkout in a private folder (a home folder of mode 700) hides the programs and the
    // input from that user; the test would only show that it cannot start them.
    const std::vector<fs::path> needed = {binDir + "/ostrel-convert", folder / "in.csv"};
    if (!reachableByNobody(needed))
        GTEST_SKIP() << "user nobody cannot reach " << binDir << " or " << folder.path()
                     << " (a checkout in a private folder); build in a folder others may enter to run this";
    const auto asNobody = [] {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(101);
    };
    const auto check = [&](Program &program, const char *name) {
        SCOPED_TRACE(name);
        const fs::path proc = "/proc/" + std::to_string(program.pid());
        // The export blocks on its full output pipe and the window waits for events; until
        // then the program may still be starting.
        std::string limits;
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < deadline) {
            limits = readFile(proc / "limits");
            if (limits.find("Max core file size        0                    0") != std::string::npos)
                break;
            std::this_thread::sleep_for(50ms);
        }
        EXPECT_NE(limits.find("Max core file size        0                    0"), std::string::npos)
            << limits;
        EXPECT_TRUE(program.running()) << program.output();
        struct stat status {};
        ASSERT_EQ(::stat((proc / "status").c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, 0u) << "the program stays dumpable";
    };
    Program convert({binDir + "/ostrel-convert", "--to", "excel", "-o", "-", (folder / "in.csv").string()},
                    {"HOME=" + folder.path().string()}, asNobody);
    check(convert, "ostrel-convert");
    if (haveWindow()) {
        Program window({binDir + "/ostrel"}, offscreen(), asNobody);
        check(window, "ostrel");
    }
}

// X forwarded over SSH reaches the display over TCP. The window connects first and then
// installs the filter, so it runs with a filter in place; a new internet socket would fail.
TEST_F(Programs, TheWindowKeepsADisplayReachedOverTCP)
{
    if (!haveWindow() || !fs::exists("/usr/bin/Xvfb"))
        GTEST_SKIP() << "needs the window and Xvfb";
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    if (probe < 0)
        GTEST_SKIP() << "this test process already forbade the network";
    ::close(probe);

    // Xvfb picks a free display and writes its number once it accepts connections.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const std::string readyFd = std::to_string(ready[1]);
    Program server({"/usr/bin/Xvfb", "-displayfd", readyFd, "-listen", "tcp", "-nolisten", "unix", "-screen",
                    "0", "1280x800x24"},
                   {}, [&] { ::close(ready[0]); });
    ::close(ready[1]);
    std::string display;
    pollfd watch{ready[0], POLLIN, 0};
    char buffer[32];
    while (::poll(&watch, 1, 20000) == 1) {
        const ssize_t got = ::read(ready[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        display.append(buffer, static_cast<size_t>(got));
        if (display.find('\n') != std::string::npos)
            break;
    }
    ::close(ready[0]);
    ASSERT_FALSE(display.empty()) << server.output();
    display.erase(display.find('\n'));

    Program window({binDir + "/ostrel"}, {"QT_QPA_PLATFORM=xcb", "DISPLAY=localhost:" + display,
                                          "HOME=" + folder.path().string(), "PATH=/usr/bin:/bin"});
    std::this_thread::sleep_for(4s);
    ASSERT_TRUE(window.running()) << window.output();
    const std::string status = readFile("/proc/" + std::to_string(window.pid()) + "/status");
    EXPECT_NE(status.find("Seccomp:\t2"), std::string::npos) << status;
}
