/*
 * An in-place runner that runs a job then its completion, and a writer that hands bytes to
 * OstrelPlatform::replaceFile.
 */
#include "app/workbench_services.h"

#include "platform/safe_file.h"

void SynchronousRunner::run(std::function<void()> job, std::function<void()> done)
{
    job();
    done();
}

void AtomicFileWriter::write(const std::filesystem::path &location, const std::string &bytes)
{
    OstrelPlatform::replaceFile(location, bytes);
}
