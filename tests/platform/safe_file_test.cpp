#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/safe_file.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path &file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SafeFile : public ::testing::Test {
protected:
    TestSupport::ScratchFolder folder{"safe-file"};
};

}  // namespace

// A write stopped by a signal while its temporary file exists: the file is private while it
// is written, and the signal removes it before the program ends.
TEST_F(SafeFile, AnInterruptedWriteLeavesNothingBehindAndWasPrivate)
{
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const fs::path target = folder / "out.csv";
        std::ofstream(target, std::ios::binary) << "old statement";
        const int watch = ::inotify_init1(IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(::inotify_add_watch(watch, folder.path().c_str(), IN_CREATE), 0);

        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // A shell that starts the tests in the background leaves SIGINT ignored, and the
            // writer rightly keeps an ignored signal ignored; the case here is the default.
            std::signal(signal, SIG_DFL);
            // Large enough that the write and the flush take a while after the file appears.
            const std::string bytes(size_t(48) << 20, 'x');
            OstrelPlatform::replaceFile(target, bytes);
            ::_exit(0);
        }
        // Stop the writer as soon as its temporary file exists, look at it, then interrupt.
        alignas(inotify_event) char events[4096];
        const ssize_t got = ::read(watch, events, sizeof events);
        ::kill(child, SIGSTOP);
        ::close(watch);
        ASSERT_GT(got, 0);
        const auto *event = reinterpret_cast<const inotify_event *>(events);
        const fs::path temporary = folder / event->name;
        struct stat status {};
        ASSERT_EQ(::stat(temporary.c_str(), &status), 0) << temporary;
        EXPECT_EQ(status.st_mode & 0777, 0600u);

        ::kill(child, signal);
        ::kill(child, SIGCONT);
        int waitStatus = 0;
        ASSERT_EQ(::waitpid(child, &waitStatus, 0), child);
        EXPECT_TRUE(WIFSIGNALED(waitStatus) && WTERMSIG(waitStatus) == signal) << waitStatus;
        EXPECT_FALSE(fs::exists(temporary));
        EXPECT_EQ(readFile(target), "old statement");
        for (const auto &entry : fs::directory_iterator(folder.path()))
            EXPECT_EQ(entry.path(), target);
    }
}
