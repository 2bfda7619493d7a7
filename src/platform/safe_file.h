#pragma once

#include <filesystem>
#include <string_view>

// Replacing a file so that it is afterwards either the complete new file or untouched.
namespace OstrelPlatform {

// What the user reads when the chosen location exists and is not a regular file (a folder,
// a device, a pipe), or a link to one: such an entry is never replaced.
inline constexpr const char *notARegularFile = "Choose a regular file to save the statement to.";

// Writes `bytes` to a private temporary file beside the target (mode 0600; without a name
// while it is written where the file system allows, so that not even SIGKILL leaves it
// behind; otherwise removed again if the program is interrupted, terminated or hung up, and
// swept by the next write to that folder if it was killed), checks every write and the flush
// to disk, and renames it over the target. A symbolic link is written through to the
// file it names, as an editor does. A file that is replaced keeps its permission bits and,
// where the system permits, its owner and group; a new file gets the usual permissions of
// the user's umask.
//
// Throws OstrelError with notARegularFile for a target that is not a regular file, and
// std::system_error for every other failure, leaving the target as it was.
void replaceFile(const std::filesystem::path &location, std::string_view bytes);

}  // namespace OstrelPlatform
