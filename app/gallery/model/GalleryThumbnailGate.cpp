#include "gallery/model/GalleryThumbnailGate.hpp"

#include <QMetaObject>
#include <QPointer>
#include <QTimer>

namespace ovra {

GalleryThumbnailGate::GalleryThumbnailGate(std::unique_ptr<GateTimer> timer, int foregroundCount,
                                           std::chrono::nanoseconds safetyTimeout, QObject* parent)
    : QObject(parent), timer_(std::move(timer)), foregroundCount_(foregroundCount), safetyTimeout_(safetyTimeout) {}

GalleryThumbnailGate::~GalleryThumbnailGate() { *alive_ = false; }

void GalleryThumbnailGate::noteForegroundAdmitted() {
    if (open_) return;
    ++reached_;
    if (reached_ >= foregroundCount_) open();
}

void GalleryThumbnailGate::postForegroundAdmitted() {
    QPointer<GalleryThumbnailGate> self(this);
    QMetaObject::invokeMethod(
        this,
        [self] {
            if (self) self->noteForegroundAdmitted();
        },
        Qt::QueuedConnection);
}

GalleryThumbnailGate::WaiterID GalleryThumbnailGate::awaitOpen(std::function<void()> resume) {
    if (open_) {
        if (resume) resume();
        return 0;
    }
    armSafetyTimeoutIfNeeded();
    const WaiterID id = nextID_++;
    waiters_.emplace(id, std::move(resume));
    return id;
}

void GalleryThumbnailGate::cancel(WaiterID id) { waiters_.erase(id); }

void GalleryThumbnailGate::armSafetyTimeoutIfNeeded() {
    if (timeoutArmed_) return;
    timeoutArmed_ = true;
    std::weak_ptr<bool> alive = alive_;
    auto fire = [this, alive] {
        if (auto flag = alive.lock(); flag && *flag) open();
    };
    if (timer_) {
        timer_->start(safetyTimeout_, std::move(fire));
    } else {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(safetyTimeout_);
        QTimer::singleShot(ms, this, std::move(fire));
    }
}

void GalleryThumbnailGate::open() {
    if (open_) return;
    open_ = true;
    auto taken = std::move(waiters_);
    waiters_.clear();
    for (auto& [id, resume] : taken)
        if (resume) resume();
    emit opened();
}

}  // namespace ovra
