/*
 * Lists the corpus statement files of one kind under the folder set by OSTREL_CORPUS_DIR, and
 * reads a file's bytes through the scratch-folder helper. A missing or unreadable folder yields no
 * files instead of an error.
 */
#include "support/corpus.h"

#include <algorithm>

#include "support/scratch_folder.h"

namespace TestCorpus {

std::vector<std::filesystem::path> files(std::string_view kind)
{
    std::vector<std::filesystem::path> found;
    const std::filesystem::path folder = std::filesystem::path(OSTREL_CORPUS_DIR) / kind;
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return found;
    for (const auto &entry : std::filesystem::directory_iterator(folder, error)) {
        // .tsv files are skipped.
        if (entry.is_regular_file() && entry.path().extension() != ".tsv")
            found.push_back(entry.path());
    }
    // Sorting gives a fixed order, which directory iteration does not.
    std::sort(found.begin(), found.end());
    return found;
}

std::string bytes(const std::filesystem::path &path)
{
    return TestSupport::readFile(path);
}

}  // namespace TestCorpus
