#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The PDF text layer read by the confined helper program ostrel-pdf-text, which sits beside
// the running program. A helper that is missing, crashes, is killed or runs out of time gives
// nothing, exactly like a file that does not open as an unlocked PDF. Never throws.
namespace PDFTextProcess {

std::optional<std::vector<std::string>> pageTexts(std::string_view bytes,
                                                   std::chrono::milliseconds timeout = std::chrono::seconds(60));

// The same with any program in the helper's place, for tests.
std::optional<std::vector<std::string>> pageTextsFrom(const std::filesystem::path &program, std::string_view bytes,
                                                       std::chrono::milliseconds timeout);

}  // namespace PDFTextProcess
