#include <gtest/gtest.h>

#include <cerrno>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/no_network.h"

namespace {

int openSocket(int domain, int type)
{
    const int fd = ::socket(domain, type, 0);
    const int error = fd < 0 ? errno : 0;
    if (fd >= 0)
        ::close(fd);
    return error;
}

}  // namespace

// The filter cannot be lifted, so each test runs in its own process.
TEST(NoNetwork, InternetSocketsFailOnceForbiddenAndLocalOnesStillWork)
{
    ASSERT_EQ(openSocket(AF_INET, SOCK_STREAM), 0) << "the machine must allow sockets before the filter";
    ASSERT_TRUE(OstrelPlatform::forbidNetwork());

    EXPECT_EQ(openSocket(AF_INET, SOCK_STREAM), EACCES);
    EXPECT_EQ(openSocket(AF_INET, SOCK_DGRAM), EACCES);
    EXPECT_EQ(openSocket(AF_INET6, SOCK_STREAM), EACCES);
    EXPECT_EQ(openSocket(AF_PACKET, SOCK_RAW), EACCES);
    EXPECT_EQ(openSocket(AF_UNIX, SOCK_STREAM), 0);
    EXPECT_EQ(openSocket(AF_UNIX, SOCK_DGRAM), 0);
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair), 0);
    ::close(pair[0]);
    ::close(pair[1]);
}

// Only local sockets are allowed: families that carry IP or reach other machines or the
// kernel's network configuration are refused, named or not.
TEST(NoNetwork, EveryFamilyButLocalIsRefused)
{
    ASSERT_TRUE(OstrelPlatform::forbidNetwork());
    for (int domain : {AF_VSOCK, AF_XDP, AF_NETLINK, AF_SMC, AF_RDS, AF_RXRPC, AF_TIPC, AF_BLUETOOTH, AF_ALG, 44, 46,
                       200}) {
        SCOPED_TRACE(domain);
        EXPECT_EQ(openSocket(domain, SOCK_DGRAM), EACCES);
        int pair[2];
        EXPECT_NE(::socketpair(domain, SOCK_STREAM, 0, pair), 0);
        EXPECT_EQ(errno, EACCES);
    }
}

TEST(NoNetwork, ChildProcessesInheritTheFilter)
{
    ASSERT_TRUE(OstrelPlatform::forbidNetwork());
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(openSocket(AF_INET6, SOCK_DGRAM) == EACCES ? 0 : 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
