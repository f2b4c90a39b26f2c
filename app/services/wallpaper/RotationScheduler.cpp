#include "services/wallpaper/RotationScheduler.hpp"

#include "services/wallpaper/AsyncSteps.hpp"

namespace ovra {

RotationScheduler::RotationScheduler(Dependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)) {
    if (!deps_.interval) deps_.interval = new IntervalTrigger(checkIntervalMs);
    if (!deps_.wake) deps_.wake = new WakeTrigger();
    if (!deps_.activation) deps_.activation = new ActivationTrigger();
    for (RotationTrigger* trigger : {deps_.interval, deps_.wake, deps_.activation}) trigger->setParent(this);
}

RotationScheduler::~RotationScheduler() { stopListening(); }

void RotationScheduler::stopListening() {
    for (const auto& connection : connections_) disconnect(connection);
    connections_.clear();
    if (deps_.interval) deps_.interval->deactivate();
}

void RotationScheduler::start() {
    if (rotationTask_) {
        rotationTask_->cancel();
        rotationTask_.reset();
    }
    rotating_ = false;
    ++generation_;  // a cancelled rotation's end no longer clears anything
    stopListening();
    checkIfDue();
    for (RotationTrigger* trigger : {deps_.interval, deps_.wake, deps_.activation}) {
        connections_.push_back(connect(trigger, &RotationTrigger::fired, this, &RotationScheduler::checkIfDue));
    }
    deps_.interval->activate();
}

void RotationScheduler::scheduleDidChange() {
    const auto schedule = deps_.scheduleProvider ? deps_.scheduleProvider() : std::nullopt;
    if (!(schedule && schedule->frequency == RotationFrequency::off) && deps_.prefetchAction) deps_.prefetchAction();
    checkIfDue();
}

void RotationScheduler::runPrefetchAction() {
    if (deps_.prefetchAction) deps_.prefetchAction();
}

RotationSchedulerFactory RotationScheduler::liveFactory() {
    return [](RotationSchedulerHooks hooks) -> std::unique_ptr<RotationScheduling> {
        return std::make_unique<RotationScheduler>(Dependencies{std::move(hooks.schedule), std::move(hooks.now),
                                                                std::move(hooks.calendar), std::move(hooks.rotate),
                                                                std::move(hooks.prefetch)});
    };
}

void RotationScheduler::checkIfDue() {
    if (rotating_) return;
    const auto schedule = deps_.scheduleProvider ? deps_.scheduleProvider() : std::nullopt;
    if (!schedule || !deps_.calendar || !deps_.nowProvider) return;
    if (!schedule->isDue(deps_.nowProvider(), *deps_.calendar)) return;
    if (!deps_.rotationAction) return;

    // Recorded before the rotation runs, so that anything it triggers finds
    // a rotation in progress.
    rotating_ = true;
    const quint64 generation = ++generation_;
    QFuture<void> task = deps_.rotationAction();
    if (generation != generation_) return;  // restarted from inside the action
    rotationTask_ = task;
    async::whenFinished(task, this, [this, generation](QFuture<void>) {
        if (generation != generation_) return;
        rotating_ = false;
        rotationTask_.reset();
    });
}

}  // namespace ovra

// Compiled here rather than with every other meta-object of the library.
#include "moc_RotationScheduler.cpp"
