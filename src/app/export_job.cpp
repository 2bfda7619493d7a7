#include "app/export_job.h"

#include <cstdlib>
#include <exception>
#include <system_error>

#include "app/save_failure.h"
#include "app/workbench.h"
#include "export/statement_export.h"
#include "export/statement_export_detail.h"
#include "model/ostrel_error.h"

namespace ExportJob {

namespace {

// Writes every part under a temporary name beside its place, then moves them into place:
// a failure part way removes what was written and leaves every earlier file as it was.
void writeParts(FileWriter &writer, const std::filesystem::path &chosen,
                const std::vector<std::string> &parts)
{
    std::vector<std::filesystem::path> temporary;
    const auto removeTemporary = [&] {
        for (const std::filesystem::path &path : temporary) {
            try {
                writer.remove(path);
            } catch (const std::exception &) {
                // What cannot be removed stays hidden under its temporary name.
            }
        }
    };
    try {
        for (std::size_t i = 0; i < parts.size(); ++i) {
            const std::filesystem::path place = partLocation(chosen, i + 1);
            std::filesystem::path hidden =
                place.parent_path() / ("." + place.filename().string() + ".partial");
            temporary.push_back(hidden);
            writer.write(hidden, parts[i]);
        }
        for (std::size_t i = 0; i < parts.size(); ++i)
            writer.move(temporary[i], partLocation(chosen, i + 1));
    } catch (const std::exception &) {
        removeTemporary();
        throw;
    }
}

}  // namespace

bool refusedBeforeRender(const ExportRequest &request)
{
    const ShownStatement &shown = request.shown;
    if (shown.empty())
        return true;
    bool zero = false;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (!StatementExportDetail::isCanonicalISODate(shown.date(i)))
            return true;
        zero = zero || shown.cents(i) == 0;
    }
    if (isOFXFormat(request.format)) {
        // The settings rules read the statement's closing balance, not its rows.
        const Statement balances{.closing = shown.closing()};
        return needsIntuitSettings(request.format) ? !qboSettingsAreValid(request.settings, balances)
                                                   : !ofxSettingsAreValid(request.settings, balances);
    }
    return request.format == ExportFormat::xero && (zero || shown.size() > 100000);
}

Rendered render(const ExportRequest &request)
{
    Rendered rendered;
    const ShownStatement &shown = request.shown;
    try {
        if (request.limit.none()) {
            rendered.parts.push_back(StatementExport::render(
                shown.statement(), request.format, request.settings, shown.digests(), request.choices));
        } else {
            rendered.parts = renderSplit(shown.statement(), request.format, request.settings, shown.digests(),
                                         request.choices, request.limit);
        }
    } catch (const OstrelError &error) {
        // The rows and their dates are checked before the settings, so a settings refusal
        // means the rows would do.
        rendered.failure =
            ExportOutcome{error.code() == ProblemCode::settingsInvalid ? ExportOutcome::Kind::settingsInvalid
                                                                       : ExportOutcome::Kind::refused,
                          error.what()};
    } catch (const std::bad_alloc &) {
        // A statement too large for the memory left: the export fails, the program goes on.
        rendered.failure = ExportOutcome{ExportOutcome::Kind::failed, WorkbenchText::saveFailed};
    }
    return rendered;
}

ExportOutcome write(const Rendered &rendered, const std::filesystem::path &location, FileWriter &writer,
                    std::size_t rows, const std::filesystem::path &home)
{
    if (rendered.failure)
        return *rendered.failure;
    try {
        if (rendered.parts.size() == 1)
            writer.write(location, rendered.parts.front());
        else
            writeParts(writer, location, rendered.parts);
    } catch (const OstrelError &error) {
        return ExportOutcome{ExportOutcome::Kind::refused, error.what()};
    } catch (const std::system_error &error) {
        return ExportOutcome{ExportOutcome::Kind::failed, saveFailedText(error.code())};
    } catch (const std::exception &) {
        // The writer belongs to the caller (the toolkit's, a test's): whatever else it throws
        // is a failed save, not the end of the program.
        return ExportOutcome{ExportOutcome::Kind::failed, WorkbenchText::saveFailed};
    }
    if (rendered.parts.size() == 1)
        return ExportOutcome{ExportOutcome::Kind::written, exportedText(rows, location, home), location,
                             rows};
    return ExportOutcome{ExportOutcome::Kind::written,
                         "Statement exported as " + std::to_string(rendered.parts.size()) + " files, " +
                             partLocation(location, 1).filename().string() + " to " +
                             partLocation(location, rendered.parts.size()).filename().string() + ".",
                         partLocation(location, 1), rows};
}

ExportOutcome run(const ExportRequest &request, const std::filesystem::path &location, FileWriter &writer)
{
    const char *home = std::getenv("HOME");
    return write(render(request), location, writer, request.shown.size(),
                 home ? std::filesystem::path(home) : std::filesystem::path());
}

std::string exportedText(std::size_t rows, const std::filesystem::path &location,
                         const std::filesystem::path &home)
{
    std::string where = location.string();
    const std::string homeText = home.string();
    if (!homeText.empty() && homeText != "/" && where.starts_with(homeText) &&
        (where.size() == homeText.size() || where[homeText.size()] == '/'))
        where = "~" + where.substr(homeText.size());
    return "Exported " + std::to_string(rows) + (rows == 1 ? " row to " : " rows to ") + where + ".";
}

}  // namespace ExportJob
