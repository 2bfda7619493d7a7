// Statement intake: decoding, trimming and the choice of reader, through a real file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "fuzz_support.h"
#include "import/statement_intake.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Built once per process; the first input byte picks an entry by modulo, so with ten
    // extensions a first byte of 0x17 picks index 3.
    static const std::vector<std::string> extensions = FuzzSupport::intakeExtensions();
    // The folder name carries the process id so parallel fuzzing processes never write over each
    // other's statement file; it is made once and reused for every input.
    static const std::filesystem::path folder = [] {
        auto path =
            std::filesystem::temp_directory_path() / ("ostrel-fuzz-intake-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    // An empty input has no option byte to read.
    if (size == 0)
        return 0;
    const std::filesystem::path file =
        folder / (std::string("statement.") + extensions[data[0] % extensions.size()]);
    {
        // The inner block closes the stream, flushing the bytes to disk before loadStatements
        // opens the file.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char *>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    // The same first byte also chose the extension, so its 0x10 and 0x20 bits vary together with
    // that choice.
    const DateOrder order = (data[0] & 0x10) ? DateOrder::dayFirst : DateOrder::monthFirst;
    // The second path is never created, so every run must end with a failure for it.
    const ImportResult result = loadStatements({file, folder / "missing.csv"}, order, (data[0] & 0x20) != 0);
    for (const Statement &statement : result.statements)
        FuzzSupport::checkStatement(statement);
    for (const FileFailure &error : result.errors) {
        FuzzSupport::checkMessage(error.problem.message);
        FuzzSupport::checkMessage(failureText(error));
    }
    // The missing second file always fails, alone.
    if (result.errors.empty() || result.errors.back().index != 2 ||
        result.errors.back().file != folder / "missing.csv")
        FuzzSupport::fail("the missing second file was not reported", "");
    return 0;
}
