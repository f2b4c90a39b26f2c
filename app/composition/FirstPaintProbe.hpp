#pragma once
// A measuring aid for the start-up benchmark, active only when the
// environment asks for it: OVRA_FIRST_PAINT_PROBE=report prints one line
// "first-paint" to standard error once the main window has painted;
// "close" also closes the window then (the program keeps running) and prints
// "shown" each time it is shown again; "use"
// first uses the gallery as a visitor would (scrolls 20 pages, opens three
// artworks' details one after the other and closes each), then closes the
// window and prints "used"; "quit" prints "first-paint with the catalog" (or
// "without the catalog" when none was read) and ends the program with status
// 0, for an installation check.

#include <QObject>

class QWidget;

namespace ovra {

class FirstPaintProbe : public QObject {
public:
    // Installs itself on the window when the environment asks for it.
    // `catalogLoaded`: whether the artwork catalog was read.
    static void installIfRequested(QWidget* window, bool catalogLoaded = true);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Mode { report, close, use, quit };
    FirstPaintProbe(QWidget* window, Mode mode);
    // The scripted use, one step per call, each after the last has painted.
    void useStep();

    QWidget* window_;
    Mode mode_;
    bool catalogLoaded_ = true;
    bool done_ = false;
    int step_ = 0;
};

}  // namespace ovra
