#pragma once

#include <cerrno>

#include <sys/prctl.h>

#if OSTREL_HAVE_SECCOMP
#include <seccomp.h>
#endif

// Makes installing any further seccomp filter fail in this process and its children, as on
// a kernel without seccomp. Gives false when it could not (no seccomp here at all). For a
// child process of a test only: it cannot be undone.
inline bool refuseFurtherSeccompFilters()
{
#if OSTREL_HAVE_SECCOMP
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
    if (!filter)
        return false;
    bool ok = seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(seccomp), 0) == 0 &&
              seccomp_rule_add(filter, SCMP_ACT_ERRNO(EINVAL), SCMP_SYS(prctl), 1,
                               SCMP_A0(SCMP_CMP_EQ, static_cast<scmp_datum_t>(PR_SET_SECCOMP))) == 0 &&
              seccomp_load(filter) == 0;
    seccomp_release(filter);
    return ok;
#else
    return false;
#endif
}
