#pragma once

#include <array>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_format.h"
#include "model/statement.h"

// The most one export file may hold; 0 on a side means no limit there.
struct SplitLimit {
    std::size_t rows = 0;
    std::size_t bytes = 0;

    bool none() const { return rows == 0 && bytes == 0; }
    friend bool operator==(const SplitLimit &, const SplitLimit &) = default;
};

// The size of the largest Web Connect file QuickBooks Online takes, 350 KB.
inline constexpr std::size_t quickBooksOnlineBytes = 350'000;

// The export of `statement` as files within `limit`, in date order: every part a complete
// file of `format` with the rows of whole days, its own first and last dates and, for OFX, the
// balance at its end as the closing balance; FITIDs are those of the whole statement. One part
// when the whole fits (the statement's own row order then). Throws OstrelError as
// StatementExport::render does, or when one day's rows alone exceed the limit.
std::vector<std::string> renderSplit(const Statement &statement, ExportFormat format,
                                     const std::optional<QBOSettings> &settings,
                                     std::span<const std::array<unsigned char, 12>> digests,
                                     const ExportChoices &choices, SplitLimit limit);

// "statement-2.qbo" for "statement.qbo" and 2, in the same folder.
std::filesystem::path partLocation(const std::filesystem::path &chosen, std::size_t number);

// A size as the user writes it: digits, optionally followed by K (1,000) or M (1,000,000), in
// either case. Nothing for any other text or for 0.
std::optional<std::size_t> parseByteSize(std::string_view text);
