/*
 * Runs each check in a forked child that enters the compute-only sandbox, so this test process is
 * never restricted. Opening a file must fail with EACCES while writing to a pipe opened earlier
 * still works. Creating a socket or running exec must kill the child with SIGSYS.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/sandbox.h"

namespace {

// Runs `body` in a child that first enters the sandbox; gives the child's wait status.
template <typename Body> int inSandboxedChild(Body body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        // Exit code 100 marks a failure to enter the sandbox, which keeps it apart from the body's
        // own result.
        if (!OstrelPlatform::enterComputeOnlySandbox())
            ::_exit(100);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return status;
}

}  // namespace

TEST(Sandbox, OpeningFilesFailsButComputingAndWritingWork)
{
    int pipeEnds[2];
    // The pipe is opened before the fork because the sandboxed child cannot open anything new
    // itself.
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const int status = inSandboxedChild([&] {
        const int fd = ::open("/etc/hostname", O_RDONLY);
        const bool refused = fd < 0 && errno == EACCES;
        const char answer = refused ? 'y' : 'n';
        return ::write(pipeEnds[1], &answer, 1) == 1 ? 0 : 1;
    });
    ::close(pipeEnds[1]);
    char answer = 0;
    EXPECT_EQ(::read(pipeEnds[0], &answer, 1), 1);
    ::close(pipeEnds[0]);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(answer, 'y');
}

TEST(Sandbox, SocketsAndNewProcessesEndTheProcess)
{
    // The child is expected to be killed inside socket(), so the value the lambda returns is never
    // reached.
    const int socketStatus = inSandboxedChild([] { return ::socket(AF_UNIX, SOCK_STREAM, 0) >= 0 ? 0 : 1; });
    EXPECT_TRUE(WIFSIGNALED(socketStatus) && WTERMSIG(socketStatus) == SIGSYS) << socketStatus;
    const int execStatus = inSandboxedChild([] {
        char *arguments[] = {const_cast<char *>("/bin/true"), nullptr};
        ::execv("/bin/true", arguments);
        return 1;
    });
    EXPECT_TRUE(WIFSIGNALED(execStatus) && WTERMSIG(execStatus) == SIGSYS) << execStatus;
}
