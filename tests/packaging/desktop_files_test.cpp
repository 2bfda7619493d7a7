/*
 * Runs the desktop environment's command-line validators over the desktop entry, the metainfo file
 * and the MIME package in the source tree's data folder, then checks the icon sizes. The test is
 * skipped when any of the three tools is missing. Each command's output goes to standard error, so
 * only its exit status is checked.
 */
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

const fs::path data = fs::path(OSTREL_SOURCE_DIR) / "data";

bool have(const char *tool)
{
    // `command -v` exits with 0 only when the shell finds the tool, so a zero status from system
    // means the tool is present.
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

int run(const std::string &command)
{
    const int status = std::system((command + " >&2").c_str());
    // A command killed by a signal, or one that could not be started, gives -1, so it never
    // compares equal to a zero exit.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// The files the package installs pass the desktop's own validators.
TEST(DesktopFiles, PassTheirValidators)
{
    if (!have("desktop-file-validate") || !have("appstreamcli") || !have("update-mime-database"))
        GTEST_SKIP() << "desktop-file-utils, appstream or shared-mime-info is not installed";
    EXPECT_EQ(run("desktop-file-validate '" + (data / "org.ostrel.Ostrel.desktop").string() + "'"), 0);
    EXPECT_EQ(
        run("appstreamcli validate --no-net '" + (data / "org.ostrel.Ostrel.metainfo.xml").string() + "'"),
        0);

    // The MIME types compile into a database that knows our MT940 type by its extension.
    const TestSupport::ScratchFolder mime("mime");
    fs::create_directories(mime / "packages");
    fs::copy_file(data / "org.ostrel.Ostrel.xml", mime / "packages" / "org.ostrel.Ostrel.xml");
    EXPECT_EQ(run("update-mime-database '" + mime.path().string() + "'"), 0);
    EXPECT_TRUE(fs::exists(mime / "application" / "x-mt940.xml"));
    EXPECT_TRUE(fs::exists(mime / "application" / "x-iso20022-camt.xml"));

    for (int size : {16, 24, 32, 48, 64, 128, 256, 512})
        EXPECT_TRUE(fs::exists(data / "icons" / ("org.ostrel.Ostrel-" + std::to_string(size) + ".png")))
            << size;
}
