#pragma once
// Runs a function on the context's thread when a future ends, whether it
// delivered, failed or was cancelled; nothing runs once the context is gone.

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPromise>
#include <QUnhandledException>

#include <exception>
#include <functional>

#include "fastimagepipeline/CancellationError.hpp"

namespace ovra {

// The error a finished future ended with: its exception, CancellationError
// for a plain cancellation, or none.
template <class T>
std::exception_ptr futureError(QFuture<T> future) {
    try {
        future.waitForFinished();
    } catch (const QUnhandledException& wrapped) {
        // Work run by QtConcurrent wraps foreign exceptions; hand on the original.
        return wrapped.exception() ? wrapped.exception() : std::current_exception();
    } catch (...) {
        return std::current_exception();
    }
    if (future.isCanceled()) return std::make_exception_ptr(CancellationError());
    return nullptr;
}

template <class T>
void whenFinished(QFuture<T> future, QObject* context, std::function<void(QFuture<T>, std::exception_ptr)> done) {
    if (future.isFinished()) {
        done(future, futureError(future));
        return;
    }
    auto* watcher = new QFutureWatcher<T>(context);
    QObject::connect(watcher, &QFutureWatcherBase::finished, context, [watcher, future, done = std::move(done)] {
        watcher->deleteLater();
        done(future, futureError(future));
    });
    watcher->setFuture(future);
}

inline QFuture<void> finishedFuture() {
    QPromise<void> promise;
    promise.start();
    promise.finish();
    return promise.future();
}

template <class T>
QFuture<T> failedFuture(std::exception_ptr error) {
    QPromise<T> promise;
    promise.start();
    promise.setException(error);
    promise.finish();
    return promise.future();
}

}  // namespace ovra
