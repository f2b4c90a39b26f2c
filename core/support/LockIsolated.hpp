#pragma once
// A value that is only ever touched while holding its own lock.

#include <mutex>
#include <utility>

namespace ovra {

template <class T>
class LockIsolated {
public:
    explicit LockIsolated(T value = T{}) : value_(std::move(value)) {}
    LockIsolated(const LockIsolated&) = delete;
    LockIsolated& operator=(const LockIsolated&) = delete;

    // Runs `body` with exclusive access to the value and returns its result.
    template <class F>
    decltype(auto) withLock(F&& body) {
        std::lock_guard<std::mutex> guard(mutex_);
        return std::forward<F>(body)(value_);
    }

    template <class F>
    decltype(auto) withLock(F&& body) const {
        std::lock_guard<std::mutex> guard(mutex_);
        return std::forward<F>(body)(static_cast<const T&>(value_));
    }

    T value() const {
        std::lock_guard<std::mutex> guard(mutex_);
        return value_;
    }

    void setValue(T value) {
        std::lock_guard<std::mutex> guard(mutex_);
        value_ = std::move(value);
    }

private:
    mutable std::mutex mutex_;
    T value_;
};

}  // namespace ovra
