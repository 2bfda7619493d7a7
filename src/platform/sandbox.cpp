#include "platform/sandbox.h"

#include <cerrno>
#include <initializer_list>

#include <cstdlib>
#include <dirent.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#include "platform/sanitizers.h"
#include "platform/seccomp_filter.h"

namespace OstrelPlatform {

void disableCoreDumps()
{
    const rlimit noCores{0, 0};
    setrlimit(RLIMIT_CORE, &noCores);
    prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
}

void closeInheritedDescriptors()
{
#ifdef SYS_close_range
    if (syscall(SYS_close_range, 3U, ~0U, 0U) == 0)
        return;
#endif
    // Older kernels: the open descriptors are listed in /proc; gather first, as closing
    // while listing would close the listing's own descriptor under it.
    std::vector<int> open;
    if (DIR *folder = opendir("/proc/self/fd")) {
        while (const dirent *entry = readdir(folder)) {
            const int fd = std::atoi(entry->d_name);
            if (fd > 2 && fd != dirfd(folder))
                open.push_back(fd);
        }
        closedir(folder);
        for (int fd : open)
            close(fd);
        return;
    }
    rlimit files{};
    const long last = getrlimit(RLIMIT_NOFILE, &files) == 0 && files.rlim_cur != RLIM_INFINITY
                          ? static_cast<long>(files.rlim_cur)
                          : 65536;
    for (long fd = 3; fd < last; ++fd)
        close(static_cast<int>(fd));
}

void limitResources(unsigned cpuSeconds, unsigned long long addressSpaceBytes)
{
    const rlimit cpu{cpuSeconds, cpuSeconds + 1};
    setrlimit(RLIMIT_CPU, &cpu);
#ifndef OSTREL_UNDER_ASAN
    // AddressSanitizer reserves terabytes of shadow address space, so only plain builds cap it.
    const rlimit memory{addressSpaceBytes, addressSpaceBytes};
    setrlimit(RLIMIT_AS, &memory);
#else
    (void)addressSpaceBytes;
#endif
}

bool enterComputeOnlySandbox()
{
#if OSTREL_HAVE_SECCOMP
    // Anything not named below fails with EPERM, so a library that probes for an optional
    // feature gets an error rather than a dead process.
    return loadSeccompFilter(SCMP_ACT_ERRNO(EPERM), [](scmp_filter_ctx filter) {
        bool ok = true;
        for (int call : {SCMP_SYS(read),         SCMP_SYS(readv),         SCMP_SYS(pread64),
                         SCMP_SYS(write),        SCMP_SYS(writev),        SCMP_SYS(lseek),
                         SCMP_SYS(close),        SCMP_SYS(fstat),         SCMP_SYS(newfstatat),
                         SCMP_SYS(brk),          SCMP_SYS(mmap),          SCMP_SYS(munmap),
                         SCMP_SYS(mremap),       SCMP_SYS(mprotect),      SCMP_SYS(madvise),
                         SCMP_SYS(futex),        SCMP_SYS(exit),          SCMP_SYS(exit_group),
                         SCMP_SYS(rt_sigreturn), SCMP_SYS(rt_sigaction),  SCMP_SYS(rt_sigprocmask),
                         SCMP_SYS(sigaltstack),  SCMP_SYS(getpid),        SCMP_SYS(gettid),
                         SCMP_SYS(tgkill),       SCMP_SYS(clock_gettime), SCMP_SYS(gettimeofday),
                         SCMP_SYS(getrandom),    SCMP_SYS(sched_yield),   SCMP_SYS(sched_getaffinity),
                         SCMP_SYS(getrusage),    SCMP_SYS(prlimit64),     SCMP_SYS(fcntl)}) {
            ok = ok && seccomp_rule_add(filter, SCMP_ACT_ALLOW, call, 0) == 0;
        }
        // No files after start-up.
        for (int call : {SCMP_SYS(open), SCMP_SYS(openat), SCMP_SYS(openat2), SCMP_SYS(creat)})
            ok = ok && seccomp_rule_add(filter, SCMP_ACT_ERRNO(EACCES), call, 0) == 0;
        // No new processes, no network, no looking into other processes.
        for (int call :
             {SCMP_SYS(execve), SCMP_SYS(execveat), SCMP_SYS(fork), SCMP_SYS(vfork), SCMP_SYS(clone),
              SCMP_SYS(clone3), SCMP_SYS(socket), SCMP_SYS(socketpair), SCMP_SYS(connect), SCMP_SYS(ptrace),
              SCMP_SYS(process_vm_readv), SCMP_SYS(process_vm_writev)}) {
            ok = ok && seccomp_rule_add(filter, SCMP_ACT_KILL_PROCESS, call, 0) == 0;
        }
        return ok;
    });
#else
    return false;
#endif
}

}  // namespace OstrelPlatform
