// The worker pools follow the one list of thread budgets.
#include <QThreadPool>

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "services/workers/WorkerPools.hpp"

namespace ovra {
namespace {

TEST(WorkerBudgets, NamesFitTheKernelAndAreEachUsedOnce) {
    std::set<std::string_view> names;
    for (const WorkerBudget& budget : workerBudgets) {
        SCOPED_TRACE(std::string(budget.name));
        // Linux keeps 15 bytes of a thread's name.
        EXPECT_LE(budget.name.size(), 15u);
        EXPECT_TRUE(budget.name.starts_with("ovra."));
        EXPECT_TRUE(names.insert(budget.name).second);
    }
    // The sum is what runs beside the GUI thread at most: a change that
    // doubles a budget shows here.
    EXPECT_EQ(totalThreadBudget(), 16);
}

TEST(WorkerPools, EachPoolHasItsBudgetAndIsMadeOnce) {
    for (const WorkerBudget& budget : workerBudgets) {
        SCOPED_TRACE(std::string(budget.name));
        QThreadPool& pool = WorkerPools::pool(budget.worker);
        EXPECT_EQ(&pool, &WorkerPools::pool(budget.worker));
        EXPECT_EQ(pool.maxThreadCount(), budget.threads);
        EXPECT_EQ(pool.objectName().toStdString(), std::string(budget.name));
        EXPECT_EQ(pool.threadPriority(), budget.lowPriority ? QThread::LowPriority : QThread::InheritPriority);
    }
    // A service's own queue takes its row the same way.
    QThreadPool queue;
    WorkerPools::configure(queue, Worker::launchAtLogin);
    EXPECT_EQ(queue.maxThreadCount(), 1);
    EXPECT_EQ(queue.objectName(), QStringLiteral("ovra.login"));
}

}  // namespace
}  // namespace ovra
