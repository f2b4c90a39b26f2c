#include "composition/FirstPaintProbe.hpp"

#include <QEvent>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace ovra {

void FirstPaintProbe::installIfRequested(QWidget* window) {
    const QByteArray mode = qgetenv("OVRA_FIRST_PAINT_PROBE");
    if (mode.isEmpty() || !window) return;
    window->installEventFilter(new FirstPaintProbe(window, mode == "close"));
}

FirstPaintProbe::FirstPaintProbe(QWidget* window, bool closeAfter)
    : QObject(window), window_(window), closeAfter_(closeAfter) {}

bool FirstPaintProbe::eventFilter(QObject* watched, QEvent* event) {
    if (!done_ && watched == window_ && event->type() == QEvent::Paint) {
        done_ = true;
        // Reported after this paint has been delivered.
        QTimer::singleShot(0, this, [this] {
            std::fputs("first-paint\n", stderr);
            std::fflush(stderr);
            if (closeAfter_) window_->close();
        });
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ovra
