#pragma once

#include <span>
#include <string>

#include "model/statement.h"

// One of the statements to combine, with the name the warnings give it ("Statement 2").
struct NamedStatement {
    const Statement *statement = nullptr;
    std::string name;
};

// The message when statements of different accounts or currencies are given.
inline constexpr const char *mergeAccountsMessage =
    "Only statements of one account and currency can be combined.";

// Statements of one account and currency as one: the statements ordered by their first and
// last dates, their rows in date order (rows of one day in the order the statements give
// them), a row that two statements both hold (equal fingerprints, as overlapping downloads
// give) kept once, the opening of the earliest statement and the closing of the latest.
// Warns, naming both, wherever one statement's closing differs from the next one's opening
// (the opening less the rows it shares with earlier statements, for an overlapping download),
// and says how many overlapping rows were kept once; each statement's own warnings follow
// once each. Throws OstrelError with mergeAccountsMessage when the accounts or currencies
// differ, and as fingerprint does.
Statement mergeStatements(std::span<const NamedStatement> statements);
