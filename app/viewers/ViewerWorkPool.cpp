#include "viewers/ViewerWorkPool.hpp"
#include "services/workers/WorkerPools.hpp"

#include <QThreadPool>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace ovra {

namespace {

// Lowers the calling thread's priority once (Linux keeps a nice value per
// thread). Lowering needs no privilege; it is never raised again, which is
// why the pool is the viewers' own and not the process-wide one.
void lowerThisThread() {
    thread_local bool lowered = false;
    if (lowered) return;
    lowered = true;
    const auto tid = static_cast<id_t>(::syscall(SYS_gettid));
    errno = 0;
    const int current = ::getpriority(PRIO_PROCESS, tid);
    if (errno != 0) return;
    ::setpriority(PRIO_PROCESS, tid, std::min(19, current + ViewerWorkPool::niceSteps));
}

}  // namespace

QThreadPool& ViewerWorkPool::pool() { return WorkerPools::pool(Worker::viewers); }

void ViewerWorkPool::start(std::function<void()> work) {
    pool().start([work = std::move(work)]() mutable {
        lowerThisThread();
        work();
        // Whatever the task captured (large images) is freed here too.
        work = nullptr;
    });
}

bool ViewerWorkPool::waitForDone(int msecs) { return pool().waitForDone(msecs); }

}  // namespace ovra
