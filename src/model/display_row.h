#pragma once

#include "model/bank_row.h"

// One line of the window's table; `id` is the row's position in the shown statement.
struct DisplayRow {
    int id = 0;
    BankRow row;

    friend bool operator==(const DisplayRow &, const DisplayRow &) = default;
};
