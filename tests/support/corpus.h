#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The real-world statement files beside the checkout (never copied into it).
namespace TestCorpus {

// The statement files of one kind ("csv", "mt940", "bai2", "pdf"), sorted; empty when the
// folder is missing, and then the caller skips.
std::vector<std::filesystem::path> files(std::string_view kind);

// The whole file as bytes.
std::string bytes(const std::filesystem::path &path);

}  // namespace TestCorpus
