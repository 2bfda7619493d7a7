#include "review/review.h"

Reconciliation reconcile(const Statement &)
{
    return {};
}
