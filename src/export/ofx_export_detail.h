#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "model/statement.h"
#include "review/fingerprint_table.h"

namespace OFXExportDetail {

// True when `reference` can stand as a FITID: 1 to 64 of A-Z, a-z, 0-9, "_", "." and "-",
// the whole text and nothing else (a trailing line break included).
bool isUsableReference(std::string_view reference);

// Gives each row its FITID, in row order. A usable bank reference that no other row carries
// is the row's FITID, unless it names an account (an IBAN, or the statement's own `account`),
// which payments share; every other row gets "OS-<fingerprint>-<n>", where repeats of one
// content count 1, 2, 3 ... in row order, stepping over any identifier a bank reference
// already took. `digests`, when it has one entry per row, holds the rows' fingerprints.
class FITIDAssigner {
public:
    FITIDAssigner(std::span<const BankRow> rows, std::span<const FingerprintTable::Digest> digests,
                  std::string_view account = {});

    // The FITID of the next row; valid until the next call. Called once per row.
    const std::string &next();

private:
    void loadDigest(size_t index);

    std::span<const BankRow> m_rows;
    std::span<const FingerprintTable::Digest> m_digests;
    std::unordered_set<std::string_view> m_uniqueReferences;
    FingerprintTable m_nextNumber;
    size_t m_index = 0;
    FingerprintTable::Digest m_digest{};  // of row m_index, when it has no unique reference
    std::string m_fitid;
};

// Every row's FITID, as FITIDAssigner gives them.
std::vector<std::string> assignFITIDs(std::span<const BankRow> rows,
                                      std::span<const FingerprintTable::Digest> digests = {},
                                      std::string_view account = {});

}  // namespace OFXExportDetail
