#include "viewers/ViewerWorkPool.hpp"

#include <QThreadPool>

#include "fastimagepipeline/ThreadPriority.hpp"
#include "services/workers/WorkerPools.hpp"

namespace ovra {

QThreadPool& ViewerWorkPool::pool() { return WorkerPools::pool(Worker::viewers); }

void ViewerWorkPool::start(std::function<void()> work) {
    pool().start([work = std::move(work)]() mutable {
        ThreadPriority::lowerThisThreadOnce(niceSteps);
        work();
        // Whatever the task captured (large images) is freed here too.
        work = nullptr;
    });
}

bool ViewerWorkPool::waitForDone(int msecs) { return pool().waitForDone(msecs); }

}  // namespace ovra
