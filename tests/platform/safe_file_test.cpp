#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/safe_file.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

using TestSupport::readFile;

class SafeFile : public ::testing::Test {
protected:
    TestSupport::ScratchFolder folder{"safe-file"};
};

// The writer's open file in `folder`, looked for in /proc until the child has one open (its
// name in the folder, or "#<inode> (deleted)" for a file without a name); "" when the child
// ended first.
std::string openTemporary(pid_t child, const fs::path &folder)
{
    const std::string fds = "/proc/" + std::to_string(child) + "/fd";
    while (true) {
        std::error_code error;
        for (fs::directory_iterator entries(fds, error), end; !error && entries != end;
             entries.increment(error)) {
            const fs::path link = fs::read_symlink(entries->path(), error);
            if (!error && link.string().starts_with(folder.string() + "/"))
                return entries->path().string();
        }
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child)
            return "";
    }
}

// Starts a child that replaces `target` with 48 MiB and stops it while it writes its file
// without a name; gives the child and the path of that open file under /proc.
std::pair<pid_t, std::string> stoppedWriter(const fs::path &target, int signal)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        const pid_t child = ::fork();
        if (child == 0) {
            // A shell that starts the tests in the background leaves SIGINT ignored, and the
            // writer rightly keeps an ignored signal ignored; the case here is the default.
            std::signal(signal, SIG_DFL);
            const std::string bytes(size_t(48) << 20, 'x');
            OstrelPlatform::replaceFile(target, bytes);
            ::_exit(0);
        }
        const std::string open = openTemporary(child, target.parent_path());
        if (!open.empty()) {
            ::kill(child, SIGSTOP);
            int status = 0;
            ::waitpid(child, &status, WUNTRACED);
            // Caught while it writes: the file has no name yet (the file system allows that).
            std::error_code error;
            if (WIFSTOPPED(status) && fs::read_symlink(open, error).string().ends_with(" (deleted)"))
                return {child, open};
            if (WIFSTOPPED(status)) {
                ::kill(child, SIGCONT);
                ::waitpid(child, &status, 0);
            }
        }
        // The write ended before it was seen; the old contents are written back and tried again.
        std::ofstream(target, std::ios::binary) << "old statement";
    }
    return {-1, ""};
}

}  // namespace

// A write stopped by a signal while its temporary file is open: the file is private while it
// is written, and nothing of it outlives the program, even when it is killed outright.
TEST_F(SafeFile, AnInterruptedWriteLeavesNothingBehindAndWasPrivate)
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP, SIGKILL}) {
        SCOPED_TRACE(signal);
        const fs::path target = folder / "out.csv";
        std::ofstream(target, std::ios::binary) << "old statement";
        const auto [child, open] = stoppedWriter(target, signal);
        ASSERT_GT(child, 0) << "the writer was never seen with its file open";
        struct stat status {};
        ASSERT_EQ(::stat(open.c_str(), &status), 0) << open;
        EXPECT_EQ(status.st_mode & 0777, 0600u);

        ::kill(child, signal);
        ::kill(child, SIGCONT);
        int waitStatus = 0;
        ASSERT_EQ(::waitpid(child, &waitStatus, 0), child);
        EXPECT_TRUE(WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == signal) << waitStatus;
        EXPECT_EQ(readFile(target), "old statement");
        for (const auto &entry : fs::directory_iterator(folder.path()))
            EXPECT_EQ(entry.path(), target);
    }
}

// Where a killed export left a named temporary (a file system without unnamed files), the
// next export to that folder removes it: only ours, of a process that has ended or a day old.
TEST_F(SafeFile, TheNextWriteSweepsStaleTemporaries)
{
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(ended, nullptr, 0), ended);
    const std::string running = std::to_string(::getppid());
    const fs::path stale = folder.write(".out.csv.ostrel-" + std::to_string(ended) + "-a1B2c3", "x");
    const fs::path live = folder.write(".out.csv.ostrel-" + running + "-a1B2c3", "x");
    const fs::path old = folder.write(".other.csv.ostrel-" + running + "-zzzzzz", "x");
    const struct timespec times[2] = {{.tv_sec = 0, .tv_nsec = UTIME_OMIT},
                                      {.tv_sec = 1'000'000, .tv_nsec = 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, old.c_str(), times, 0), 0);
    const fs::path notOurs = folder.write(".out.csv.other-" + std::to_string(ended) + "-a1B2c3", "x");
    const fs::path user = folder.write("notes.ostrel-" + std::to_string(ended) + "-a1B2c3", "x");

    OstrelPlatform::replaceFile(folder / "new.csv", "statement");
    EXPECT_EQ(readFile(folder / "new.csv"), "statement");
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(notOurs));
    EXPECT_TRUE(fs::exists(user));
}
