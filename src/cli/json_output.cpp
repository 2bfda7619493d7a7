#include "cli/json_output.h"

#include <nlohmann/json.hpp>

namespace {

using JSON = nlohmann::ordered_json;

JSON balanceJSON(const std::optional<int64_t> &cents)
{
    return cents ? JSON(*cents) : JSON(nullptr);
}

JSON statementJSON(const Statement &statement)
{
    JSON rows = JSON::array();
    for (const BankRow &row : statement.rows) {
        rows.push_back({{"date", row.date},
                        {"description", row.description},
                        {"reference", row.reference},
                        {"cents", row.cents}});
    }
    return {{"account", statement.account},
            {"currency", statement.currency},
            {"opening", balanceJSON(statement.opening)},
            {"closing", balanceJSON(statement.closing)},
            {"rows", std::move(rows)},
            {"warnings", statement.warnings}};
}

} // namespace

std::string importResultJSON(const ImportResult &result)
{
    JSON statements = JSON::array();
    for (const Statement &statement : result.statements)
        statements.push_back(statementJSON(statement));
    const JSON document = {{"statements", std::move(statements)}, {"errors", result.errors}};
    // Texts come from decoded files and are valid UTF-8; replacing keeps the output valid
    // JSON even if a reader ever hands back something else.
    return document.dump(-1, ' ', false, JSON::error_handler_t::replace);
}
