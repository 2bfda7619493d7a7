#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "support/scratch_folder.h"

namespace fs = std::filesystem;

namespace {

const fs::path build = OSTREL_BUILD_DIR;

bool have(const char *tool)
{
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command; its standard output is returned, its exit status stored in `status`.
std::string output(const std::string &command, int &status)
{
    std::string text;
    FILE *pipe = popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return text;
    }
    char buffer[4096];
    for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, got);
    const int raw = pclose(pipe);
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return text;
}

using TestSupport::readFile;

std::string quoted(const fs::path &path)
{
    return "'" + path.string() + "'";
}

// gzip as Debian wants it: maximum compression, and neither the file's name nor its time inside.
void expectDebianGzip(const fs::path &file)
{
    const std::string data = readFile(file);
    ASSERT_GE(data.size(), 10u) << file;
    EXPECT_EQ(static_cast<unsigned char>(data[0]), 0x1f) << file;
    EXPECT_EQ(static_cast<unsigned char>(data[1]), 0x8b) << file;
    EXPECT_EQ(data[3] & 0x08, 0) << "a file name is stored in " << file;
    EXPECT_EQ(data.substr(4, 4), std::string(4, '\0')) << "a time is stored in " << file;
    EXPECT_EQ(static_cast<unsigned char>(data[8]), 2) << "not compressed with -9: " << file;
}

}  // namespace

// What `cmake --install` puts under /usr besides the programs: the copyright file, the
// changelog and a manual page for every program, each in the form Debian's policy asks for.
TEST(Package, InstallsLicenceChangelogAndAManualPageForEveryProgram)
{
    if (!have("man") || !have("gzip"))
        GTEST_SKIP() << "man or gzip is not installed";
    const TestSupport::ScratchFolder root("install");
    int status = 0;
    output("DESTDIR=" + quoted(root.path()) + " cmake --install " + quoted(build) + " --prefix /usr >&2",
           status);
    ASSERT_EQ(status, 0);
    const fs::path usr = root / "usr";
    const fs::path doc = usr / "share/doc/ostrel";

    const std::string copyright = readFile(doc / "copyright");
    EXPECT_TRUE(copyright.starts_with(
        "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"));
    EXPECT_NE(copyright.find("\nFiles: *\n"), std::string::npos);
    EXPECT_NE(copyright.find("\nLicense: GPL-3+\n"), std::string::npos);
    EXPECT_NE(copyright.find("/usr/share/common-licenses/GPL-3"), std::string::npos);

    expectDebianGzip(doc / "changelog.gz");
    const std::string changelog = output("gzip -dc " + quoted(doc / "changelog.gz"), status);
    EXPECT_TRUE(changelog.starts_with("ostrel (" OSTREL_PROJECT_VERSION ") ")) << changelog.substr(0, 40);

    int programs = 0;
    for (const fs::directory_entry &program : fs::directory_iterator(usr / "bin")) {
        ++programs;
        const std::string name = program.path().filename().string();
        const fs::path page = usr / "share/man/man1" / (name + ".1.gz");
        ASSERT_TRUE(fs::exists(page)) << "no manual page for " << name;
        expectDebianGzip(page);
        // The check Debian's lintian makes: man renders the page without a warning.
        const std::string warnings =
            output("LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z " +
                       quoted(page) + " 2>&1 >/dev/null",
                   status);
        EXPECT_EQ(status, 0) << name;
        EXPECT_EQ(warnings, "") << name;
    }
    EXPECT_GE(programs, 2);

    // ostrel-convert's page is made from its --help, so it names the options the program has.
    const std::string help = output(quoted(usr / "bin/ostrel-convert") + " --help", status);
    const std::string page =
        output("MANWIDTH=200 man -E ascii -l " + quoted(usr / "share/man/man1/ostrel-convert.1.gz"), status);
    for (const char *option : {"--date-order", "--strict", "--to FORMAT", "--account-type TYPE"}) {
        EXPECT_NE(help.find(option), std::string::npos) << option;
        EXPECT_NE(page.find(option), std::string::npos) << option;
    }
}

// The Debian package that `cpack -G DEB` makes, checked by lintian: no error and no warning.
TEST(Package, DebianPackagePassesLintian)
{
    if (!have("cpack") || !have("dpkg-deb") || !have("lintian"))
        GTEST_SKIP() << "cpack, dpkg-deb or lintian is not installed";
    const TestSupport::ScratchFolder folder("deb");
    int status = 0;
    output("cpack -G DEB --config " + quoted(build / "CPackConfig.cmake") + " -B " + quoted(folder.path()) +
               " >&2",
           status);
    ASSERT_EQ(status, 0);
    fs::path deb;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder.path()))
        if (entry.path().extension() == ".deb")
            deb = entry.path();
    ASSERT_FALSE(deb.empty());

    const std::string contents = output("dpkg-deb -c " + quoted(deb), status);
    for (const char *file :
         {"./usr/bin/ostrel-convert", "./usr/share/doc/ostrel/copyright",
          "./usr/share/doc/ostrel/changelog.gz", "./usr/share/man/man1/ostrel-convert.1.gz"})
        EXPECT_NE(contents.find(file), std::string::npos) << file;

    const std::string report =
        output("lintian --fail-on error,warning --tag-display-limit 0 " + quoted(deb) + " 2>&1", status);
    EXPECT_EQ(status, 0) << report;
    EXPECT_EQ(report.find("\nE: "), std::string::npos) << report;
    EXPECT_FALSE(report.starts_with("E: ")) << report;
}
