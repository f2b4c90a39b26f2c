#pragma once
// Decides, while the application runs, when the automatic rotation starts:
// at start, every 900 s, on wake, on activation, after a change of the
// rotation frequency and after a change of the network path. One rotation
// at a time.

#include <QFuture>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

#include "services/wallpaper/RotationScheduling.hpp"
#include "services/wallpaper/RotationTriggers.hpp"
#include "wallpaper/Calendar.hpp"
#include "wallpaper/WallpaperSchedule.hpp"

namespace ovra {

class RotationScheduler : public QObject, public RotationScheduling {
    Q_OBJECT

public:
    static constexpr int checkIntervalMs = 900 * 1000;

    struct Dependencies {
        // The current schedule; none once its owner is gone.
        std::function<std::optional<WallpaperSchedule>()> scheduleProvider;
        std::function<Instant()> nowProvider;
        std::shared_ptr<const Calendar> calendar;
        // Starts the rotation; the future finishes when it has ended.
        std::function<QFuture<void>()> rotationAction;
        std::function<void()> prefetchAction;
        // The three triggers; the scheduler takes ownership. Defaults: an
        // interval of 900 s, logind's wake, the application's activation.
        RotationTrigger* interval = nullptr;
        RotationTrigger* wake = nullptr;
        RotationTrigger* activation = nullptr;
    };

    explicit RotationScheduler(Dependencies dependencies, QObject* parent = nullptr);
    ~RotationScheduler() override;

    // (Re)starts: cancels a running rotation, stops listening, checks at
    // once, then listens to the triggers again.
    void start() override;
    // After the user changed the rotation frequency.
    void scheduleDidChange() override;
    // Starts a rotation when one is due and none is running.
    void checkIfDue() override;
    void runPrefetchAction() override;

    // Builds schedulers with the live triggers (900 s, logind's wake, the
    // application's activation).
    static RotationSchedulerFactory liveFactory();

    bool isRotating() const { return rotating_; }

private:
    void stopListening();

    Dependencies deps_;
    std::vector<QMetaObject::Connection> connections_;
    bool rotating_ = false;
    std::optional<QFuture<void>> rotationTask_;
    quint64 generation_ = 0;
};

}  // namespace ovra
