/*
 * Creates and removes per-test temporary folders and writes test files into them: a ScratchFolder
 * builds its unique path on construction, write places files inside it, and the destructor deletes
 * the whole tree. readFile and writeLargeStatement are separate helpers for reading a file back
 * and producing a large CSV statement.
 */
#include "support/scratch_folder.h"

#include <atomic>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include <unistd.h>

namespace TestSupport {

ScratchFolder::ScratchFolder(std::string_view purpose)
{
    // The process id separates test processes and the atomic counter separates folders within one
    // process, even across threads.
    static std::atomic<unsigned> made{0};
    folder =
        std::filesystem::temp_directory_path() /
        ("ostrel-" + std::string(purpose) + "-" + std::to_string(::getpid()) + "-" + std::to_string(made++));
    // Clears any leftover from an earlier process that had the same id.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
}

ScratchFolder::~ScratchFolder()
{
    // Errors are ignored so the destructor cannot throw.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::filesystem::path ScratchFolder::write(const std::filesystem::path &name, std::string_view bytes) const
{
    const std::filesystem::path file = folder / name;
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Checked after writing, so a file that failed to open is reported too.
    if (!out)
        throw std::runtime_error("could not write " + file.string());
    return file;
}

std::string readFile(const std::filesystem::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeLargeStatement(const std::filesystem::path &path, std::size_t bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << "Date,Description,Amount,Reference\n";
    // Rows are added until the file reaches the size; a failed stream reports -1, which as size_t
    // ends the loop.
    for (int i = 0; static_cast<std::size_t>(out.tellp()) < bytes; ++i)
        out << "2024-01-" << (10 + i % 19) << ",Card payment at shop number " << i << ",-" << (i % 997)
            << ".50,L" << i << "\n";
}

}  // namespace TestSupport
