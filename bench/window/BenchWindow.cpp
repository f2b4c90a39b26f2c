/*
 * Drives a Qt window for timing frames. windowApplication() has to come first, since widgets need
 * the application; it settles the platform before Qt reads it. After showExposed(), a benchmark
 * reads its PaintCounter, changes the widget and calls flushFrame(), which waits until the count
 * moves. floorFrames() runs that same cycle on a bare filled widget, and reportFrames() turns both
 * sets of times into counters.
 */
#include "window/BenchWindow.hpp"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPainter>
#include <QWidget>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>

namespace ovra::bench {

namespace {

bool offscreenAsked() { return qEnvironmentVariableIntValue("OVRA_BENCH_OFFSCREEN") == 1; }

// The plainest frame: one opaque fill of the whole widget.
class FloorWidget : public QWidget {
public:
    // Opaque painting spares Qt from clearing the background first, so the fill below is the
    // frame's only drawing; in return paintEvent() has to cover the whole rectangle.
    FloorWidget() { setAttribute(Qt::WA_OpaquePaintEvent); }
    int shade = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(shade, shade, shade));
    }
};

}  // namespace

QApplication& windowApplication(std::string_view program) {
    // QApplication keeps referring to argc and argv, so they and the name behind them are static.
    // Only the first call's program name is used.
    static std::string name(program);
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    static QApplication* app = [] {
        if (offscreenAsked()) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        } else {
            const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
            if (platform == "offscreen" || platform == "minimal") {
                std::fprintf(stderr,
                             "%s: QT_QPA_PLATFORM=%s draws no real window; set OVRA_BENCH_OFFSCREEN=1 to time "
                             "offscreen on purpose\n",
                             name.c_str(), platform.constData());
                std::exit(2);
            }
            if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
                std::fprintf(stderr,
                             "%s: needs a display (run it through scripts/bench, or under xvfb-run with "
                             "QT_QPA_PLATFORM=xcb); OVRA_BENCH_OFFSCREEN=1 times offscreen instead\n",
                             name.c_str());
                std::exit(2);
            }
            // Only an unset platform becomes xcb; another explicit choice, such as wayland, is
            // left as it is.
            if (platform.isEmpty()) qputenv("QT_QPA_PLATFORM", "xcb");
        }
        return new QApplication(argc, argv);
    }();
    return *app;
}

bool offscreen() { return QGuiApplication::platformName() == QStringLiteral("offscreen"); }

void settle() {
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
}

void showExposed(QWidget& widget) {
    widget.show();
    QElapsedTimer waited;
    waited.start();
    // windowHandle() stays null until the native window exists, hence the first test. After five
    // seconds the wait ends, exposed or not.
    while (!(widget.windowHandle() && widget.windowHandle()->isExposed()) && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    settle();
}

bool PaintCounter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Paint) ++paints;
    return QObject::eventFilter(watched, event);
}

bool flushFrame(QWidget& widget, const PaintCounter& counter, int paintsBefore) {
    // Delivers the pending update request at once instead of waiting for the event loop to reach
    // it; the loop below covers a paint that comes later.
    QCoreApplication::sendPostedEvents(widget.window(), QEvent::UpdateRequest);
    QElapsedTimer waited;
    waited.start();
    while (counter.paints == paintsBefore && waited.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return counter.paints != paintsBefore;
}

std::vector<double> floorFrames(QSize size, int frames) {
    FloorWidget widget;
    widget.resize(size);
    showExposed(widget);
    PaintCounter counter;
    widget.installEventFilter(&counter);
    std::vector<double> times;
    times.reserve(std::size_t(frames));
    QElapsedTimer timer;
    for (int i = 0; i < frames; ++i) {
        const int paints = counter.paints;
        timer.start();
        // The shade changes with every frame: 0, 37, 74 and so on, with 222 followed by 259 % 256
        // = 3. As 37 and 256 share no factor, all 256 shades pass before one repeats.
        widget.shade = (widget.shade + 37) % 256;
        widget.update();
        // A frame that was not painted ends the run, so the result can hold fewer than `frames`
        // times, or none.
        if (!flushFrame(widget, counter, paints)) break;
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    widget.removeEventFilter(&counter);
    return times;
}

double p95(std::vector<double>& times) {
    if (times.empty()) return 0;
    std::sort(times.begin(), times.end());
    // Ten times give 9.5, cut to index 9, the largest; a single time gives index 0.
    return times[std::min(times.size() - 1, std::size_t(double(times.size()) * 0.95))];
}

void reportFrames(benchmark::State& state, std::vector<double>& times, const std::vector<double>* floor,
                  const QWidget* shownIn) {
    if (times.empty()) return;
    state.counters["mean_ms"] = std::accumulate(times.begin(), times.end(), 0.0) / double(times.size());
    state.counters["p95_ms"] = p95(times);
    state.counters["platform"] = offscreen() ? 1 : 0;
    if (shownIn) state.counters["scale"] = shownIn->devicePixelRatioF();
    if (floor && !floor->empty()) {
        // Sorting happens in place and the caller's floor is const, so a copy is sorted.
        std::vector<double> copy = *floor;
        const double floorP95 = p95(copy);
        state.counters["floor_p95_ms"] = floorP95;
        if (floorP95 > 0) state.counters["floor_ratio"] = state.counters["p95_ms"] / floorP95;
    }
}

}  // namespace ovra::bench
