#pragma once

#include <atomic>
#include <cstdint>
#include <exception>

// Stopping a reading part-way: the window's Cancel and Quit set a flag, and the readers, which
// run on a worker thread, look at it every few thousand records through a Poll. The flag is
// given to the thread by a Scope, so that the readers' own signatures need not carry it.
namespace ReadingStop {

// Thrown out of a reader whose reading was asked to stop. Not an OstrelError: no reader or
// fallback reading may take it for a refusal of the file.
class Stopped : public std::exception {
public:
    const char *what() const noexcept override { return "The reading was stopped."; }
};

// While it lives, readings on this thread stop once `flag` (which may be null) is set.
class Scope {
public:
    explicit Scope(const std::atomic<bool> *flag);
    ~Scope();
    Scope(const Scope &) = delete;
    Scope &operator=(const Scope &) = delete;

private:
    const std::atomic<bool> *m_previous;
};

// Whether the reading on this thread was asked to stop.
bool requested();

// Throws Stopped when the reading on this thread was asked to stop.
void check();

// A reader's loop calls tick() once per record; every 4,096th call looks at the flag, so the
// cost per record is one increment and one test.
class Poll {
public:
    void tick()
    {
        if ((++m_count & 0xFFF) == 0)
            check();
    }

private:
    uint32_t m_count = 0;
};

}  // namespace ReadingStop
