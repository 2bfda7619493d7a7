#pragma once

#include <cstdint>
#include <string>

// One transaction line of a statement. Money in is positive, money out negative.
struct BankRow {
    std::string date;  // ISO YYYY-MM-DD of a real calendar day
    std::string description;
    std::string reference;  // empty when the file gives none
    int64_t cents = 0;
    // The counterparty's name where the file gives one, else empty. It is not part of the
    // row's identity: fingerprints and duplicate keys leave it out, so FITIDs do not move.
    std::string payee;

    BankRow() = default;
    // Arguments in the order the readers have them: the reference may be left out.
    BankRow(std::string date, std::string description, int64_t cents, std::string reference = {})
        : date(std::move(date)), description(std::move(description)), reference(std::move(reference)),
          cents(cents)
    {
    }

    friend bool operator==(const BankRow &, const BankRow &) = default;
};
