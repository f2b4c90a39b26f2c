// The main window's costs: a resize step with the launcher open (against the
// same step with it closed, and the 16 ms frame budget), a tab switch with
// every tab mounted, and an icon drawn from the icon table's cache against a
// fresh SVG render. The window is the application's own, built by its
// binding with the real tab screens over an application state with a
// synthetic catalog of 3,000 artworks, so that resizes and switches lay out
// and paint the gallery's cards.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <memory>

#include "catalog/ArtworkCatalog.hpp"
#include "composition/MainWindowBinding.hpp"
#include "data/SyntheticCatalog.hpp"
#include "mainwindow/CommandLauncherWidget.hpp"
#include "mainwindow/MainWindow.hpp"
#include "mainwindow/OverlayLayer.hpp"
#include "support/AppStateFakes.hpp"
#include "ui/IconRegistry.hpp"
#include "window/BenchWindow.hpp"

namespace ovra {
namespace {

QApplication& application() { return bench::windowApplication("app_shell_bench"); }

// The application state over fakes, with the synthetic catalog, and the
// window its binding builds with the real tab factory.
struct Shell {
    fakes::World world;
    std::unique_ptr<AppState> state;
    std::unique_ptr<MainWindowBinding> binding;
    std::unique_ptr<MainWindow> window;

    Shell() {
        application();
        const auto catalog = bench::syntheticCatalog(3000);
        world.artworks = catalog->artworks();
        world.artists.clear();
        for (const auto& [id, artist] : catalog->artistsById()) world.artists.push_back(artist);
        for (const auto& [id, museum] : catalog->museumsById()) world.museums.push_back(museum);
        state = world.makeState();
        for (auto& work : world.backgroundWork) work();
        binding = std::make_unique<MainWindowBinding>(*state, [] {});
        window.reset(binding->createWindow());
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        window->resize(1100, 700);
        window->show();
        QApplication::processEvents();
    }
};

// One resize step: the new size, the layout it causes and a full repaint
// into the window's backing store.
void resizeStep(MainWindow& window, int step) {
    const QSize size = step % 2 ? QSize(1180, 760) : QSize(1100, 700);
    window.resize(size);
    QApplication::sendPostedEvents();
    window.repaint();
}

void BM_ResizeStep(benchmark::State& state, bool launcherOpen) {
    Shell shell;
    auto& window = shell.window;
    if (launcherOpen) window->navigator().presentCommandLauncher();
    // Let the opening transition finish: the steps measure the settled launcher.
    while (window->overlay()->isAnimating()) QApplication::processEvents();
    QApplication::processEvents();
    int step = 0;
    for (auto _ : state) resizeStep(*window, ++step);
    state.counters["budget_ms"] = 16;
}
BENCHMARK_CAPTURE(BM_ResizeStep, launcher_open, true)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_ResizeStep, launcher_closed, false)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_TabSwitchAllResident(benchmark::State& state) {
    Shell shell;
    auto& window = shell.window;
    const MainWindowTabBarItem items[] = {MainWindowTabBarItem::gallery, MainWindowTabBarItem::artHistory,
                                          MainWindowTabBarItem::likes};
    for (auto item : items) window->navigator().selectFromMenu(item);
    window->navigator().showTab(MainWindowTab::graph);
    int i = 0;
    for (auto _ : state) {
        window->navigator().selectFromMenu(items[i++ % 3]);
        QApplication::sendPostedEvents();
        window->repaint();
    }
}
BENCHMARK(BM_TabSwitchAllResident)->Unit(benchmark::kMillisecond);

void BM_IconFromCache(benchmark::State& state) {
    application();
    QImage target(64, 64, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    IconRegistry::pixmap(QStringLiteral("gearshape"), 32, Qt::black, 1);
    for (auto _ : state) {
        const QPixmap pm = IconRegistry::pixmap(QStringLiteral("gearshape"), 32, Qt::black, 1);
        painter.drawPixmap(0, 0, pm);
    }
}
BENCHMARK(BM_IconFromCache)->Unit(benchmark::kMicrosecond);

void BM_IconFreshSvgRender(benchmark::State& state) {
    application();
    QImage target(64, 64, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    for (auto _ : state) {
        const QPixmap pm = IconRegistry::renderUncached(QStringLiteral("gearshape"), 32, Qt::black, 1);
        painter.drawPixmap(0, 0, pm);
    }
}
BENCHMARK(BM_IconFreshSvgRender)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ovra
