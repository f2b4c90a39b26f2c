#include "arthistory/graph/ArtistGraphLayoutLoading.hpp"

#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <mutex>

#include "arthistory/graph/model/ArtistGraph.hpp"

namespace ovra::ArtistGraph {

namespace {
std::atomic<const ArtistRelationGraphLayout*> loaded{nullptr};
}  // namespace

QFuture<const ArtistRelationGraphLayout*> loadLayout() {
    static std::once_flag once;
    static QFuture<const ArtistRelationGraphLayout*> future;
    std::call_once(once, [] {
        static QThreadPool* pool = [] {
            auto* p = new QThreadPool;
            p->setMaxThreadCount(1);
            p->setThreadPriority(QThread::LowPriority);
            return p;
        }();
        future = QtConcurrent::run(pool, [] {
            const ArtistRelationGraphLayout* result = &ArtistGraph::layout();
            loaded.store(result, std::memory_order_release);
            return result;
        });
    });
    return future;
}

const ArtistRelationGraphLayout* loadedLayout() { return loaded.load(std::memory_order_acquire); }

}  // namespace ovra::ArtistGraph
