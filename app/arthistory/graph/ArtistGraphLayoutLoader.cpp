/*
 * Computes the graph's layout, at most once through load(), and publishes it as an atomic pointer
 * that loaded() reads without waiting.
 */
#include "arthistory/graph/ArtistGraphLayoutLoader.hpp"

#include <QThreadPool>
#include <QtConcurrent/QtConcurrent>

#include <atomic>

#include "arthistory/graph/model/ArtistGraph.hpp"

namespace ovra::ArtistGraphLayoutLoader {

namespace {
std::atomic<const ArtistRelationGraphLayout*> ready{nullptr};
}

const ArtistRelationGraphLayout* loaded() { return ready.load(std::memory_order_acquire); }

void compute() {
    const ArtistRelationGraphLayout& layout = ArtistGraph::layout();
    (void)ArtistGraph::regions();
    // Stored last, so whoever sees the pointer through loaded() also finds the regions finished.
    ready.store(&layout, std::memory_order_release);
}

QFuture<void> load() {
    static QFuture<void> future = QtConcurrent::run(QThreadPool::globalInstance(), [] { compute(); });
    return future;
}

}  // namespace ovra::ArtistGraphLayoutLoader
