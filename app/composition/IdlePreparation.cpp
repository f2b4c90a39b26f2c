/*
 * Does prepared work for a window in stages once it has painted. Control passes from the event
 * filter to a delay timer, then to an optional background function on a worker pool, and last to a
 * chain of zero-length timers that runs the steps on the GUI thread. Each timer and connection
 * uses this object as its context, and the window owns it, so the chain ends with the window.
 */
#include "composition/IdlePreparation.hpp"
#include "services/workers/WorkerPools.hpp"

#include <QEvent>
#include <QFutureWatcher>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>
#include <QtConcurrent/QtConcurrentRun>

namespace ovra {

namespace {

QThreadPool& lowPriorityPool() { return WorkerPools::pool(Worker::idlePreparation); }

}  // namespace

IdlePreparation::IdlePreparation(QWidget* window, Work work, std::chrono::milliseconds delay)
    : QObject(window), window_(window), work_(std::move(work)), delay_(delay) {
    window->installEventFilter(this);
}

bool IdlePreparation::eventFilter(QObject* watched, QEvent* event) {
    if (!painted_ && watched == window_ && event->type() == QEvent::Paint) {
        painted_ = true;
        window_->removeEventFilter(this);
        // After this frame has been delivered, and a quiet moment more, so
        // that the gallery's first pictures are asked for first.
        QTimer::singleShot(delay_, this, [this] { start(); });
    }
    return QObject::eventFilter(watched, event);
}

void IdlePreparation::start() {
    // A window hidden when the delay runs out is not prepared later, because the filter is already
    // removed.
    if (started_ || !window_ || !window_->isVisible()) return;
    started_ = true;
    if (!work_.background) {
        runSteps(0);
        return;
    }
    auto* watcher = new QFutureWatcher<void>(this);
    connect(watcher, &QFutureWatcher<void>::finished, this, [this, watcher] {
        watcher->deleteLater();
        runSteps(0);
    });
    watcher->setFuture(QtConcurrent::run(&lowPriorityPool(), work_.background));
}

void IdlePreparation::runSteps(std::size_t next) {
    // Hiding the window midway ends the chain, skipping the remaining steps.
    if (!window_ || !window_->isVisible() || next >= work_.steps.size()) {
        finished_ = true;
        return;
    }
    work_.steps[next]();
    QTimer::singleShot(0, this, [this, next] { runSteps(next + 1); });
}

}  // namespace ovra
