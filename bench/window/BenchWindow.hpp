#pragma once
// What every frame benchmark shares: a real window on the X server (the
// figures are what a person sees), the frame timed from input to the flushed
// paint, and the floor beside it: a bare widget of the same size filling and
// flushing its whole area, which is what this X server allows at best.
//
// The benchmarks need a display: scripts/bench runs them under Xvfb at scale 1
// and 2. OVRA_BENCH_OFFSCREEN=1 runs them on the offscreen platform instead;
// their figures then carry "offscreen" in the "platform" counter.

#include <QObject>
#include <QSize>

#include <string_view>
#include <vector>

class QApplication;
class QWidget;

namespace benchmark {
class State;
}

namespace ovra::bench {

// The process's application on the X server (xcb), or on the offscreen
// platform where OVRA_BENCH_OFFSCREEN=1. Without a display and without that
// setting, the benchmark stops with an error instead of timing offscreen.
QApplication& windowApplication(std::string_view program);

// True when the frames are drawn offscreen (named so in the counters).
bool offscreen();

// Shown and exposed: an X server maps a window a little later, and a window
// not yet exposed paints nothing.
void showExposed(QWidget& widget);

// A few rounds of the event loop.
void settle();

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The frame an input asked for, drawn and shown now: the window's pending
// update painted and flushed. A window that is not ready for the next frame
// yet (the X server still busy with the last) paints as soon as it is: that
// wait is part of the frame. Returns false when nothing was painted within a
// second.
bool flushFrame(QWidget& widget, const PaintCounter& counter, int paintsBefore);

// Frame times in milliseconds for `frames` updates of a bare opaque widget of
// `size` (in device-independent pixels), each filled whole and flushed: the
// floor of a frame of that size on this display.
std::vector<double> floorFrames(QSize size, int frames = 120);

// Sets mean_ms and p95_ms from `times` (sorted in place); with a floor, also
// floor_p95_ms and floor_ratio (p95 over the floor's p95), and "platform"
// (0 for the X server, 1 offscreen) and "scale" (the device pixel ratio).
void reportFrames(benchmark::State& state, std::vector<double>& times, const std::vector<double>* floor = nullptr,
                  const QWidget* shownIn = nullptr);

// The 95th percentile of `times` (sorted in place).
double p95(std::vector<double>& times);

}  // namespace ovra::bench
