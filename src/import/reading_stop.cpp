/*
 * Holds each thread's current stop flag: a Scope sets it and puts back the previous one, and check
 * throws Stopped once it is set.
 */
#include "import/reading_stop.h"

namespace ReadingStop {
namespace {
thread_local const std::atomic<bool> *current = nullptr;
}  // namespace

Scope::Scope(const std::atomic<bool> *flag) : m_previous(current)
{
    current = flag;
}

Scope::~Scope()
{
    current = m_previous;
}

void check()
{
    if (current && current->load(std::memory_order_relaxed))
        throw Stopped();
}

}  // namespace ReadingStop
