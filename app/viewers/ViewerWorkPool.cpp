#include "viewers/ViewerWorkPool.hpp"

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

QThreadPool& ViewerWorkPool::pool() {
    static QThreadPool instance;
    static const bool configured = [] {
        // A chain and a surround may be made side by side; more would only
        // take cores from the GUI thread's own painting helpers.
        instance.setMaxThreadCount(2);
        instance.setObjectName(QStringLiteral("ovra.viewers.work"));
        return true;
    }();
    (void)configured;
    return instance;
}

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
