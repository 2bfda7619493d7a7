#include "review/review.h"

Statement redacted(const Statement &statement)
{
    return statement;
}
