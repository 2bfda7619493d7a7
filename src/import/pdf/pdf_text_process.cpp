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

#include "model/ostrel_error.h"

namespace PDFTextProcess {
namespace {

// The page lengths framing the text; beyond this the helper is sending more than it may.
constexpr size_t maxOutputBytes = maxTextBytes + (size_t(1) << 20);

enum class Exchange { finished, timedOut, broken, tooLong };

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
Exchange exchange(int fd, std::string_view input, std::string &output, std::chrono::steady_clock::time_point deadline)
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
            return Exchange::timedOut;
        pollfd watch{fd, static_cast<short>(POLLIN | (sending ? POLLOUT : 0)), 0};
        const int ready = ::poll(&watch, 1, static_cast<int>(std::min<int64_t>(left.count(), 1000)));
        if (ready < 0 && errno != EINTR)
            return Exchange::broken;
        if (ready <= 0)
            continue;
        if (sending && (watch.revents & POLLOUT)) {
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
            if (got == 0)
                return sending ? Exchange::broken : Exchange::finished;
            if (got < 0) {
                if (errno == EAGAIN || errno == EINTR)
                    continue;
                return Exchange::broken;
            }
            output.append(buffer, static_cast<size_t>(got));
            if (output.size() > maxOutputBytes)
                return Exchange::tooLong;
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

// Lines as the reader cuts them: CR LF, LF, CR, VT, FF, NEL, U+2028 and U+2029 each end one.
size_t lineCount(std::string_view text)
{
    size_t lines = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\r') {
            ++lines;
            if (i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else if (c == '\n' || c == '\v' || c == '\f') {
            ++lines;
        } else if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x85) {
            ++lines;
            ++i;
        } else if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80
                   && (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xA8) {
            ++lines;
            i += 2;
        }
    }
    return lines;
}

Failure failureOf(int status)
{
    if (WIFSIGNALED(status))
        return WTERMSIG(status) == SIGXCPU ? Failure::timedOut : Failure::crashed;
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3)
        return Failure::notConfined;
    return Failure::crashed;
}

}  // namespace

std::string_view message(Failure failure)
{
    switch (failure) {
    case Failure::unreadable:
        return "Open an unlocked bank statement PDF.";
    case Failure::timedOut:
        return "Reading the PDF took too long, so it was stopped.";
    case Failure::crashed:
        return "The PDF reader stopped unexpectedly on this file.";
    case Failure::missing:
        return "The PDF reader program is missing from this installation.";
    case Failure::notConfined:
        return "The PDF reader could not be confined, so the PDF was not opened.";
    case Failure::tooMuchText:
        return "The PDF holds more than 64 MiB of text.";
    }
    return "Open an unlocked bank statement PDF.";
}

Extraction pageTexts(std::string_view bytes, std::chrono::milliseconds timeout)
{
    return pageTextsFrom(helperPath(), bytes, timeout);
}

Extraction pageTextsFrom(const std::filesystem::path &program, std::string_view bytes,
                         std::chrono::milliseconds timeout)
{
    if (program.empty() || ::access(program.c_str(), X_OK) != 0)
        return {.failure = Failure::missing};
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return {.failure = Failure::notConfined};
    Descriptor ours(ends[0]);
    Descriptor theirs(ends[1]);
    const pid_t pid = startHelper(program, theirs.get());
    theirs.reset();
    if (pid < 0)
        return {.failure = Failure::missing};

    std::string output;
    const Exchange outcome = exchange(ours.get(), bytes, output, std::chrono::steady_clock::now() + timeout);
    ours.reset();
    if (outcome != Exchange::finished)
        ::kill(pid, SIGKILL);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (outcome == Exchange::timedOut)
        return {.failure = Failure::timedOut};
    if (outcome == Exchange::tooLong)
        return {.failure = Failure::tooMuchText};
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {.failure = failureOf(status)};
    if (outcome != Exchange::finished)
        return {.failure = Failure::crashed};
    if (output == "N")
        return {.failure = Failure::unreadable};
    if (output == "L")
        return {.failure = Failure::tooMuchText};
    std::optional<std::vector<std::string>> pages = decode(output);
    if (!pages)
        return {.failure = Failure::crashed};
    return {.pages = std::move(*pages)};
}

std::vector<std::string> readPageTexts(std::string_view bytes)
{
    Extraction extraction = pageTexts(bytes);
    if (extraction.failure)
        throwInvalid(std::string(message(*extraction.failure)));
    return std::move(extraction.pages);
}

std::string joinedText(const std::vector<std::string> &pages)
{
    size_t size = 0;
    for (const std::string &page : pages)
        size += page.size() + 1;
    if (size > maxTextBytes + 1)
        throwInvalid(std::string(message(Failure::tooMuchText)));
    std::string text;
    text.reserve(size);
    for (const std::string &page : pages) {
        if (!text.empty())
            text += '\n';
        text += page;
    }
    if (lineCount(text) > maxTextLines)
        throwInvalid("The PDF holds more than 1,000,000 lines of text.");
    return text;
}

}  // namespace PDFTextProcess
