#pragma once
// What the first visit to a view would otherwise wait for, prepared while the
// window idles: once the window has painted its first frame and a quiet
// moment has passed, the background work runs on one low-priority thread
// (reading the art-history documents and laying out the artist graph), then
// the window's steps run on the GUI thread, one per turn of the event loop
// (building the art-history screens, hidden). Nothing runs before the first
// paint, and nothing more once the window has gone.

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <vector>

class QWidget;

namespace ovra {

class IdlePreparation : public QObject {
public:
    struct Work {
        // Runs once on a low-priority background thread; touches no widget.
        std::function<void()> background;
        // Run on the GUI thread after the background work, one per turn.
        std::vector<std::function<void()>> steps;
    };

    static constexpr std::chrono::milliseconds standardDelay{1000};

    // Watches `window` (and is owned by it).
    IdlePreparation(QWidget* window, Work work, std::chrono::milliseconds delay = standardDelay);

    // Whether the background work has started (it starts once, after the
    // first paint and the delay) and every step has run.
    bool started() const { return started_; }
    bool finished() const { return finished_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void start();
    void runSteps(std::size_t next);

    QPointer<QWidget> window_;
    Work work_;
    std::chrono::milliseconds delay_;
    bool painted_ = false;
    bool started_ = false;
    bool finished_ = false;
};

}  // namespace ovra
