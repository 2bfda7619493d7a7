#include "platform/no_network.h"

#include <cerrno>
#include <initializer_list>

#include <sys/socket.h>

#if OSTREL_HAVE_SECCOMP
#include <seccomp.h>
#endif

namespace OstrelPlatform {

bool forbidNetwork()
{
#if OSTREL_HAVE_SECCOMP
    scmp_filter_ctx filter = seccomp_init(SCMP_ACT_ALLOW);
    if (!filter)
        return false;
    bool ok = seccomp_attr_set(filter, SCMP_FLTATR_CTL_TSYNC, 1) == 0;
    for (int domain : {AF_INET, AF_INET6, AF_PACKET}) {
        ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EACCES), SCMP_SYS(socket), 1,
                                    SCMP_A0(SCMP_CMP_EQ, static_cast<scmp_datum_t>(domain))) == 0;
        ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EACCES), SCMP_SYS(socketpair), 1,
                                    SCMP_A0(SCMP_CMP_EQ, static_cast<scmp_datum_t>(domain))) == 0;
    }
    // io_uring can open sockets without the socket call.
    ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(io_uring_setup), 0) == 0;
    ok = ok && seccomp_load(filter) == 0;
    seccomp_release(filter);
    return ok;
#else
    return false;
#endif
}

}  // namespace OstrelPlatform
