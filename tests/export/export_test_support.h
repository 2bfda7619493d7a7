#pragma once

#include <functional>
#include <string>

#include "model/ostrel_error.h"

// The message `action` throws as OstrelError, or "no error".
inline std::string thrownMessage(const std::function<void()> &action)
{
    try {
        action();
    } catch (const OstrelError &error) {
        return error.what();
    }
    return "no error";
}
