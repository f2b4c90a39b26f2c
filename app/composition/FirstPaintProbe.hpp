#pragma once
// A measuring aid for the start-up benchmark, active only when the
// environment asks for it: OVRA_FIRST_PAINT_PROBE=report prints one line
// "first-paint" to standard error once the main window has painted;
// "close" also closes the window then (the program keeps running).

#include <QObject>

class QWidget;

namespace ovra {

class FirstPaintProbe : public QObject {
public:
    // Installs itself on the window when the environment asks for it.
    static void installIfRequested(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    FirstPaintProbe(QWidget* window, bool closeAfter);

    QWidget* window_;
    bool closeAfter_;
    bool done_ = false;
};

}  // namespace ovra
