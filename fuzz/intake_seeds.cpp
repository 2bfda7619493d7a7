// Writes seeds for fuzz_intake: each statement file named, led by the byte that makes the
// target name it with its own extension (any letter case), so the seeds reach every reader as
// real files do: .xml to camt, .ofx to OFX, .pdf to PDF and so on. Folders are walked whole;
// files of no reader's extension are left out. Usage: intake_seeds OUT_FOLDER FILE_OR_FOLDER...
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "values/ascii.h"

namespace {

void seed(const std::filesystem::path &file, const std::filesystem::path &out,
          const std::vector<std::string> &extensions, int &written)
{
    std::string extension = file.extension().string();
    if (extension.empty())
        return;
    extension = OstrelASCII::lowered(extension.substr(1));
    for (size_t i = 0; i < extensions.size() && i < 256; ++i) {
        if (OstrelASCII::lowered(extensions[i]) != extension)
            continue;
        std::ifstream in(file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(out / (std::to_string(written++) + "-" + file.filename().string()), std::ios::binary)
            << static_cast<char>(i) << bytes;
        return;
    }
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: intake_seeds OUT_FOLDER FILE_OR_FOLDER...\n");
        return 2;
    }
    const std::filesystem::path out(argv[1]);
    std::filesystem::create_directories(out);
    const std::vector<std::string> extensions = FuzzSupport::intakeExtensions();
    int written = 0;
    for (int i = 2; i < argc; ++i) {
        const std::filesystem::path named(argv[i]);
        std::error_code error;
        if (std::filesystem::is_directory(named, error)) {
            for (const auto &entry : std::filesystem::recursive_directory_iterator(named, error)) {
                if (entry.is_regular_file())
                    seed(entry.path(), out, extensions, written);
            }
        } else if (std::filesystem::is_regular_file(named, error)) {
            seed(named, out, extensions, written);
        }
    }
    std::printf("%d seeds written to %s\n", written, out.c_str());
    return 0;
}
