#include "fastimagepipeline/ThreadPriority.hpp"

#ifdef __linux__
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>

namespace ovra::ThreadPriority {

void lowerThisThreadOnce(int niceSteps) {
#ifdef __linux__
    thread_local bool lowered = false;
    if (lowered) return;
    lowered = true;
    const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, tid);
    if (errno != 0) return;
    ::setpriority(PRIO_PROCESS, tid, std::min(19, current + niceSteps));
#else
    (void)niceSteps;
#endif
}

}  // namespace ovra::ThreadPriority
