#pragma once
// Small helpers for chaining asynchronous steps: work on a thread pool whose
// exceptions reach the caller unchanged, and a callback on an object's thread
// once a future has finished.

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QThreadPool>

#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

namespace ovra::async {

// A future that has already failed with the given exception.
template <class T>
QFuture<T> failed(std::exception_ptr error) {
    QPromise<T> promise;
    promise.start();
    promise.setException(error);
    promise.finish();
    return promise.future();
}

template <class T>
QFuture<T> ready(T value) {
    QPromise<T> promise;
    promise.start();
    promise.addResult(std::move(value));
    promise.finish();
    return promise.future();
}

inline QFuture<void> readyVoid() {
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

// Runs `work` on the pool. Unlike QtConcurrent::run, an exception of any type
// is stored as it was thrown, so callers can catch it by its own type.
template <class Work>
auto onPool(QThreadPool* pool, Work work) -> QFuture<std::invoke_result_t<Work>> {
    using Result = std::invoke_result_t<Work>;
    auto promise = std::make_shared<QPromise<Result>>();
    promise->start();
    auto future = promise->future();
    pool->start([promise, work = std::move(work)]() mutable {
        try {
            if constexpr (std::is_void_v<Result>) {
                work();
            } else {
                promise->addResult(work());
            }
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return future;
}

// Calls `done(future)` on the context's thread once the future has finished
// (also when it failed or was cancelled). Nothing happens when the context is
// destroyed first.
template <class T, class Done>
void whenFinished(const QFuture<T>& future, QObject* context, Done done) {
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, done = std::move(done)]() mutable {
        watcher->deleteLater();
        done(watcher->future());
    });
    watcher->setFuture(future);
}

// The result of a finished future, rethrowing what it failed with. A future
// cancelled without a result throws CancelledError.
struct CancelledError : std::exception {
    const char* what() const noexcept override { return "cancelled"; }
};

template <class T>
T take(QFuture<T> future) {
    if (future.isCanceled() && future.resultCount() == 0) {
        future.waitForFinished();  // rethrows a stored exception
        throw CancelledError();
    }
    return future.result();
}

inline void take(QFuture<void> future) {
    future.waitForFinished();
    if (future.isCanceled()) throw CancelledError();
}

// A promise that is shared by the callbacks of one operation.
template <class T>
std::shared_ptr<QPromise<T>> startedPromise() {
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    return promise;
}

// A future of `map(result)`, computed on the context's thread once `future`
// has a result; a failure of either reaches the new future unchanged.
template <class T, class Map>
auto mapped(const QFuture<T>& future, QObject* context, Map map) -> QFuture<std::invoke_result_t<Map, T>> {
    using Result = std::invoke_result_t<Map, T>;
    auto promise = startedPromise<Result>();
    auto out = promise->future();
    whenFinished(future, context, [promise, map = std::move(map)](QFuture<T> done) mutable {
        try {
            if constexpr (std::is_void_v<Result>) {
                map(take(done));
            } else {
                promise->addResult(map(take(done)));
            }
        } catch (...) {
            promise->setException(std::current_exception());
        }
        promise->finish();
    });
    return out;
}

}  // namespace ovra::async
