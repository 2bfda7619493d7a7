#include "platform/safe_file.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "model/ostrel_error.h"

namespace OstrelPlatform {
namespace {

[[noreturn]] void throwSystemError(int code, const char *what)
{
    throw std::system_error(code, std::generic_category(), what);
}

// The temporary file being written, for the signal handler; one write at a time, on the
// thread that owns the window or the command.
char pendingPath[PATH_MAX + 32];
volatile std::sig_atomic_t pending = 0;
constexpr int cleanupSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removePendingAndEnd(int signal)
{
    if (pending)
        ::unlink(pendingPath);
    // The signal is blocked while its handler runs; once this returns it ends the process
    // the way it would have without us.
    struct sigaction usual {};
    usual.sa_handler = SIG_DFL;
    sigemptyset(&usual.sa_mask);
    ::sigaction(signal, &usual, nullptr);
    ::raise(signal);
}

// Only where the signal would end the program anyway: an ignored signal (nohup) stays
// ignored and a handler of the program's own stays in place.
void installCleanupHandlers()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int signal : cleanupSignals) {
            struct sigaction current {};
            if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler != SIG_DFL ||
                (current.sa_flags & SA_SIGINFO))
                continue;
            struct sigaction cleanup {};
            cleanup.sa_handler = removePendingAndEnd;
            sigemptyset(&cleanup.sa_mask);
            for (int other : cleanupSignals)
                sigaddset(&cleanup.sa_mask, other);
            ::sigaction(signal, &cleanup, nullptr);
        }
    });
}

class PendingFile {
public:
    explicit PendingFile(const std::string &path)
    {
        std::memcpy(pendingPath, path.c_str(), path.size() + 1);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        pending = 1;
    }
    PendingFile(const PendingFile &) = delete;
    PendingFile &operator=(const PendingFile &) = delete;
    ~PendingFile()
    {
        pending = 0;
        std::atomic_signal_fence(std::memory_order_seq_cst);
    }
};

// The file that a chain of symbolic links ends at (the location itself when it is none).
std::filesystem::path throughLinks(std::filesystem::path location)
{
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status {};
        if (::lstat(location.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return location;
        const std::filesystem::path target = std::filesystem::read_symlink(location);
        location = target.is_absolute() ? target : location.parent_path() / target;
    }
    throwSystemError(ELOOP, "follow links");
}

mode_t currentUmask()
{
    // Read without changing it, as other threads may create files meanwhile.
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

void writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throwSystemError(errno, "write");
        }
        if (written == 0)
            throwSystemError(EIO, "write");
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

// The whole text on disk, not only in the page cache, before the file takes the target's name.
void writeAndFlush(int fd, std::string_view bytes)
{
    writeAll(fd, bytes);
    if (::fsync(fd) != 0)
        throwSystemError(errno, "flush");
}

// The replaced file's permissions, and its owner where we may give it. When the group
// cannot be kept, the new file's group is ours, so the group bits are dropped rather than
// handed to a different group.
void keepAccess(int fd, const struct stat &old)
{
    mode_t mode = old.st_mode & 0777;
    if (::fchown(fd, old.st_uid, old.st_gid) != 0 && ::fchown(fd, static_cast<uid_t>(-1), old.st_gid) != 0)
        mode &= ~static_cast<mode_t>(S_IRWXG);
    if (::fchmod(fd, mode) != 0)
        throwSystemError(errno, "set permissions");
}

// The temporaries of this program are named ".<target>.ostrel-<process id>-XXXXXX".
constexpr std::string_view temporaryMark = ".ostrel-";

std::string temporaryPattern(const std::filesystem::path &folder, const std::filesystem::path &target)
{
    return (folder / ("." + target.filename().string() + std::string(temporaryMark) +
                      std::to_string(::getpid()) + "-XXXXXX"))
        .string();
}

// Removes the temporaries that an export to `folder` left when it was killed outright, which
// no handler sees: ours, by name and owner, of a process that no longer runs or a day old.
void sweepStaleTemporaries(const std::filesystem::path &folder)
{
    std::error_code error;
    for (std::filesystem::directory_iterator entries(folder, error), end; !error && entries != end;
         entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        const size_t mark = name.rfind(temporaryMark);
        if (name.size() < 8 || name[0] != '.' || mark == std::string::npos)
            continue;
        const std::string_view rest = std::string_view(name).substr(mark + temporaryMark.size());
        const size_t dash = rest.find('-');
        if (dash == std::string_view::npos || rest.size() - dash != 7)
            continue;
        char *parsedEnd = nullptr;
        const std::string pidText(rest.substr(0, dash));
        const long pid = std::strtol(pidText.c_str(), &parsedEnd, 10);
        if (pidText.empty() || *parsedEnd != '\0' || pid <= 0)
            continue;
        struct stat status {};
        if (::lstat(entries->path().c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
            status.st_uid != ::geteuid())
            continue;
        const bool ended = ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
        const bool old = ::time(nullptr) - status.st_mtime > 24 * 60 * 60;
        if ((ended || old) && pid != ::getpid())
            ::unlink(entries->path().c_str());
    }
}

// Gives the unnamed file `fd` (O_TMPFILE) a name from `pattern` in its folder; false where the
// system cannot link it (no /proc), and then the caller writes a named file instead.
bool linkUnnamed(int fd, std::string &pattern)
{
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned char random[6];
        std::ifstream("/dev/urandom", std::ios::binary).read(reinterpret_cast<char *>(random), sizeof random);
        for (size_t i = 0; i < sizeof random; ++i)
            pattern[pattern.size() - 6 + i] = letters[random[i] % (sizeof letters - 1)];
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, pattern.c_str(), AT_SYMLINK_FOLLOW) == 0)
            return true;
        if (errno != EEXIST)
            return false;
    }
    return false;
}

void finishAndRename(int fd, const std::string &temporary, const std::filesystem::path &target,
                     const std::filesystem::path &folder, bool replacing, const struct stat &old, mode_t mask)
{
    try {
        // Private while the statement is being written; its final permissions only now.
        if (replacing)
            keepAccess(fd, old);
        else if (::fchmod(fd, 0666 & ~mask) != 0)
            throwSystemError(errno, "set permissions");
    } catch (...) {
        // Whatever failed, the temporary file goes; the same exception goes on.
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        throwSystemError(code, "close");
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        const int code = errno;
        ::unlink(temporary.c_str());
        throwSystemError(code, "rename");
    }
    // The new name on disk too; a failure here leaves the complete file in place.
    if (const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); folderFd >= 0) {
        ::fsync(folderFd);
        ::close(folderFd);
    }
}

}  // namespace

void replaceFile(const std::filesystem::path &location, std::string_view bytes)
{
    // What the location names once every link is followed (/dev/stdout is a link to a pipe
    // or a terminal, for example) decides; the links themselves stay as they are.
    struct stat old {};
    bool replacing = true;
    if (::stat(location.c_str(), &old) != 0) {
        if (errno != ENOENT)
            throwSystemError(errno, "inspect the target");
        replacing = false;
    } else if (!S_ISREG(old.st_mode)) {
        throwInvalid(notARegularFile);
    }
    const std::filesystem::path target = throughLinks(location);

    // Beside the target, so that the rename never crosses a file system.
    std::filesystem::path folder = target.parent_path();
    if (folder.empty())
        folder = ".";
    std::string temporary = temporaryPattern(folder, target);
    if (temporary.size() >= sizeof pendingPath)
        throwSystemError(ENAMETOOLONG, "create temporary file");
    installCleanupHandlers();
    sweepStaleTemporaries(folder);

    const mode_t mask = currentUmask();
    // An interruption between creating the file and noting its name would leave it behind,
    // so the signals wait until it is noted.
    sigset_t cleanup, previous;
    sigemptyset(&cleanup);
    for (int signal : cleanupSignals)
        sigaddset(&cleanup, signal);

    // Where the file system allows, the statement is written to a file without a name, which
    // nothing can leave behind, not even SIGKILL, and named only once it is complete.
    int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        try {
            writeAndFlush(fd, bytes);
        } catch (...) {
            // Whatever failed, the descriptor is closed; the same exception goes on.
            ::close(fd);
            throw;
        }
        pthread_sigmask(SIG_BLOCK, &cleanup, &previous);
        const bool named = linkUnnamed(fd, temporary);
        std::optional<PendingFile> pendingFile;
        if (named)
            pendingFile.emplace(temporary);
        pthread_sigmask(SIG_SETMASK, &previous, nullptr);
        if (named) {
            finishAndRename(fd, temporary, target, folder, replacing, old, mask);
            return;
        }
        ::close(fd);
        temporary = temporaryPattern(folder, target);
    }

    pthread_sigmask(SIG_BLOCK, &cleanup, &previous);
    fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    const int createError = errno;
    std::optional<PendingFile> pendingFile;
    if (fd >= 0)
        pendingFile.emplace(temporary);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (fd < 0)
        throwSystemError(createError, "create temporary file");
    try {
        writeAndFlush(fd, bytes);
    } catch (...) {
        // Whatever failed, the temporary file goes; the same exception goes on.
        ::close(fd);
        ::unlink(temporary.c_str());
        throw;
    }
    finishAndRename(fd, temporary, target, folder, replacing, old, mask);
}

}  // namespace OstrelPlatform
