/*
 * Turns an export's write error into the status sentence, adding a cause only for errno values a
 * user can act on.
 */
#include "app/save_failure.h"

#include <cerrno>

#include "app/workbench.h"

std::string saveFailedText(std::error_code error)
{
    const char *cause = nullptr;
    // Only errors of the generic and system categories are read as errno values. Any other
    // category, or an unlisted value, gives the general sentence alone; ENOSPC, for example,
    // appends " The disk is full."
    if (error.category() == std::generic_category() || error.category() == std::system_category()) {
        switch (error.value()) {
        case EROFS:
            cause = "The folder is on a read-only disk.";
            break;
        case EACCES:
        case EPERM:
            cause = "You may not write to that folder.";
            break;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            cause = "The disk is full.";
            break;
        case ENOENT:
        case ENOTDIR:
            cause = "The folder no longer exists.";
            break;
        default:
            break;
        }
    }
    std::string text = WorkbenchText::saveFailed;
    if (cause)
        text += std::string(" ") + cause;
    return text;
}
