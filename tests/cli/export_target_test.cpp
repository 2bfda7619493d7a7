// Where an export may land: what it replaces keeps its access, and what is not a regular
// file is never replaced.
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "cli/convert_program.h"
#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

using TestSupport::readFile;

// Each test gets a scratch folder holding in.csv, a one-row CSV the program converts, so every
// export has the same content and only the target path differs.
class ExportTarget : public ::testing::Test {
protected:
    void SetUp() override { folder.write("in.csv", "Date,Description,Amount\n2024-03-01,Salary,50.00\n"); }

    // Exports in.csv as Excel CSV to `target` under `umask`; standard error joins the output.
    ProgramRun exportTo(const fs::path &target, const std::string &umask)
    {
        // The umask is set in the same shell that runs the program, so it governs only the files
        // that this run creates; single quotes keep paths with spaces as one argument.
        const std::string command = "umask " + umask + "; '" + std::string(OSTREL_BIN_DIR) +
                                    "/ostrel-convert' --to excel -o '" + target.string() + "' '" +
                                    (folder / "in.csv").string() + "' 2>&1";
        ProgramRun run;
        FILE *pipe = ::popen(command.c_str(), "r");
        char buffer[4096];
        size_t got;
        while (pipe && (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            run.output.append(buffer, got);
        // If popen fails the read loop never runs and the status is -1, as it is for an exit by
        // signal, so a test expecting 0 or 1 fails rather than passing.
        const int status = pipe ? ::pclose(pipe) : -1;
        run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    TestSupport::ScratchFolder folder{"export-target"};
};

// lstat describes a symbolic link itself rather than what it points to; if the call fails the
// zero-initialised struct is returned, with a mode of 0.
struct stat statusOf(const fs::path &path)
{
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status;
}

}  // namespace

TEST_F(ExportTarget, AReplacedFileKeepsItsModeAndOwnerAndANewOneFollowsTheUmask)
{
    const fs::path secret = folder / "secret.csv";
    std::ofstream(secret) << "old";
    ::chmod(secret.c_str(), 0600);
    // Under umask 022 a newly created file would get 0644, so finding 0600 afterwards shows the
    // existing file's mode was kept.
    ProgramRun run = exportTo(secret, "022");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(readFile(secret).find("Salary"), std::string::npos);
    EXPECT_EQ(statusOf(secret).st_mode & 07777, 0600u);

    const fs::path shared = folder / "shared.csv";
    std::ofstream(shared) << "old";
    ::chmod(shared.c_str(), 0664);
    // Umask 077 would clear every group and other bit on a new file, so 0664 surviving shows the
    // replaced file kept its own mode.
    EXPECT_EQ(exportTo(shared, "077").status, 0);
    EXPECT_EQ(statusOf(shared).st_mode & 07777, 0664u);

    const fs::path fresh = folder / "fresh.csv";
    EXPECT_EQ(exportTo(fresh, "027").status, 0);
    // A new file follows the umask: 0666 with the bits of 027 cleared gives 0640.
    EXPECT_EQ(statusOf(fresh).st_mode & 07777, 0640u);

    // Only root can hand a file to another owner; the checks above still count if the rest is
    // skipped.
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another owner needs root";
    const fs::path theirs = folder / "theirs.csv";
    std::ofstream(theirs) << "old";
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    ::chmod(theirs.c_str(), 0640);
    EXPECT_EQ(exportTo(theirs, "022").status, 0);
    // Owner, group and mode must all stay as they were set, even though the export runs as root.
    EXPECT_EQ(statusOf(theirs).st_uid, 65534u);
    EXPECT_EQ(statusOf(theirs).st_gid, 65534u);
    EXPECT_EQ(statusOf(theirs).st_mode & 07777, 0640u);
}

TEST_F(ExportTarget, WhatIsNotARegularFileIsRefusedAndLeftAsItWas)
{
    const fs::path fifo = folder / "pipe.csv";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path directory = folder / "folder.csv";
    fs::create_directory(directory);
    const fs::path device = folder / "null.csv";
    // Making a character device usually needs privilege; when it fails that target is skipped and
    // the final count expects one entry fewer.
    const bool haveDevice = ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
    const fs::path linkToDevice = folder / "stdout.csv";
    fs::create_symlink("/dev/null", linkToDevice);

    // Standard output of the program is a pipe here; the system's entry must stay a link.
    for (const fs::path &target : {fifo, directory, device, linkToDevice, fs::path("/dev/stdout")}) {
        if (target == device && !haveDevice)
            continue;
        SCOPED_TRACE(target);
        // st_mode includes the file type bits, so comparing it whole catches a changed type as
        // well as changed permissions.
        const mode_t before = statusOf(target).st_mode;
        const ProgramRun run = exportTo(target, "022");
        EXPECT_EQ(run.status, 1);
        // The output includes standard error, so any extra diagnostic beyond this one line fails
        // the check.
        EXPECT_EQ(run.output, "Choose a regular file to save the statement to.\n");
        EXPECT_EQ(statusOf(target).st_mode, before);
    }
    // /dev/null must still be a character device, so the link to it was not followed and replaced.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // in.csv, the fifo, the directory and the link make four, plus the device when it was made; a
    // file left behind by a refused export would raise the count.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()),
              haveDevice ? 5 : 4);
}

TEST_F(ExportTarget, ASymbolicLinkIsWrittenThroughToItsFile)
{
    const fs::path real = folder / "real.csv";
    std::ofstream(real) << "old";
    ::chmod(real.c_str(), 0600);
    fs::create_directory(folder / "links");
    // second.csv points to first.csv, which points to ../real.csv, so the export must follow a
    // chain of two links.
    fs::create_symlink("../real.csv", folder / "links" / "first.csv");
    fs::create_symlink("first.csv", folder / "links" / "second.csv");
    // A link to a file that does not exist yet makes that file.
    fs::create_symlink("made.csv", folder / "dangling.csv");

    ASSERT_EQ(exportTo(folder / "links" / "second.csv", "022").status, 0);
    // Both links must stay links: the file at the end of the chain is rewritten, and no link is
    // replaced by a regular file.
    EXPECT_TRUE(fs::is_symlink(folder / "links" / "second.csv"));
    EXPECT_TRUE(fs::is_symlink(folder / "links" / "first.csv"));
    EXPECT_NE(readFile(real).find("Salary"), std::string::npos);
    // The file reached through the links keeps its 0600 mode.
    EXPECT_EQ(statusOf(real).st_mode & 07777, 0600u);

    // The dangling link points to made.csv, which does not exist yet; the export must create it
    // and leave the link in place.
    ASSERT_EQ(exportTo(folder / "dangling.csv", "022").status, 0);
    EXPECT_TRUE(fs::is_symlink(folder / "dangling.csv"));
    EXPECT_NE(readFile(folder / "made.csv").find("Salary"), std::string::npos);
}
