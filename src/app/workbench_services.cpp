#include "app/workbench_services.h"

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

void SynchronousRunner::run(std::function<void()> job, std::function<void()> done)
{
    job();
    done();
}

namespace {

[[noreturn]] void throwSystemError(int code, const std::string &what)
{
    throw std::system_error(code, std::generic_category(), what);
}

}  // namespace

void AtomicFileWriter::write(const std::filesystem::path &location, const std::string &bytes)
{
    // The temporary file lives beside the target so that the rename never crosses a file system.
    std::filesystem::path folder = location.parent_path();
    if (folder.empty())
        folder = ".";
    std::string pattern = (folder / ("." + location.filename().string() + ".XXXXXX")).string();
    int fd = mkstemp(pattern.data());
    if (fd < 0)
        throwSystemError(errno, "create temporary file");

    auto fail = [&](int code, const char *what) {
        close(fd);
        unlink(pattern.c_str());
        throwSystemError(code, what);
    };
    // mkstemp makes the file private; an exported statement gets the usual permissions.
    mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd, 0666 & ~mask) != 0)
        fail(errno, "set permissions");

    std::size_t written = 0;
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno, "write");
        }
        written += static_cast<std::size_t>(n);
    }
    if (fsync(fd) != 0)
        fail(errno, "flush");
    if (close(fd) != 0) {
        int code = errno;
        unlink(pattern.c_str());
        throwSystemError(code, "close");
    }
    if (std::rename(pattern.c_str(), location.c_str()) != 0) {
        int code = errno;
        unlink(pattern.c_str());
        throwSystemError(code, "rename");
    }
}
