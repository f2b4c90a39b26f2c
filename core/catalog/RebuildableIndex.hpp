#pragma once
// An index derived from a catalog that is built on first use and can be let
// go while nobody needs it (a window-less process), to be built again on the
// next use. Safe to use from several threads at once: one thread builds while
// the others that need the index wait for it; a reader holds the index it got
// for as long as it uses it, so a release never pulls it away mid-use.

#include <memory>
#include <mutex>
#include <utility>

namespace ovra {

template <class T>
class RebuildableIndex {
public:
    RebuildableIndex() = default;
    RebuildableIndex(const RebuildableIndex&) = delete;
    RebuildableIndex& operator=(const RebuildableIndex&) = delete;

    // The index, built by `build()` (returning a pointer to a new T) when it
    // is not there.
    // A build that throws leaves it unbuilt; the next call tries again.
    template <class Build>
    std::shared_ptr<const T> get(Build&& build) const {
        std::lock_guard<std::mutex> guard(mutex_);
        if (!index_) index_ = std::shared_ptr<const T>(std::forward<Build>(build)());
        return index_;
    }

    bool isBuilt() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return index_ != nullptr;
    }

    // Lets the index go; it is freed once its last reader is done with it.
    void release() const {
        std::shared_ptr<const T> released;
        {
            std::lock_guard<std::mutex> guard(mutex_);
            released = std::move(index_);
        }
    }

private:
    mutable std::mutex mutex_;
    mutable std::shared_ptr<const T> index_;
};

}  // namespace ovra
