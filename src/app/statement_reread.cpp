/*
 * Replaces a statement that was read again with the statements its file now gives, in the same
 * place in the list. A failed or empty reread keeps the old statement and only reports. On
 * success, every statement from that file is removed and the new ones go in where the first of
 * them stood, and the first new one becomes the selection.
 */
#include <algorithm>

#include "app/workbench.h"

void Workbench::replaceStatement(const ImportedStatement *expected,
                                 std::vector<std::shared_ptr<const ImportedStatement>> read,
                                 std::vector<FileFailure> failures)
{
    const auto at = std::ranges::find_if(
        m_statements, [expected](const auto &statement) { return statement.get() == expected; });
    // The statement is no longer in the list (closed or cleared while its file was read), so the
    // result is dropped.
    if (at == m_statements.end())
        return;
    m_importedFiles = {(*at)->file};
    m_skippedFiles.clear();
    m_statusKind = StatusKind::imported;
    if (!failures.empty() || read.empty()) {
        m_status =
            failures.empty() ? std::string("The file gave no statement.") : failures.front().problem.message;
        m_importErrors = std::move(failures);
        changed(other);
        return;
    }
    m_importErrors.clear();
    const std::filesystem::path file = (*at)->file;
    // The file's statements before the replaced one move the place up by one each.
    std::size_t place = static_cast<std::size_t>(at - m_statements.begin());
    // Example: in [A1, B, A2, C], A1 and A2 come from one file and A2 is replaced, so place is 2 −
    // 1 = 1. The erase leaves [B, C], and the new statements go in at 1, after B.
    for (std::size_t i = 0; i < static_cast<std::size_t>(at - m_statements.begin()); ++i)
        place -= !file.empty() && m_statements[i]->file == file;
    std::erase_if(m_statements, [&](const auto &statement) {
        return file.empty() ? statement.get() == expected : statement->file == file;
    });
    m_statements.insert(m_statements.begin() + static_cast<std::ptrdiff_t>(place),
                        std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
    // The merge cache is matched by count and selection alone, and the new list could match both.
    m_combined.reset();
    m_selected = static_cast<int64_t>(place);
    m_status = std::to_string(m_statements.size()) + " statement(s) loaded";
    syncFromSelection();
    changed(rows | titles);
}
