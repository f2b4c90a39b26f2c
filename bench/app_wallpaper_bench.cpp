// Preparing and applying a desktop picture, each beside the plain sequence
// of the same work:
// - the crop path against decode + copy + q92 encode of the same file;
// - the mat path against decode + white fill + smooth draw + q92 encode;
// - the unchanged copy against `cp` of the same file;
// - the longest gap of a 4 ms heartbeat on the GUI thread during a whole
//   apply (ready file → prepared picture → GSettings write → retention).

#include <benchmark/benchmark.h>

#include <QDir>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFutureWatcher>
#include <QApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTimer>

#include <cmath>
#include <random>
#include <spawn.h>
#include <sys/wait.h>

#include "services/wallpaper/AsyncSteps.hpp"
#include "window/BenchWindow.hpp"
#include "services/wallpaper/GnomeDesktopPictureBackend.hpp"
#include "services/wallpaper/WallpaperCoordinator.hpp"
#include "services/wallpaper/WallpaperCropRenderer.hpp"
#include "services/wallpaper/WallpaperMatRenderer.hpp"
#include "services/wallpaper/WallpaperPictureFile.hpp"
#include "wallpaper/WallpaperPresentation.hpp"

extern char** environ;

namespace {

using namespace ovra;

// The application on the same platform as the frame benchmarks (a real
// window's X server, or offscreen where OVRA_BENCH_OFFSCREEN=1): the GUI
// thread's stalls are timed with its event loop as a person's session has it.
QGuiApplication& app() { return bench::windowApplication("app_wallpaper_bench"); }

QTemporaryDir& workDir() {
    static QTemporaryDir dir;
    return dir;
}

// A photograph-like JPEG: smooth gradients with fine noise, so that it
// compresses like a painting (about 2 MB at 3840 × 2160).
QString photo(int width, int height) {
    const QString path = workDir().filePath(QString("photo-%1x%2.jpg").arg(width).arg(height));
    if (QFile::exists(path)) return path;
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 random(7);
    std::uniform_int_distribution<int> noise(-12, 12);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double u = double(x) / width, v = double(y) / height;
            const int r = int(128 + 100 * std::sin(6 * u + 2 * v)) + noise(random);
            const int g = int(128 + 90 * std::sin(4 * v + 3 * u * u)) + noise(random);
            const int b = int(120 + 80 * std::cos(5 * u * v + 1)) + noise(random);
            row[x] = qRgb(std::clamp(r, 0, 255), std::clamp(g, 0, 255), std::clamp(b, 0, 255));
        }
    }
    QImageWriter writer(path, "jpeg");
    writer.setQuality(92);
    writer.write(image);
    return path;
}

QString outputFolder() {
    const QString folder = workDir().filePath("out");
    QDir().mkpath(folder);
    return folder;
}

void removeOutput(const QString& path) { QFile::remove(path); }

const UnitRect crop{0.1, 0, 0.8, 1};

void BM_CropPath(benchmark::State& state) {
    const WallpaperSourceFile source{"a", photo(3840, 2160), 3840, 2160};
    for (auto _ : state) removeOutput(WallpaperCropRenderer::croppedFile(source, crop, outputFolder()));
}
BENCHMARK(BM_CropPath)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CropRawSequence(benchmark::State& state) {
    const QString source = photo(3840, 2160);
    const QString out = outputFolder() + "/raw-crop.jpg";
    for (auto _ : state) {
        QImageReader reader(source);
        const QImage image = reader.read();
        const QImage part = image.copy(QRect(384, 0, 3072, 2160));
        QImageWriter writer(out, "jpeg");
        writer.setQuality(92);
        writer.write(part);
    }
    removeOutput(out);
}
BENCHMARK(BM_CropRawSequence)->Unit(benchmark::kMillisecond)->UseRealTime();

// A small image matted on a 5K screen at scale 2: drawn enlarged to 3200 × 2000.
const WallpaperScreen matScreen{5120, 2880, 2};

void BM_MatPath(benchmark::State& state) {
    const WallpaperSourceFile source{"a", photo(1600, 1000), 1600, 1000};
    const auto presentation = WallpaperPresentation::resolve(1600, 1000, matScreen);
    for (auto _ : state) {
        removeOutput(WallpaperMatRenderer::mattedFile(source, presentation.pixelWidth(), presentation.pixelHeight(),
                                                      matScreen, outputFolder()));
    }
    state.counters["matW"] = double(presentation.pixelWidth());
}
BENCHMARK(BM_MatPath)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MatRawSequence(benchmark::State& state) {
    const QString source = photo(1600, 1000);
    const QString out = outputFolder() + "/raw-mat.jpg";
    const auto presentation = WallpaperPresentation::resolve(1600, 1000, matScreen);
    const int mw = int(presentation.pixelWidth()), mh = int(presentation.pixelHeight());
    for (auto _ : state) {
        const QImage image = QImageReader(source).read();
        QImage canvas(5120, 2880, QImage::Format_RGB32);
        canvas.fill(Qt::white);
        {
            QPainter painter(&canvas);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRect((5120 - mw) / 2, (2880 - mh) / 2, mw, mh), image);
        }
        QImageWriter writer(out, "jpeg");
        writer.setQuality(92);
        writer.write(canvas);
    }
    removeOutput(out);
}
BENCHMARK(BM_MatRawSequence)->Unit(benchmark::kMillisecond)->UseRealTime();

// The unchanged picture: format sniffing, the orientation check, the copy
// under a hidden name, the date and the rename.
void BM_CopyPath(benchmark::State& state) {
    const WallpaperSourceFile source{"a", photo(3840, 2160), 3840, 2160};
    const WallpaperScreen screen{3840, 2160, 1};
    const auto now = std::chrono::system_clock::now();
    for (auto _ : state) {
        removeOutput(WallpaperCoordinator::preparePicture(source, UnitRect::full(), screen, outputFolder(), now));
    }
    state.counters["bytes"] = double(QFileInfo(source.path).size());
}
BENCHMARK(BM_CopyPath)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyWithCp(benchmark::State& state) {
    const QByteArray source = QFile::encodeName(photo(3840, 2160));
    const QByteArray out = QFile::encodeName(outputFolder() + "/cp-copy.jpg");
    for (auto _ : state) {
        char cp[] = "cp";
        char* argv[] = {cp, const_cast<char*>(source.constData()), const_cast<char*>(out.constData()), nullptr};
        pid_t pid = 0;
        if (posix_spawnp(&pid, "cp", nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cp did not start");
            break;
        }
        int status = 0;
        waitpid(pid, &status, 0);
    }
    QFile::remove(QString::fromLocal8Bit(out));
}
BENCHMARK(BM_CopyWithCp)->Unit(benchmark::kMillisecond)->UseRealTime();

// A ready file that is always there.
class ReadyFiles : public WallpaperImageSource {
public:
    explicit ReadyFiles(WallpaperSourceFile file) : file_(std::move(file)) {}
    QFuture<std::optional<WallpaperSourceFile>> cachedWallpaperIfAvailable(const Artwork&, QSize) override {
        return async::ready(std::optional(file_));
    }
    QFuture<WallpaperSourceFile> wallpaperReady(const Artwork&, ImageLoadPriority, QSize) override {
        return async::ready(file_);
    }

private:
    WallpaperSourceFile file_;
};

// Runs the event loop until the future has finished, with a 4 ms heartbeat
// on this (the GUI) thread; returns the run's seconds and sets `longestMs`
// to the longest interval between two beats (or the start, or the end).
template <class Start>
double withHeartbeat(Start start, double& longestMs) {
    QElapsedTimer clock;
    qint64 last = 0;
    double longest = 0;
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    heartbeat.setInterval(4);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 t = clock.nsecsElapsed();
        longest = std::max(longest, (t - last) / 1e6);
        last = t;
    });
    clock.start();
    heartbeat.start();
    auto future = start();
    QFutureWatcher<void> watcher;
    QEventLoop loop;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(future);
    loop.exec();
    const qint64 end = clock.nsecsElapsed();
    longestMs = std::max(longest, (end - last) / 1e6);
    return end / 1e9;
}

// The longest interval between two ticks of a 4 ms heartbeat on the GUI
// thread while one apply runs (crop path, or mat path with range(0) = 1).
void BM_GuiThreadStallDuringApply(benchmark::State& state) {
    app();
    const bool mat = state.range(0) == 1;
    const WallpaperSourceFile source = mat ? WallpaperSourceFile{"a", photo(1600, 1000), 1600, 1000}
                                           : WallpaperSourceFile{"a", photo(3840, 2160), 3840, 2160};
    const WallpaperScreen screen = mat ? matScreen : WallpaperScreen{3840, 2160, 1};
    ReadyFiles images(source);
    GnomeDesktopPictureBackend gnome(GnomeSettingsStore{GnomeSettingsStore::Kind::memory, {}, {}});
    if (!gnome.available()) {
        state.SkipWithError("GNOME desktop schemas missing");
        return;
    }
    WallpaperCoordinator coordinator(WallpaperCoordinator::Dependencies{&images,
                                                                        workDir().filePath("applied"),
                                                                        [] { return WallpaperTarget::allDesktops; },
                                                                        &gnome,
                                                                        [screen] { return screen; },
                                                                        {},
                                                                        nullptr});
    Artwork artwork;
    artwork.id = "a";
    double worstMs = 0;
    for (auto _ : state) {
        double longest = 0;
        state.SetIterationTime(
            withHeartbeat([&] { return coordinator.setWallpaper(artwork, mat ? UnitRect::full() : crop); }, longest));
        worstMs = std::max(worstMs, longest);
    }
    state.counters["longestGapMs"] = worstMs;
}
// The same heartbeat while the plain crop sequence runs on a pool thread and
// the GUI thread does nothing else: what the machine's scheduling alone
// costs the heartbeat.
void BM_GuiThreadHeartbeatBaseline(benchmark::State& state) {
    app();
    const QString source = photo(3840, 2160);
    double worstMs = 0;
    for (auto _ : state) {
        double longest = 0;
        state.SetIterationTime(withHeartbeat(
            [&] {
                return async::onPool(QThreadPool::globalInstance(), [source] {
                    const QImage part = QImageReader(source).read().copy(QRect(384, 0, 3072, 2160));
                    QImageWriter writer(outputFolder() + "/baseline.jpg", "jpeg");
                    writer.setQuality(92);
                    writer.write(part);
                });
            },
            longest));
        worstMs = std::max(worstMs, longest);
    }
    state.counters["longestGapMs"] = worstMs;
}
BENCHMARK(BM_GuiThreadHeartbeatBaseline)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

BENCHMARK(BM_GuiThreadStallDuringApply)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

}  // namespace
