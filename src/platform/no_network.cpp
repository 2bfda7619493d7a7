#include "platform/no_network.h"

#include <cerrno>
#include <initializer_list>

#include <sys/socket.h>

#include "platform/seccomp_filter.h"

namespace OstrelPlatform {

bool forbidNetwork()
{
#if OSTREL_HAVE_SECCOMP
    return loadSeccompFilter(SCMP_ACT_ALLOW, [](scmp_filter_ctx filter) {
        bool ok = seccomp_attr_set(filter, SCMP_FLTATR_CTL_TSYNC, 1) == 0;
        // An allow-list of one family: new families the kernel grows are refused as well. The
        // whole 64-bit argument is compared, so a value that only truncates to AF_UNIX is refused.
        for (int call : {SCMP_SYS(socket), SCMP_SYS(socketpair)}) {
            ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EACCES), call, 1,
                                        SCMP_A0(SCMP_CMP_NE, static_cast<scmp_datum_t>(AF_UNIX))) == 0;
        }
        // io_uring can open sockets without the socket call.
        return ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(ENOSYS), SCMP_SYS(io_uring_setup), 0) == 0;
    });
#else
    return false;
#endif
}

}  // namespace OstrelPlatform
