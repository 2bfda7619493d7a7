/*
 * Runs a helper program as a child process with an empty environment, feeding it bytes over one
 * end of a Unix socket pair and collecting its answer under a deadline, an output cap and an
 * optional stop check. runConfined creates the pair, spawns the helper with its end as standard
 * input and output, and closes that end in the parent. exchange then alternates sending and
 * receiving with poll until the helper closes its side. Any outcome other than finished kills the
 * child, and the child is waited for in every case once it has started.
 */
#include "platform/confined_process.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace OstrelPlatform {
namespace {

using Outcome = ProcessRun::Outcome;

// Owns one descriptor and closes it on reset or destruction; copying is deleted so two owners
// never close the same number.
class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor() { reset(); }
    int get() const { return m_fd; }
    void reset()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd;
};

// Starts the helper with one end of a socket pair as its standard input and output, and
// standard error on /dev/null: its library's complaints about a damaged file are not ours.
pid_t startHelper(const std::filesystem::path &program, int childEnd)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // dup2 gives the copies no close-on-exec flag, so the child keeps them while the SOCK_CLOEXEC
    // originals close on exec.
    posix_spawn_file_actions_adddup2(&actions, childEnd, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, childEnd, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // Nothing else of ours reaches it (the helper closes them again itself).
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
#endif
    std::string programText = program.string();
    char *arguments[] = {programText.data(), nullptr};
    char *noEnvironment[] = {nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, programText.c_str(), &actions, nullptr, arguments, noEnvironment);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// Sends the bytes and collects everything the helper writes until it closes its end.
Outcome exchange(int fd, std::string_view input, std::string &output,
                 std::chrono::steady_clock::time_point deadline, std::size_t maxOutputBytes,
                 bool (*stopRequested)())
{
    bool sending = true;
    // With nothing to send, the write side is half-closed at once so the helper sees end of input.
    if (input.empty()) {
        ::shutdown(fd, SHUT_WR);
        sending = false;
    }
    char buffer[1 << 16];
    while (true) {
        // The time left is recomputed on each pass. poll waits at most 50 ms so the stop check
        // runs that often: 1200 ms left gives a 50 ms wait, 30 ms left gives 30.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return Outcome::timedOut;
        if (stopRequested && stopRequested())
            return Outcome::stopped;
        pollfd watch{fd, static_cast<short>(POLLIN | (sending ? POLLOUT : 0)), 0};
        const int ready = ::poll(&watch, 1, static_cast<int>(std::min<int64_t>(left.count(), 50)));
        if (ready < 0 && errno != EINTR)
            return Outcome::broken;
        // Zero means the wait ran out or was interrupted; the loop goes back to check the
        // deadline.
        if (ready <= 0)
            continue;
        if (sending && (watch.revents & POLLOUT)) {
            // MSG_NOSIGNAL turns a closed peer into an error instead of SIGPIPE; a partial send
            // only trims what remains.
            const ssize_t sent = ::send(fd, input.data(), input.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            // A helper that stops reading early (it refused to start) says why in its answer.
            if (sent < 0 && errno != EAGAIN && errno != EINTR) {
                ::shutdown(fd, SHUT_WR);
                sending = false;
            }
            if (sent > 0)
                input.remove_prefix(static_cast<size_t>(sent));
            if (input.empty()) {
                ::shutdown(fd, SHUT_WR);
                sending = false;
            }
        }
        if (watch.revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            // End of stream before all input was sent counts as broken.
            if (got == 0)
                return sending ? Outcome::broken : Outcome::finished;
            if (got < 0) {
                if (errno == EAGAIN || errno == EINTR)
                    continue;
                return Outcome::broken;
            }
            output.append(buffer, static_cast<size_t>(got));
            // The cap is checked after appending, so output may pass maxOutputBytes by up to one
            // buffer before tooLong.
            if (output.size() > maxOutputBytes)
                return Outcome::tooLong;
        }
    }
}

}  // namespace

ProcessRun runConfined(const std::filesystem::path &program, std::string_view input,
                       std::chrono::milliseconds timeout, std::size_t maxOutputBytes, bool (*stopRequested)())
{
    ProcessRun run;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        run.outcome = Outcome::noChannel;
        return run;
    }
    Descriptor ours(ends[0]);
    Descriptor theirs(ends[1]);
    const pid_t pid = startHelper(program, theirs.get());
    // The parent must drop its copy of the helper's end, or recv would never see end of stream
    // when the helper exits.
    theirs.reset();
    if (pid < 0) {
        run.outcome = Outcome::notStarted;
        return run;
    }
    run.outcome = exchange(ours.get(), input, run.output, std::chrono::steady_clock::now() + timeout,
                           maxOutputBytes, stopRequested);
    ours.reset();
    if (run.outcome != Outcome::finished)
        ::kill(pid, SIGKILL);
    while (::waitpid(pid, &run.status, 0) < 0 && errno == EINTR) {
    }
    return run;
}

}  // namespace OstrelPlatform
