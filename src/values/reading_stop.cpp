/*
 * Each thread holds one stop-flag pointer; a Scope installs its flag and restores the previous one
 * when destroyed, so scopes nest.
 */
#include "values/reading_stop.h"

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

bool requested()
{
    return current && current->load(std::memory_order_relaxed);
}

void check()
{
    if (requested())
        throw Stopped();
}

}  // namespace ReadingStop
