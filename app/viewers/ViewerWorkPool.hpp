#pragma once
// The viewers' background work (mip chains, composed surrounds, freeing
// large images) runs on a small pool of its own whose threads run at a
// lower priority than the GUI thread: when they share a core with it, a
// frame being drawn goes first and the work fills the time in between.
// Results are handed back to the GUI thread by the caller as before.

#include <functional>

class QThreadPool;

namespace ovra {

class ViewerWorkPool {
public:
    static void start(std::function<void()> work);
    // Blocks until every task started so far has run (tests, benchmarks).
    static bool waitForDone(int msecs = -1);
    static QThreadPool& pool();
    // How much the pool's threads lower their priority (nice steps).
    static constexpr int niceSteps = 5;
};

}  // namespace ovra
