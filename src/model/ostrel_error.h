#pragma once

#include <stdexcept>
#include <string>

#include "model/problem.h"

// The one error type: it carries the Problem, whose message is the complete sentence the user
// reads, unchanged.
class OstrelError : public std::runtime_error {
public:
    explicit OstrelError(Problem problem) : std::runtime_error(problem.message), m_problem(std::move(problem))
    {
    }
    static OstrelError invalid(std::string message)
    {
        return OstrelError({ProblemCode::unreadable, std::move(message)});
    }

    const Problem &problem() const noexcept { return m_problem; }
    ProblemCode code() const noexcept { return m_problem.code; }
    const char *errorDescription() const noexcept { return what(); }

private:
    Problem m_problem;
};

// A refusal of the file as a statement of its format.
[[noreturn]] inline void throwInvalid(std::string message)
{
    throw OstrelError::invalid(std::move(message));
}

// Any failure of a kind the caller may act on.
[[noreturn]] inline void throwProblem(ProblemCode code, std::string message)
{
    throw OstrelError({code, std::move(message)});
}
