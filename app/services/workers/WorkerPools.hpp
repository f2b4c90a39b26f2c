#pragma once
// The application's worker pools, one per kind of worker, each with the
// name, thread count and priority its row of the budget list gives
// (support/WorkerBudgets.hpp).

#include "support/WorkerBudgets.hpp"

class QThreadPool;

namespace ovra::WorkerPools {

// The shared pool of `worker`, made on first use. It lives until the
// process ends: a task still running while the process exits finds its pool
// there.
QThreadPool& pool(Worker worker);

// Gives a pool of a service's own (a queue that runs one change at a time)
// its worker's name, thread count and priority.
void configure(QThreadPool& pool, Worker worker);

}  // namespace ovra::WorkerPools
