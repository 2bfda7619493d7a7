#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

// Runs a helper program that reads untrusted bytes, under a deadline and a bound on its answer.
namespace OstrelPlatform {

struct ProcessRun {
    enum class Outcome {
        finished,    // it closed its end after taking all the input
        timedOut,    // the deadline passed first
        broken,      // the exchange failed, or it closed its end before taking all the input
        tooLong,     // it wrote more than the bound
        noChannel,   // no socket pair to talk over
        notStarted,  // the program could not be started
        stopped,     // the caller asked it to stop
    };
    Outcome outcome = Outcome::notStarted;
    // The wait status of the ended process; for finished, timedOut, broken and tooLong.
    int status = 0;
    // What it wrote, up to the first read past the bound.
    std::string output;
};

// Starts `program` without arguments or environment, with one end of a socket pair as its
// standard input and output and standard error on /dev/null, sends `input`, and collects what
// it writes until it closes its end. A process that has not finished by then is killed; the
// process is always waited for before this returns. `stopRequested`, where given, is asked
// every 50 ms; once it says yes the process is killed, so a reading can be stopped at once.
ProcessRun runConfined(const std::filesystem::path &program, std::string_view input,
                       std::chrono::milliseconds timeout, std::size_t maxOutputBytes,
                       bool (*stopRequested)() = nullptr);

}  // namespace OstrelPlatform
