#include "composition/FirstPaintProbe.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QScrollBar>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#include "arthistory/graph/ArtistGraphSurface.hpp"
#include "gallery/GalleryScrollView.hpp"
#include "mainwindow/MainWindow.hpp"
#include "support/CacheMeter.hpp"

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
// The visit: how long the window idles after its first paint before the
// first step (a person looks at the gallery before going elsewhere), and the
// pause after each step's frame.
constexpr int visitIdleMs = 4000;
constexpr int visitPauseMs = 1500;
// After the scripted use closed the window: when the caches are reported.
constexpr int cachesReportMs = 5000;
// A step whose frame never came.
constexpr int visitStepTimeoutMs = 20000;

void report(const char* line) {
    std::fputs(line, stderr);
    std::fflush(stderr);
}
}  // namespace

void FirstPaintProbe::installIfRequested(QWidget* window) {
    const QByteArray mode = qgetenv("OVRA_FIRST_PAINT_PROBE");
    if (mode.isEmpty() || !window) return;
    const Mode chosen = mode == "close"   ? Mode::close
                        : mode == "use"   ? Mode::use
                        : mode == "quit"  ? Mode::quit
                        : mode == "visit" ? Mode::visit
                                          : Mode::report;
    window->installEventFilter(new FirstPaintProbe(window, chosen));
}

FirstPaintProbe::FirstPaintProbe(QWidget* window, Mode mode) : QObject(window), window_(window), mode_(mode) {}

bool FirstPaintProbe::eventFilter(QObject* watched, QEvent* event) {
    // Closed by the probe, the main window (made afresh when it was let go)
    // comes back only when asked for.
    if (done_ && mode_ == Mode::close && event->type() == QEvent::Show && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow() && watched->objectName() == windowName_)
        report("shown\n");
    if (event->type() != QEvent::Paint) return QObject::eventFilter(watched, event);
    if (visitStep_ && watched->isWidgetType() && visitStep_->painted(static_cast<QWidget*>(watched))) {
        // Reported after this paint has been delivered.
        const double ms = double(visitStep_->clock.nsecsElapsed()) / 1e6;
        auto done = std::move(visitStep_->done);
        visitStep_.reset();
        QTimer::singleShot(0, this, [done = std::move(done), ms] { done(ms); });
        return QObject::eventFilter(watched, event);
    }
    if (done_) return QObject::eventFilter(watched, event);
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
    if (mode_ == Mode::close) {
        // The probe outlives the window to see the next one shown.
        windowName_ = window_->objectName();
        setParent(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(this);
        window_->close();
    }
    if (mode_ == Mode::quit) QCoreApplication::quit();
    if (mode_ == Mode::use) QTimer::singleShot(scrollPauseMs, this, [this] { useStep(); });
    if (mode_ == Mode::visit) QTimer::singleShot(visitIdleMs, this, [this] { visit(); });
}

void FirstPaintProbe::timeStep(std::function<void()> act, std::function<bool(QWidget*)> painted,
                               std::function<void(double)> done) {
    visitStep_ = std::make_unique<Step>();
    visitStep_->painted = std::move(painted);
    visitStep_->done = std::move(done);
    const int number = ++visitSteps_;
    QTimer::singleShot(visitStepTimeoutMs, this, [this, number] {
        if (!visitStep_ || visitSteps_ != number) return;
        visitStep_.reset();
        report("visit failed: a step's frame never came\n");
    });
    visitStep_->clock.start();
    act();
}

void FirstPaintProbe::visit() {
    auto* window = qobject_cast<MainWindow*>(window_);
    if (!window) {
        report("visit failed: no main window\n");
        return;
    }
    qApp->installEventFilter(this);
    const auto select = [window](MainWindowTab tab) {
        return [window, tab] { window->navigator().setSelectedTab(tab); };
    };
    const auto named = [](const char* name) {
        return [name](QWidget* widget) { return widget->objectName() == QLatin1String(name) && widget->isVisible(); };
    };
    // The graph counts once its map shows a scene of its own, not the blank
    // surface it paints while the layout or the scene is on its way. The
    // filter sees a paint before it is drawn, so it asks whether the paint
    // about to be drawn has its scene, not which scene the last one showed.
    const auto graphShown = [](QWidget* widget) {
        auto* map = qobject_cast<ArtistGraphSurface*>(widget);
        return map && map->isVisible() && map->sceneReadyForFrame();
    };
    const auto pause = [this](std::function<void()> next) { QTimer::singleShot(visitPauseMs, this, std::move(next)); };
    auto results = std::make_shared<std::array<double, 5>>();
    // 1. A tab switch between two resident tabs: the likes, then the gallery.
    timeStep(
        select(MainWindowTab::likes), [](QWidget*) { return true; },
        [=, this](double) {
            pause([=, this] {
                timeStep(select(MainWindowTab::gallery), named("gallery.canvas"), [=, this](double tabSwitch) {
                    (*results)[0] = tabSwitch;
                    // 2. The first visit to the timeline, 3. to the graph.
                    pause([=, this] {
                        timeStep(select(MainWindowTab::timeline), named("timeline.canvas"), [=, this](double timeline) {
                            (*results)[1] = timeline;
                            pause([=, this] {
                                timeStep(select(MainWindowTab::graph), graphShown, [=, this](double graph) {
                                    (*results)[2] = graph;
                                    // 4. A view switch back to the timeline, 5. to the graph again.
                                    pause([=, this] {
                                        timeStep(select(MainWindowTab::timeline), named("timeline.canvas"),
                                                 [=, this](double viewSwitch) {
                                                     (*results)[3] = viewSwitch;
                                                     pause([=, this] {
                                                         timeStep(select(MainWindowTab::graph), graphShown,
                                                                  [=, this](double graphAgain) {
                                                                      (*results)[4] = graphAgain;
                                                                      reportVisit(*results);
                                                                  });
                                                     });
                                                 });
                                    });
                                });
                            });
                        });
                    });
                });
            });
        });
}

void FirstPaintProbe::reportVisit(const std::array<double, 5>& ms) {
    qApp->removeEventFilter(this);
    char line[200];
    std::snprintf(line, sizeof line,
                  "visit tab-switch=%.1f timeline=%.1f graph=%.1f view-switch=%.1f graph-again=%.1f\n", ms[0], ms[1],
                  ms[2], ms[3], ms[4]);
    report(line);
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
    // The probe outlives the window to say what the caches hold once the
    // window's close has been answered.
    setParent(QCoreApplication::instance());
    window_->close();
    report(gallery ? "used\n" : "used without a gallery\n");
    QTimer::singleShot(cachesReportMs, this, [] {
        std::int64_t bytes = 0;
        for (const CacheBudget& budget : cacheBudgets) bytes += CacheMeter::bytes(budget.cache);
        const QByteArray line = QByteArrayLiteral("caches bytes=") + QByteArray::number(qlonglong(bytes)) + '\n';
        report(line.constData());
    });
}

}  // namespace ovra
