#pragma once
// A measuring aid for the start-up benchmark, active only when the
// environment asks for it: OVRA_FIRST_PAINT_PROBE=report prints one line
// "first-paint cards=N" to standard error once the main window has painted
// the gallery with its N cards (N is 0 when no card was painted within five
// seconds of the window's first paint: no catalog);
// "close" also closes the window then (the program keeps running); "use"
// first uses the gallery as a visitor would (scrolls 20 pages, opens three
// artworks' details one after the other and closes each), then closes the
// window and prints "used".

#include <QObject>

#include <cstddef>

class QWidget;

namespace ovra {

class FirstPaintProbe : public QObject {
public:
    // Installs itself on the window when the environment asks for it.
    static void installIfRequested(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Mode { report, close, use };
    FirstPaintProbe(QWidget* window, Mode mode);
    // The scripted use, one step per call, each after the last has painted.
    void useStep();
    void reportFirstPaint(std::size_t cards);

    QWidget* window_;
    Mode mode_;
    bool done_ = false;
    bool watchingGallery_ = false;
    bool waitingForCards_ = false;
    int step_ = 0;
};

}  // namespace ovra
