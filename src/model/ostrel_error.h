#pragma once

#include <stdexcept>
#include <string>

// The one error type. Its message is the complete sentence the user reads, unchanged.
class OstrelError : public std::runtime_error {
public:
    static OstrelError invalid(std::string message) { return OstrelError(std::move(message)); }

    const char *errorDescription() const noexcept { return what(); }

private:
    explicit OstrelError(std::string message) : std::runtime_error(std::move(message)) {}
};

// Throws OstrelError::invalid(message); one shape for every failure.
[[noreturn]] inline void throwInvalid(std::string message)
{
    throw OstrelError::invalid(std::move(message));
}
