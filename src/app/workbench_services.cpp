#include "app/workbench_services.h"

#include "platform/safe_file.h"

void SynchronousImportRunner::run(std::vector<std::filesystem::path> locations, DateOrder dateOrder,
                                  bool invert, std::function<void(ImportResult)> done)
{
    done(loadStatements(locations, dateOrder, invert));
}

void AtomicFileWriter::write(const std::filesystem::path &location, const std::string &bytes)
{
    OstrelPlatform::replaceFile(location, bytes);
}
