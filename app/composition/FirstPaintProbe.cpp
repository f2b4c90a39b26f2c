#include "composition/FirstPaintProbe.hpp"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include "gallery/GalleryScrollView.hpp"

namespace ovra {

namespace {
constexpr int pagesScrolled = 20;
constexpr int detailsOpened = 3;
// Pauses that let thumbnails and the detail's image arrive and paint.
constexpr int scrollPauseMs = 150;
constexpr int detailPauseMs = 1000;

void report(const char* line) {
    std::fputs(line, stderr);
    std::fflush(stderr);
}
}  // namespace

void FirstPaintProbe::installIfRequested(QWidget* window, bool catalogLoaded) {
    const QByteArray mode = qgetenv("OVRA_FIRST_PAINT_PROBE");
    if (mode.isEmpty() || !window) return;
    const Mode chosen = mode == "close"  ? Mode::close
                        : mode == "use"  ? Mode::use
                        : mode == "quit" ? Mode::quit
                                         : Mode::report;
    auto* probe = new FirstPaintProbe(window, chosen);
    probe->catalogLoaded_ = catalogLoaded;
    window->installEventFilter(probe);
}

FirstPaintProbe::FirstPaintProbe(QWidget* window, Mode mode) : QObject(window), window_(window), mode_(mode) {}

bool FirstPaintProbe::eventFilter(QObject* watched, QEvent* event) {
    // Closed by the probe, the window comes back only when asked for.
    if (done_ && mode_ == Mode::close && watched == window_ && event->type() == QEvent::Show) report("shown\n");
    if (!done_ && watched == window_ && event->type() == QEvent::Paint) {
        done_ = true;
        // Reported after this paint has been delivered.
        QTimer::singleShot(0, this, [this] {
            if (mode_ == Mode::quit) {
                report(catalogLoaded_ ? "first-paint with the catalog\n" : "first-paint without the catalog\n");
                QCoreApplication::quit();
                return;
            }
            report("first-paint\n");
            if (mode_ == Mode::close) window_->close();
            if (mode_ == Mode::use) QTimer::singleShot(scrollPauseMs, this, [this] { useStep(); });
        });
    }
    return QObject::eventFilter(watched, event);
}

void FirstPaintProbe::useStep() {
    auto* gallery = window_->findChild<GalleryScrollView*>(QStringLiteral("gallery.scroll"));
    const int step = step_++;
    if (gallery && step < pagesScrolled) {
        gallery->verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        QTimer::singleShot(scrollPauseMs, this, [this] { useStep(); });
        return;
    }
    // Then each detail opens on a card in view, and its close button closes it.
    const int detailStep = step - pagesScrolled;
    if (gallery && detailStep >= 0 && detailStep < 2 * detailsOpened) {
        if (detailStep % 2 == 0) {
            const auto ids = gallery->mountedIDs();
            const auto index = static_cast<std::size_t>(detailStep / 2) * 2;
            if (index < ids.size()) gallery->activateCard(ids[index]);
        } else if (auto* close = window_->findChild<QAbstractButton*>(QStringLiteral("artwork.detail.close"))) {
            close->click();
        }
        QTimer::singleShot(detailPauseMs, this, [this] { useStep(); });
        return;
    }
    window_->close();
    report(gallery ? "used\n" : "used without a gallery\n");
}

}  // namespace ovra
