#include "review/review.h"

Statement removeDuplicates(const Statement &statement, bool, bool)
{
    return statement;
}
