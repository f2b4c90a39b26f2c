#pragma once
// Lets the first screenful of thumbnails go first. Foreground cards load at
// once and report each admission by the image pipeline; every other card
// waits here until 15 admissions were reported or, at the latest, one second
// after the first card started waiting. Once open, the gate stays open.
//
// Lives on the GUI thread: admissions reported from any thread are posted to
// it. A waiter that goes away (its card was unmounted) cancels its wait and
// is never resumed.

#include <QObject>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace ovra {

// Starts one delayed call; injected so tests control time.
class GateTimer {
public:
    virtual ~GateTimer() = default;
    virtual void start(std::chrono::nanoseconds delay, std::function<void()> fire) = 0;
};

class GalleryThumbnailGate : public QObject {
    Q_OBJECT

public:
    using WaiterID = std::uint64_t;

    static constexpr int defaultForegroundCount = 15;
    static constexpr std::chrono::nanoseconds defaultSafetyTimeout{1'000'000'000};

    // Without a timer, a single-shot QTimer on this object is used.
    explicit GalleryThumbnailGate(std::unique_ptr<GateTimer> timer = nullptr,
                                  int foregroundCount = defaultForegroundCount,
                                  std::chrono::nanoseconds safetyTimeout = defaultSafetyTimeout,
                                  QObject* parent = nullptr);
    ~GalleryThumbnailGate() override;

    bool isOpen() const { return open_; }
    int reached() const { return reached_; }
    bool isTimeoutArmed() const { return timeoutArmed_; }
    std::size_t waiterCount() const { return waiters_.size(); }

    // One foreground request was admitted (GUI thread).
    void noteForegroundAdmitted();
    // The same from any thread: posted to the gate's thread.
    void postForegroundAdmitted();

    // Calls `resume` once the gate is open: at once (before returning 0)
    // when it already is, otherwise later from the event loop; the returned
    // id cancels the wait.
    WaiterID awaitOpen(std::function<void()> resume);
    // Forgets a waiter; it will never be resumed. Unknown ids are ignored.
    void cancel(WaiterID id);

signals:
    void opened();

private:
    void open();
    void armSafetyTimeoutIfNeeded();

    std::unique_ptr<GateTimer> timer_;
    int foregroundCount_;
    std::chrono::nanoseconds safetyTimeout_;
    int reached_ = 0;
    bool open_ = false;
    bool timeoutArmed_ = false;
    WaiterID nextID_ = 1;
    std::map<WaiterID, std::function<void()>> waiters_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace ovra
