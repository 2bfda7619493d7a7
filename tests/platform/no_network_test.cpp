#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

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

// The filter cannot be lifted, so each test forbids the network in a child of its own and
// leaves this process as it found it, whatever order the tests run in. `checks` returns what
// went wrong, empty when nothing did; so does this.
std::string inForbiddenChild(const std::function<std::string()> &checks)
{
    int report[2];
    if (::pipe(report) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child < 0)
        return "no child";
    if (child == 0) {
        ::close(report[0]);
        const std::string problems = OstrelPlatform::forbidNetwork() ? checks() : "forbidNetwork failed";
        const bool sent =
            ::write(report[1], problems.data(), problems.size()) == static_cast<ssize_t>(problems.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(report[1]);
    std::string problems;
    char buffer[512];
    for (ssize_t got; (got = ::read(report[0], buffer, sizeof buffer)) > 0;)
        problems.append(buffer, static_cast<size_t>(got));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        problems += "the child did not finish";
    return problems;
}

// "" when `socket(domain, type)` ends with `expected` (0 for success), else what it did.
std::string expectSocket(int domain, int type, int expected)
{
    const int error = openSocket(domain, type);
    if (error == expected)
        return "";
    return "socket(" + std::to_string(domain) + ", " + std::to_string(type) + ") gave " +
           std::to_string(error) + ", not " + std::to_string(expected) + "; ";
}

}  // namespace

TEST(NoNetwork, InternetSocketsFailOnceForbiddenAndLocalOnesStillWork)
{
    ASSERT_EQ(openSocket(AF_INET, SOCK_STREAM), 0) << "the machine must allow sockets before the filter";
    EXPECT_EQ(inForbiddenChild([] {
                  std::string problems =
                      expectSocket(AF_INET, SOCK_STREAM, EACCES) + expectSocket(AF_INET, SOCK_DGRAM, EACCES) +
                      expectSocket(AF_INET6, SOCK_STREAM, EACCES) +
                      expectSocket(AF_PACKET, SOCK_RAW, EACCES) + expectSocket(AF_UNIX, SOCK_STREAM, 0) +
                      expectSocket(AF_UNIX, SOCK_DGRAM, 0);
                  int pair[2];
                  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) != 0)
                      return problems + "no local socket pair";
                  ::close(pair[0]);
                  ::close(pair[1]);
                  return problems;
              }),
              "");
    // This process still has the network.
    EXPECT_EQ(openSocket(AF_INET, SOCK_STREAM), 0);
}

// Only local sockets are allowed: families that carry IP or reach other machines or the
// kernel's network configuration are refused, named or not.
TEST(NoNetwork, EveryFamilyButLocalIsRefused)
{
    EXPECT_EQ(inForbiddenChild([] {
                  std::string problems;
                  for (int domain : {AF_VSOCK, AF_XDP, AF_NETLINK, AF_SMC, AF_RDS, AF_RXRPC, AF_TIPC,
                                     AF_BLUETOOTH, AF_ALG, 44, 46, 200}) {
                      problems += expectSocket(domain, SOCK_DGRAM, EACCES);
                      int pair[2];
                      if (::socketpair(domain, SOCK_STREAM, 0, pair) == 0 || errno != EACCES)
                          problems += "socketpair(" + std::to_string(domain) + ") was not refused; ";
                  }
                  return problems;
              }),
              "");
}

TEST(NoNetwork, ChildProcessesInheritTheFilter)
{
    EXPECT_EQ(inForbiddenChild([] {
                  const pid_t grandchild = ::fork();
                  if (grandchild < 0)
                      return std::string("no grandchild");
                  if (grandchild == 0)
                      ::_exit(openSocket(AF_INET6, SOCK_DGRAM) == EACCES ? 0 : 1);
                  int status = 0;
                  ::waitpid(grandchild, &status, 0);
                  return WIFEXITED(status) && WEXITSTATUS(status) == 0
                             ? std::string()
                             : std::string("the grandchild had the network");
              }),
              "");
}
