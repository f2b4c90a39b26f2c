#include "composition/FirstPaintProbe.hpp"

#include <QAbstractButton>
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
// How long after the window's first paint a gallery without cards is taken
// for one that will not get any.
constexpr int noCardsAfterMs = 5000;

void report(const char* line) {
    std::fputs(line, stderr);
    std::fflush(stderr);
}
}  // namespace

void FirstPaintProbe::installIfRequested(QWidget* window) {
    const QByteArray mode = qgetenv("OVRA_FIRST_PAINT_PROBE");
    if (mode.isEmpty() || !window) return;
    const Mode chosen = mode == "close" ? Mode::close : mode == "use" ? Mode::use : Mode::report;
    window->installEventFilter(new FirstPaintProbe(window, chosen));
}

FirstPaintProbe::FirstPaintProbe(QWidget* window, Mode mode) : QObject(window), window_(window), mode_(mode) {}

bool FirstPaintProbe::eventFilter(QObject* watched, QEvent* event) {
    if (done_ || event->type() != QEvent::Paint) return QObject::eventFilter(watched, event);
    // The frame that counts is the first one that shows the gallery's cards:
    // the window's own first paint may come before the gallery is laid out.
    // A window whose gallery shows no card soon after its first paint (the
    // catalog was not found) is reported with no cards, so that a measurement
    // never times an empty window unawares.
    auto* gallery = window_->findChild<GalleryScrollView*>(QStringLiteral("gallery.scroll"));
    if (watched == window_) {
        if (gallery && !watchingGallery_) {
            watchingGallery_ = true;
            gallery->viewport()->installEventFilter(this);
        }
        if (!waitingForCards_) {
            waitingForCards_ = true;
            QTimer::singleShot(noCardsAfterMs, this, [this] { reportFirstPaint(0); });
        }
        return QObject::eventFilter(watched, event);
    }
    if (gallery && watched == gallery->viewport()) {
        const std::size_t cards = gallery->mountedIDs().size();
        if (cards > 0) {
            // Reported after this paint has been delivered.
            QTimer::singleShot(0, this, [this, cards] { reportFirstPaint(cards); });
        }
    }
    return QObject::eventFilter(watched, event);
}

void FirstPaintProbe::reportFirstPaint(std::size_t cards) {
    if (done_) return;
    done_ = true;
    const QByteArray line = QByteArrayLiteral("first-paint cards=") + QByteArray::number(qulonglong(cards)) + '\n';
    report(line.constData());
    if (mode_ == Mode::close) window_->close();
    if (mode_ == Mode::use) QTimer::singleShot(scrollPauseMs, this, [this] { useStep(); });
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
