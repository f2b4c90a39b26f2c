// The main window's costs: a resize step with the launcher open (against the
// same step with it closed, and the 16 ms frame budget), a tab switch with
// every tab mounted, and an icon drawn from the icon table's cache against a
// fresh SVG render.
#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <memory>

#include "mainwindow/CommandLauncherWidget.hpp"
#include "mainwindow/MainWindow.hpp"
#include "mainwindow/OverlayLayer.hpp"
#include "ui/IconRegistry.hpp"

namespace ovra {
namespace {

QApplication& application() {
    static int argc = 1;
    static char name[] = "app_shell_bench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

struct Environment : MainWindowNavigatorEnvironment {
    bool isDetailPresented() const override { return false; }
    void dismissDetail() override {}
    std::optional<ArtHistoryViewKind> pendingArtHistoryView() const override { return std::nullopt; }
    void clearPendingArtHistoryViewRequest() override {}
    AppearancePreference appearancePreference() const override { return AppearancePreference::light; }
    void updateAppearancePreference(AppearancePreference) override {}
    void openSettings() override {}
    bool reduceMotion() const override { return true; }
};

std::unique_ptr<MainWindow> makeWindow(Environment& env) {
    application();
    MainWindowDependencies deps;
    deps.environment = &env;
    auto window = std::make_unique<MainWindow>(deps);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->show();
    QApplication::processEvents();
    return window;
}

// One resize step: the new size, the layout it causes and a full repaint
// into the window's backing store.
void resizeStep(MainWindow& window, int step) {
    const QSize size = step % 2 ? QSize(1180, 760) : QSize(1100, 700);
    window.resize(size);
    QApplication::sendPostedEvents();
    window.repaint();
}

void BM_ResizeStep(benchmark::State& state, bool launcherOpen) {
    Environment env;
    auto window = makeWindow(env);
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
    Environment env;
    auto window = makeWindow(env);
    const MainWindowTabBarItem items[] = {MainWindowTabBarItem::gallery, MainWindowTabBarItem::artHistory, MainWindowTabBarItem::likes};
    for (auto item : items) window->navigator().selectFromMenu(item);
    window->navigator().performLauncherAction(CommandLauncherAction::showGraph);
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
