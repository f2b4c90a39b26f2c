#pragma once
// Scrolling the timeline canvas. The canvas scrolls on two axes of its own
// (double-precision origins, so fractional widths and device pixels stay
// exact); each controller drives one axis through a `TimelineScrollSurface`
// and keeps its request pending until the document has the size the caller
// laid it out for. The horizontal controller also publishes the metrics the
// scrollbar and the chapter headers follow.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace ovra {

// One scrolling axis: the visible part (clip) and the document, in points.
struct TimelineScrollAxis {
    double clipOrigin = 0;
    double clipLength = 0;
    double documentLength = 0;
    double range() const;
    bool operator==(const TimelineScrollAxis&) const = default;
};

// What a controller scrolls. `axis()` is none while there is no document.
class TimelineScrollSurface {
public:
    virtual ~TimelineScrollSurface() = default;
    virtual std::optional<TimelineScrollAxis> axis() const = 0;
    // Moves the clip origin (animated: ease-out 0.18 s).
    virtual void scrollAxis(double origin, bool animated) = 0;
};

// Runs a function later on the same thread (one turn of the event loop).
using TimelineDeferredCall = std::function<void(std::function<void()>)>;

struct TimelineHorizontalScrollerMetrics {
    double value = 0;
    double knobProportion = 1;
    bool isEnabled = false;
    bool operator==(const TimelineHorizontalScrollerMetrics&) const = default;
};

// The published metrics; observers hear only real changes.
class TimelineHorizontalScrollerModel {
public:
    using Observer = std::function<void(const TimelineHorizontalScrollerMetrics&)>;
    const TimelineHorizontalScrollerMetrics& metrics() const { return metrics_; }
    void setMetrics(const TimelineHorizontalScrollerMetrics& metrics);
    int addObserver(Observer observer);
    void removeObserver(int token);

private:
    TimelineHorizontalScrollerMetrics metrics_;
    std::map<int, Observer> observers_;
    int nextToken_ = 0;
};

class TimelineHorizontalScrollController {
public:
    struct CenterRequest {
        double documentX = 0;
        double trailingOcclusion = 0;
        std::optional<double> expectedDocumentWidth;
        bool animated = false;
        bool operator==(const CenterRequest&) const = default;
    };

    explicit TimelineHorizontalScrollController(TimelineDeferredCall deferred);

    TimelineHorizontalScrollerModel& scroller() { return scroller_; }
    const TimelineHorizontalScrollerModel& scroller() const { return scroller_; }

    // Binds the surface (null unbinds), schedules a metrics update and
    // replays a pending request.
    void connect(TimelineScrollSurface* surface);
    void scrollToCenter(double documentX, double trailingOcclusion, std::optional<double> expectedDocumentWidth,
                        bool animated);
    std::optional<double> visibleCenterDocumentX(double trailingOcclusion) const;
    void beginTimelineDrag();
    void dragTimeline(double translation);
    void endTimelineDrag() { dragStartOffset_.reset(); }
    // Scrolls to a fraction of the range; a fraction that is not finite is ignored.
    void scrollToFraction(double fraction);
    void scheduleScrollerUpdate();
    void updateScroller();
    // The clip moved: the metrics follow at once.
    void clipBoundsDidChange() { updateScroller(); }
    // The document or the viewport changed size.
    void documentFrameDidChange();

    // Expires with the controller (views that outlive it check it).
    std::weak_ptr<bool> lifetime() const { return alive_; }

    const std::optional<CenterRequest>& pendingCenterRequest() const { return pending_; }
    const std::optional<double>& dragStartOffset() const { return dragStartOffset_; }
    // How many times the metrics were computed (for tests of the coalescing).
    std::int64_t metricsComputations() const { return metricsComputations_; }

private:
    TimelineHorizontalScrollerModel scroller_;
    TimelineDeferredCall deferred_;
    TimelineScrollSurface* surface_ = nullptr;
    std::optional<double> dragStartOffset_;
    bool isScrollerUpdateScheduled_ = false;
    std::optional<CenterRequest> pending_;
    std::int64_t metricsComputations_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

class TimelineVerticalScrollController {
public:
    struct RevealRequest {
        double documentY = 0;
        double clearance = 0;
        std::optional<double> minimumDocumentHeight;
        bool animated = false;
        bool operator==(const RevealRequest&) const = default;
    };

    void connect(TimelineScrollSurface* surface);
    void reveal(double documentY, double clearance, std::optional<double> minimumDocumentHeight, bool animated);
    void beginTimelineDrag();
    void dragTimeline(double translation);
    void endTimelineDrag() { dragStartOffset_.reset(); }
    void documentFrameDidChange();

    const std::optional<RevealRequest>& pendingReveal() const { return pending_; }

private:
    TimelineScrollSurface* surface_ = nullptr;
    std::optional<double> dragStartOffset_;
    std::optional<RevealRequest> pending_;
};

}  // namespace ovra
