/*
 * Runs the layout once on a worker pool and lets waitingForLayout() raise that thread's priority
 * from outside. The mutex guards `running` and `waited`: the flag serves a request that comes
 * before the start, the thread pointer one that comes during the run. The result goes out through
 * the future and an atomic pointer.
 */
#include "arthistory/graph/ArtistGraphLayoutLoading.hpp"

#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <mutex>

#include "arthistory/graph/model/ArtistGraph.hpp"
#include "services/workers/WorkerPools.hpp"

namespace ovra::ArtistGraph {

namespace {
std::atomic<const ArtistRelationGraphLayout*> loaded{nullptr};
// The thread computing the layout while it runs.
std::mutex runningMutex;
QThread* running = nullptr;
bool waited = false;  // a person waits: the computation runs raised
}  // namespace

QFuture<const ArtistRelationGraphLayout*> loadLayout() {
    static std::once_flag once;
    static QFuture<const ArtistRelationGraphLayout*> future;
    std::call_once(once, [] {
        future = QtConcurrent::run(&WorkerPools::pool(Worker::graphLayout), [] {
            {
                std::lock_guard lock(runningMutex);
                running = QThread::currentThread();
                if (waited) running->setPriority(QThread::HighPriority);
            }
            // Computed without the lock, so waitingForLayout() need not wait for the result.
            const ArtistRelationGraphLayout* result = &ArtistGraph::layout();
            {
                // Cleared under the lock before the priority drops, so a late request cannot raise
                // a thread that has moved on to other work.
                std::lock_guard lock(runningMutex);
                running = nullptr;
                // The pool's thread goes back to its own priority for later work.
                QThread::currentThread()->setPriority(QThread::LowPriority);
            }
            loaded.store(result, std::memory_order_release);
            return result;
        });
    });
    return future;
}

bool waitingForLayout() {
    std::lock_guard lock(runningMutex);
    waited = true;
    // Either not started yet or already finished.
    if (!running) return false;
    running->setPriority(QThread::HighPriority);
    return true;
}

const ArtistRelationGraphLayout* loadedLayout() { return loaded.load(std::memory_order_acquire); }

}  // namespace ovra::ArtistGraph
