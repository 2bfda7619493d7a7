#pragma once

#if OSTREL_HAVE_SECCOMP
#include <cstdint>

#include <seccomp.h>

namespace OstrelPlatform {

// Makes a filter whose calls not named get `defaultAction`, lets `addRules` name calls (it
// gives false when a rule could not be added) and loads it. False when any step failed, and
// then nothing was loaded.
template <typename AddRules> bool loadSeccompFilter(uint32_t defaultAction, AddRules &&addRules)
{
    scmp_filter_ctx filter = seccomp_init(defaultAction);
    if (!filter)
        return false;
    const bool ok = addRules(filter) && seccomp_load(filter) == 0;
    seccomp_release(filter);
    return ok;
}

}  // namespace OstrelPlatform
#endif
