#pragma once

#include <string_view>

// Some banks write the counterparty's account number where the transaction reference goes. Such
// a text names an account, not a transaction: many payments share it, so it can neither tell
// repeats apart nor stand as a transaction's identifier.

namespace IBAN {

// True when `text` has the form of an international bank account number: two capital letters
// of a country that issues them, two check digits, then capital letters and digits up to that
// country's length; written without spaces or in groups of four separated by one space.
bool hasForm(std::string_view text);

// True when `text` has that form and its check digits are right (the mod-97 check).
bool isValid(std::string_view text);

}  // namespace IBAN

// Tells, for the rows of one statement, which references name an account.
class AccountReferences {
public:
    // `account` is the statement's own account, as read; it must outlive this value.
    explicit AccountReferences(std::string_view account);

    // True when `reference` is a valid IBAN or the statement's own account. In a file whose own
    // account is an IBAN with wrong check digits (a file with masked account numbers), any text
    // of the form of an IBAN counts too.
    bool namesAccount(std::string_view reference) const;

private:
    std::string_view m_account;
    bool m_maskedNumbers;
};
