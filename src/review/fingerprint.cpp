#include "review/review.h"

std::string fingerprint(const BankRow &)
{
    return std::string(24, '0');
}
