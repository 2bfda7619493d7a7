#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace TestSupport {

// A fresh empty folder under the system's temporary folder, unique to this process and object,
// removed with everything in it when the object goes.
class ScratchFolder {
public:
    explicit ScratchFolder(std::string_view purpose = "test");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder &) = delete;
    ScratchFolder &operator=(const ScratchFolder &) = delete;

    const std::filesystem::path &path() const { return folder; }
    std::filesystem::path operator/(const std::filesystem::path &name) const { return folder / name; }

    // Writes `bytes` to `name` inside the folder and returns its full path.
    std::filesystem::path write(const std::filesystem::path &name, std::string_view bytes) const;

private:
    std::filesystem::path folder;
};

// The whole file as bytes; empty when it cannot be read.
std::string readFile(const std::filesystem::path &path);

// Writes a CSV statement of card payments at `path` of at least `bytes` bytes: one large
// enough to be still reading when a test's keys or clicks arrive.
void writeLargeStatement(const std::filesystem::path &path, std::size_t bytes);

}  // namespace TestSupport
