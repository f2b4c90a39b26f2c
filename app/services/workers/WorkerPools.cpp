/*
 * Builds a thread pool for each row of the budget list on the first request, then hands out
 * references to them; a pool made elsewhere can get the same setup.
 */
#include "services/workers/WorkerPools.hpp"

#include <QString>
#include <QThread>
#include <QThreadPool>

namespace ovra::WorkerPools {

void configure(QThreadPool& pool, Worker worker) {
    const WorkerBudget& budget = workerBudget(worker);
    pool.setMaxThreadCount(budget.threads);
    pool.setObjectName(QString::fromUtf8(budget.name.data(), qsizetype(budget.name.size())));
    if (budget.lowPriority) pool.setThreadPriority(QThread::LowPriority);
}

QThreadPool& pool(Worker worker) {
    // Made once, never destroyed (see the header).
    static const auto pools = [] {
        std::array<QThreadPool*, workerBudgets.size()> made{};
        for (const WorkerBudget& budget : workerBudgets) {
            auto* pool = new QThreadPool;
            configure(*pool, budget.worker);
            // The slot is the worker's enum value, not the row's position, so the order of the
            // rows doesn't matter.
            made[static_cast<std::size_t>(budget.worker)] = pool;
        }
        return made;
    }();
    return *pools[static_cast<std::size_t>(worker)];
}

}  // namespace ovra::WorkerPools
