#pragma once
// Lowers the calling thread below the application's own threads, once: when
// it shares a core with them, they go first. For pool threads that stay
// their pool's own, since nothing raises the priority again.

namespace ovra::ThreadPriority {

// Lowers the calling thread by `niceSteps` (Linux keeps a nice value per
// thread; lowering it needs no privilege). A thread lowered before is left
// as it is; elsewhere than Linux nothing changes.
void lowerThisThreadOnce(int niceSteps);

}  // namespace ovra::ThreadPriority
