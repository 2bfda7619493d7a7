#include "import/pdf/pdf_text_process.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace PDFTextProcess {
namespace {

// More text than this from one PDF is treated as a hostile file.
constexpr size_t maxOutputBytes = size_t(512) << 20;

std::filesystem::path helperPath()
{
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    return self.parent_path() / "ostrel-pdf-text";
}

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
    posix_spawn_file_actions_adddup2(&actions, childEnd, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, childEnd, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string programText = program.string();
    char *arguments[] = {programText.data(), nullptr};
    char *noEnvironment[] = {nullptr};
    pid_t pid = -1;
    const int failed = posix_spawn(&pid, programText.c_str(), &actions, nullptr, arguments, noEnvironment);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

// Sends the bytes, collects everything the helper writes, and gives false on a timeout or a
// broken connection.
bool exchange(int fd, std::string_view input, std::string &output, std::chrono::steady_clock::time_point deadline)
{
    bool sending = true;
    if (input.empty()) {
        ::shutdown(fd, SHUT_WR);
        sending = false;
    }
    char buffer[1 << 16];
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd watch{fd, static_cast<short>(POLLIN | (sending ? POLLOUT : 0)), 0};
        const int ready = ::poll(&watch, 1, static_cast<int>(std::min<int64_t>(left.count(), 1000)));
        if (ready < 0 && errno != EINTR)
            return false;
        if (ready <= 0)
            continue;
        if (sending && (watch.revents & POLLOUT)) {
            const ssize_t sent = ::send(fd, input.data(), input.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (sent < 0 && errno != EAGAIN && errno != EINTR)
                return false;
            if (sent > 0)
                input.remove_prefix(static_cast<size_t>(sent));
            if (input.empty()) {
                ::shutdown(fd, SHUT_WR);
                sending = false;
            }
        }
        if (watch.revents & (POLLIN | POLLHUP | POLLERR)) {
            const ssize_t got = ::recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got == 0)
                return !sending;
            if (got < 0) {
                if (errno == EAGAIN || errno == EINTR)
                    continue;
                return false;
            }
            output.append(buffer, static_cast<size_t>(got));
            if (output.size() > maxOutputBytes)
                return false;
        }
    }
}

std::optional<std::vector<std::string>> decode(std::string_view output)
{
    if (output == "N" || output.empty() || output.front() != 'P' || output.back() != 'E')
        return std::nullopt;
    output.remove_prefix(1);
    output.remove_suffix(1);
    std::vector<std::string> texts;
    while (!output.empty()) {
        if (output.size() < 8)
            return std::nullopt;
        uint64_t length = 0;
        for (int i = 7; i >= 0; --i)
            length = (length << 8) | static_cast<unsigned char>(output[static_cast<size_t>(i)]);
        output.remove_prefix(8);
        if (length > output.size())
            return std::nullopt;
        texts.emplace_back(output.substr(0, length));
        output.remove_prefix(length);
    }
    return texts;
}

}  // namespace

std::optional<std::vector<std::string>> pageTexts(std::string_view bytes, std::chrono::milliseconds timeout)
{
    return pageTextsFrom(helperPath(), bytes, timeout);
}

std::optional<std::vector<std::string>> pageTextsFrom(const std::filesystem::path &program, std::string_view bytes,
                                                       std::chrono::milliseconds timeout)
{
    if (program.empty() || ::access(program.c_str(), X_OK) != 0)
        return std::nullopt;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return std::nullopt;
    Descriptor ours(ends[0]);
    Descriptor theirs(ends[1]);
    const pid_t pid = startHelper(program, theirs.get());
    theirs.reset();
    if (pid < 0)
        return std::nullopt;

    std::string output;
    const bool finished = exchange(ours.get(), bytes, output, std::chrono::steady_clock::now() + timeout);
    ours.reset();
    if (!finished)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!finished || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return decode(output);
}

}  // namespace PDFTextProcess
