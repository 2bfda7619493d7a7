#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <string>

// What one run of ostrel-convert gave.
struct ProgramRun {
    int status = -1;
    std::string output;
};

// Runs ostrel-convert with `arguments` (already quoted for the shell) and `redirect` for its
// standard error (for example "2>/dev/null"), collecting standard output and the exit status.
inline ProgramRun runConvert(const std::string &arguments, const std::string &redirect)
{
    const std::string command =
        std::string("'") + OSTREL_BIN_DIR + "/ostrel-convert' " + arguments + " " + redirect;
    ProgramRun run;
    FILE *pipe = ::popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.output.append(buffer, got);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}
