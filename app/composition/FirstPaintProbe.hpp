#pragma once
// A measuring aid for the start-up benchmark, active only when the
// environment asks for it: OVRA_FIRST_PAINT_PROBE=report prints one line
// "first-paint cards=N" to standard error once the main window has painted
// the gallery with its N cards (N is 0 when no card was painted within five
// seconds of the window's first paint: no catalog); "visit" then, after the
// window has idled a few seconds, switches tabs and visits the timeline and
// the graph for the first time and again, and prints one line "visit
// tab-switch=… timeline=… graph=… view-switch=… graph-again=…" (milliseconds
// from each switch to its view's painted frame);
// "close" also closes the window then (the program keeps running) and prints
// "shown" each time it is shown again; "quit" ends the program (status 0)
// after the line, for an installation check; "use"
// first uses the gallery as a visitor would (scrolls 20 pages, opens three
// artworks' details one after the other and closes each), then closes the
// window and prints "used", and five seconds later "caches bytes=N": what
// the listed caches (CacheBudgets) still hold.

#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>

class QWidget;

namespace ovra {

class FirstPaintProbe : public QObject {
public:
    // Installs itself on the window when the environment asks for it.
    static void installIfRequested(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Mode { report, close, use, quit, visit };
    FirstPaintProbe(QWidget* window, Mode mode);
    // The scripted use, one step per call, each after the last has painted.
    void useStep();
    void reportFirstPaint(std::size_t cards);
    // The visit, after the window idled: a tab switch, the first visits to
    // the timeline and the graph, then a switch back to each.
    void visit();
    void reportVisit(const std::array<double, 5>& ms);
    // Runs `act` and calls `done` with the milliseconds until a widget for
    // which `painted` holds has painted.
    void timeStep(std::function<void()> act, std::function<bool(QWidget*)> painted, std::function<void(double)> done);

    struct Step {
        QElapsedTimer clock;
        std::function<bool(QWidget*)> painted;
        std::function<void(double)> done;
    };
    std::unique_ptr<Step> visitStep_;
    int visitSteps_ = 0;

    QWidget* window_;
    Mode mode_;
    QString windowName_;
    bool done_ = false;
    bool watchingGallery_ = false;
    bool waitingForCards_ = false;
    int step_ = 0;
};

}  // namespace ovra
