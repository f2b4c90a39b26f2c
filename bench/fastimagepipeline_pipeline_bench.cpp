// The remote image pipeline against plain Qt doing the same work, side by
// side in one run: cold thumbnails from a loopback server, the same from the
// disk cache, memory hits from the GUI thread, many callers of one key, a
// clear under load, and the peak memory of hostile files.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QImageWriter>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QThreadPool>

#include "FaultHttpServer.hpp"
#include "fastimagepipeline/RemoteDiskImageCache.hpp"
#include "fastimagepipeline/RemoteImageDecoder.hpp"
#include "fastimagepipeline/RemoteImagePipeline.hpp"

extern char** environ;

namespace fs = std::filesystem;
using namespace ovra;
using testsupport::FaultHttpServer;
using testsupport::FaultResponse;

namespace {

constexpr int imageCount = 200;
const std::int64_t decodes = RemoteImagePipeline::defaultMaxConcurrentDecodes();
const int poolSize = static_cast<int>(decodes + 2);

double millisecondsSince(const QElapsedTimer& timer) { return timer.nsecsElapsed() / 1e6; }

struct Fixture {
    FaultHttpServer server;
    QByteArray body = testsupport::jpegBytes(500, 375, 85);
    Fixture() {
        for (int i = 0; i < imageCount; ++i) server.script(QStringLiteral("/t%1").arg(i), {FaultResponse::ok(body)});
        server.script("/one", {[&] {
                          auto r = FaultResponse::ok(body);
                          r.headerDelay = std::chrono::milliseconds(20);
                          return r;
                      }()});
    }
};

// Made on first use and destroyed by main() while the application object
// still exists: the server's thread cannot be stopped after it has gone.
std::unique_ptr<Fixture>& fixtureSlot() {
    static std::unique_ptr<Fixture> instance;
    return instance;
}

Fixture& fixture() {
    if (!fixtureSlot()) fixtureSlot() = std::make_unique<Fixture>();
    return *fixtureSlot();
}

std::unique_ptr<RemoteImagePipeline> makePipeline(const fs::path& root, std::shared_ptr<RemoteImageDiskCaching>* disk = nullptr) {
    RemoteImagePipeline::Configuration configuration;
    configuration.memoryCache = std::make_shared<RemoteMemoryImageCache>(150'000'000);
    configuration.diskCache = std::make_shared<RemoteDiskImageCache>(root);
    if (disk) *disk = configuration.diskCache;
    configuration.limiter = std::make_shared<RemotePriorityTaskLimiter>(12);
    configuration.thumbnailColorRendition = RemoteImageRendition{"thumbnail"};
    configuration.maxConcurrentDecodes = decodes;
    return std::make_unique<RemoteImagePipeline>(std::move(configuration));
}

RemoteImageRequest thumbnailRequest(const QString& path, const std::string& item) {
    return RemoteImageRequest(item, RemoteImageRendition{"thumbnail"}, 0, fixture().server.url(path), std::nullopt,
                              std::nullopt, std::nullopt, 500, RemoteImagePersistence::deferred);
}

// Plain Qt: twelve GETs at a time, each body decoded on a pool of the same size.
double rawDownloadsAndDecodes() {
    QNetworkAccessManager network;
    QThreadPool pool;
    pool.setMaxThreadCount(poolSize);
    std::atomic<int> decoded = 0;
    int next = 0;
    QEventLoop loop;
    QElapsedTimer timer;
    timer.start();
    std::function<void()> startOne = [&] {
        if (next >= imageCount) return;
        QNetworkReply* reply = network.get(QNetworkRequest(fixture().server.url(QStringLiteral("/t%1").arg(next++))));
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply] {
            const QByteArray body = reply->readAll();
            reply->deleteLater();
            pool.start([&, body] {
                const auto source = RemoteImageSource::fromData(body);
                benchmark::DoNotOptimize(RemoteImageDecoder::imageIO().decode(*source, std::nullopt));
                if (++decoded == imageCount) QMetaObject::invokeMethod(&loop, [&] { loop.quit(); });
            });
            startOne();
        });
    };
    for (int i = 0; i < 12; ++i) startOne();
    loop.exec();
    return millisecondsSince(timer);
}

double pipelineLoads(RemoteImagePipeline& pipeline, const std::string& prefix) {
    QElapsedTimer timer;
    timer.start();
    std::vector<QFuture<RemoteCachedImage>> futures;
    for (int i = 0; i < imageCount; ++i) {
        futures.push_back(pipeline.image(thumbnailRequest(QStringLiteral("/t%1").arg(i), prefix + std::to_string(i)),
                                         RemoteImagePriority{80}));
    }
    for (auto& future : futures) future.waitForFinished();
    return millisecondsSince(timer);
}

void reportRatio(benchmark::State& state, double pipeline, double reference, int rounds) {
    state.counters["pipeline_ms"] = pipeline / rounds;
    state.counters["reference_ms"] = reference / rounds;
    state.counters["ratio"] = pipeline / reference;
}

// Processor time of the whole process (every thread), in milliseconds.
double processMilliseconds() {
    struct rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Raw decodes of the files on a fresh pool of `threads` threads.
double rawFileDecodes(const std::vector<fs::path>& files, int threads) {
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    QElapsedTimer timer;
    timer.start();
    for (const auto& file : files) {
        pool.start([file] {
            const auto source = RemoteImageSource::fromFile(file);
            benchmark::DoNotOptimize(RemoteImageDecoder::imageIO().decode(*source, std::nullopt));
        });
    }
    pool.waitForDone();
    return millisecondsSince(timer);
}

// The same, keeping every decoded image until all are done, as the
// pipeline's callers (and its memory cache) keep theirs: each image then
// lands in fresh memory, where the loop above reuses one freed buffer.
// `cpu` receives the processor time used up to the end of the decodes.
double rawFileDecodesKept(const std::vector<fs::path>& files, int threads, double* cpu) {
    std::vector<QImage> images(files.size());
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    const double cpuStart = processMilliseconds();
    QElapsedTimer timer;
    timer.start();
    for (std::size_t i = 0; i < files.size(); ++i) {
        pool.start([&, i] {
            const auto source = RemoteImageSource::fromFile(files[i]);
            images[i] = RemoteImageDecoder::imageIO().decode(*source, std::nullopt);
        });
    }
    pool.waitForDone();
    const double wall = millisecondsSince(timer);
    *cpu = processMilliseconds() - cpuStart;
    return wall;
}

constexpr int warmRepeats = 5;

// 200 cold thumbnails against raw downloads plus decodes; then the same 200
// from the disk cache (a fresh pipeline each time, so the memory cache is
// empty) against raw decodes of the same files on a pool of the same size,
// beside two more references: the decodes limited to the pipeline's decode
// slots, and the decodes keeping their images. Each comparison runs back to
// back, in alternating order; the figures are medians.
void coldAndWarmThumbnails(benchmark::State& state) {
    std::vector<double> cold, coldReference, warm, warmReference, warmSlotsReference, warmKeptReference;
    std::vector<double> warmCPU, warmReferenceCPU, warmKeptCPU;
    for (auto _ : state) {
        QTemporaryDir directory;
        const fs::path root = fs::path(directory.path().toStdString()) / "ImageCache";
        const auto coldPipeline = [&] {
            std::shared_ptr<RemoteImageDiskCaching> disk;
            auto pipeline = makePipeline(root, &disk);
            cold.push_back(pipelineLoads(*pipeline, "item"));
            // Deferred writes end after delivery; shutting down would cancel them.
            auto* store = static_cast<RemoteDiskImageCache*>(disk.get());
            FaultHttpServer::waitUntil([&] { return store->entries().size() == imageCount; });
        };
        if (cold.size() % 2) {
            coldPipeline();
            coldReference.push_back(rawDownloadsAndDecodes());
        } else {
            coldReference.push_back(rawDownloadsAndDecodes());
            coldPipeline();
        }
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(root)) {
            if (entry.path().extension() == ".img") files.push_back(entry.path());
        }
        const int requestsBefore = fixture().server.requests();
        for (int repeat = 0; repeat < warmRepeats; ++repeat) {
            const auto warmPipeline = [&] {
                auto pipeline = makePipeline(root);
                const double cpu = processMilliseconds();
                warm.push_back(pipelineLoads(*pipeline, "item"));
                warmCPU.push_back(processMilliseconds() - cpu);
            };
            if (repeat % 2) warmPipeline();
            double cpu = processMilliseconds();
            warmReference.push_back(rawFileDecodes(files, poolSize));
            warmReferenceCPU.push_back(processMilliseconds() - cpu);
            warmSlotsReference.push_back(rawFileDecodes(files, static_cast<int>(decodes)));
            warmKeptReference.push_back(rawFileDecodesKept(files, poolSize, &cpu));
            warmKeptCPU.push_back(cpu);
            if (repeat % 2 == 0) warmPipeline();
        }
        if (fixture().server.requests() != requestsBefore) state.SkipWithError("warm loads reached the server");
    }
    state.counters["pipeline_ms"] = median(cold);
    state.counters["reference_ms"] = median(coldReference);
    state.counters["ratio"] = median(cold) / median(coldReference);
    state.counters["warm_pipeline_ms"] = median(warm);
    state.counters["warm_reference_ms"] = median(warmReference);
    state.counters["warm_ratio"] = median(warm) / median(warmReference);
    // The same decodes limited to the pipeline's decode slots instead of the
    // whole pool: how much of the gap is the slot count alone.
    state.counters["warm_slots_reference_ms"] = median(warmSlotsReference);
    state.counters["warm_slots_ratio"] = median(warm) / median(warmSlotsReference);
    state.counters["warm_kept_reference_ms"] = median(warmKeptReference);
    state.counters["warm_kept_ratio"] = median(warm) / median(warmKeptReference);
    // Processor time of all threads: load on the machine stretches wall
    // time, much less the work done.
    state.counters["warm_cpu_ms"] = median(warmCPU);
    state.counters["warm_reference_cpu_ms"] = median(warmReferenceCPU);
    state.counters["warm_kept_cpu_ms"] = median(warmKeptCPU);
}
BENCHMARK(coldAndWarmThumbnails)->Name("thumbnails_200_cold_then_disk")->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// The disk-cache half alone, with more repeats: the cache is filled once,
// then each iteration loads the 200 through a fresh pipeline and decodes the
// same files raw, in alternating order.
void diskThumbnails(benchmark::State& state) {
    QTemporaryDir directory;
    const fs::path root = fs::path(directory.path().toStdString()) / "ImageCache";
    {
        std::shared_ptr<RemoteImageDiskCaching> disk;
        auto pipeline = makePipeline(root, &disk);
        pipelineLoads(*pipeline, "item");
        auto* store = static_cast<RemoteDiskImageCache*>(disk.get());
        FaultHttpServer::waitUntil([&] { return store->entries().size() == imageCount; });
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(root)) {
        if (entry.path().extension() == ".img") files.push_back(entry.path());
    }
    std::vector<double> warm, reference, slotsReference, keptReference, ratios, warmCPU, referenceCPU, keptCPU;
    const int requestsBefore = fixture().server.requests();
    for (auto _ : state) {
        const auto warmPipeline = [&] {
            auto pipeline = makePipeline(root);
            const double cpu = processMilliseconds();
            warm.push_back(pipelineLoads(*pipeline, "item"));
            warmCPU.push_back(processMilliseconds() - cpu);
        };
        if (warm.size() % 2) warmPipeline();
        const double cpu = processMilliseconds();
        reference.push_back(rawFileDecodes(files, poolSize));
        referenceCPU.push_back(processMilliseconds() - cpu);
        slotsReference.push_back(rawFileDecodes(files, static_cast<int>(decodes)));
        double keptCPUTime = 0;
        keptReference.push_back(rawFileDecodesKept(files, poolSize, &keptCPUTime));
        keptCPU.push_back(keptCPUTime);
        if (warm.size() < reference.size()) warmPipeline();
        ratios.push_back(warm.back() / reference.back());
    }
    if (fixture().server.requests() != requestsBefore) state.SkipWithError("warm loads reached the server");
    state.counters["warm_pipeline_ms"] = median(warm);
    state.counters["warm_reference_ms"] = median(reference);
    state.counters["warm_ratio"] = median(warm) / median(reference);
    state.counters["warm_pair_ratio_median"] = median(ratios);
    state.counters["warm_slots_reference_ms"] = median(slotsReference);
    state.counters["warm_slots_ratio"] = median(warm) / median(slotsReference);
    // Processor time spent, all threads: the pipeline's own work per image
    // beside the decodes, whatever the machine's load does to wall time.
    state.counters["warm_cpu_ms"] = median(warmCPU);
    state.counters["warm_reference_cpu_ms"] = median(referenceCPU);
    state.counters["warm_cpu_ratio"] = median(warmCPU) / median(referenceCPU);
    state.counters["warm_kept_reference_ms"] = median(keptReference);
    state.counters["warm_kept_ratio"] = median(warm) / median(keptReference);
    state.counters["warm_kept_cpu_ms"] = median(keptCPU);
}
BENCHMARK(diskThumbnails)->Name("thumbnails_200_disk_only")->Iterations(21)->Unit(benchmark::kMillisecond)->UseRealTime();

// 100 memory hits asked on the GUI thread, until every continuation has run there.
void memoryHitsFromTheGUIThread(benchmark::State& state) {
    QTemporaryDir directory;
    auto pipeline = makePipeline(fs::path(directory.path().toStdString()) / "ImageCache");
    for (int i = 0; i < 100; ++i) pipeline->image(thumbnailRequest(QStringLiteral("/t%1").arg(i), "hit" + std::to_string(i)), RemoteImagePriority{80}).waitForFinished();
    QObject context;
    double total = 0;
    int rounds = 0;
    for (auto _ : state) {
        int done = 0;
        QEventLoop loop;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 100; ++i) {
            pipeline->image(thumbnailRequest(QStringLiteral("/t%1").arg(i), "hit" + std::to_string(i)), RemoteImagePriority{80})
                .then(&context, [&](const RemoteCachedImage&) {
                    if (++done == 100) loop.quit();
                });
        }
        if (done < 100) loop.exec();
        total += millisecondsSince(timer);
        ++rounds;
    }
    state.counters["all_100_ms"] = total / rounds;
    QElapsedTimer peek;
    peek.start();
    for (int i = 0; i < 10000; ++i) benchmark::DoNotOptimize(pipeline->peekMemoryCachedImage("hit1", RemoteImageRendition{"thumbnail"}, 0));
    state.counters["peek_us"] = peek.nsecsElapsed() / 1e3 / 10000;
}
BENCHMARK(memoryHitsFromTheGUIThread)->Name("memory_hits_100_gui_thread")->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// Fifty callers of one key against one caller, each on a fresh key.
void fiftyCallersOfOneKey(benchmark::State& state) {
    QTemporaryDir directory;
    auto pipeline = makePipeline(fs::path(directory.path().toStdString()) / "ImageCache");
    double one = 0, fifty = 0;
    int rounds = 0;
    const int before = fixture().server.requests("/one");
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        pipeline->image(thumbnailRequest("/one", "single" + std::to_string(rounds)), RemoteImagePriority{80}).waitForFinished();
        one += millisecondsSince(timer);
        timer.restart();
        std::vector<QFuture<RemoteCachedImage>> futures;
        for (int i = 0; i < 50; ++i) futures.push_back(pipeline->image(thumbnailRequest("/one", "shared" + std::to_string(rounds)), RemoteImagePriority{80}));
        for (auto& future : futures) future.waitForFinished();
        fifty += millisecondsSince(timer);
        ++rounds;
    }
    reportRatio(state, fifty, one, rounds);
    state.counters["requests_per_50"] = (fixture().server.requests("/one") - before) / double(rounds) - 1;
}
BENCHMARK(fiftyCallersOfOneKey)->Name("callers_50_one_key_vs_1")->Iterations(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// clearCache with twelve downloads held by the server: time until every
// future has settled; and removeAll of 10,000 files on its own.
void clearUnderLoad(benchmark::State& state) {
    double settle = 0;
    int rounds = 0;
    for (auto _ : state) {
        QTemporaryDir directory;
        auto pipeline = makePipeline(fs::path(directory.path().toStdString()) / "ImageCache");
        auto held = FaultResponse::ok(fixture().body);
        held.gate = "clear";
        fixture().server.closeGate("clear");
        std::vector<QFuture<RemoteCachedImage>> futures;
        for (int i = 0; i < 12; ++i) {
            const QString path = QStringLiteral("/c%1").arg(i);
            fixture().server.script(path, {held});
            futures.push_back(pipeline->image(thumbnailRequest(path, "c" + std::to_string(i)), RemoteImagePriority{80}));
        }
        FaultHttpServer::waitUntil([&] { return fixture().server.heldAt("clear") == 6; });
        QElapsedTimer timer;
        timer.start();
        auto cleared = pipeline->clearCache();
        for (auto& future : futures) {
            try {
                future.waitForFinished();
            } catch (...) {
            }
        }
        settle += millisecondsSince(timer);
        fixture().server.releaseGate("clear");
        cleared.waitForFinished();
        ++rounds;
    }
    state.counters["all_settled_ms"] = settle / rounds;

    QTemporaryDir directory;
    RemoteDiskImageCache disk(fs::path(directory.path().toStdString()) / "ImageCache", [] { return 0.0; });
    for (int i = 0; i < 10000; ++i) disk.store("x", RemoteImageCacheKey{std::to_string(i), RemoteImageRendition{"t"}, 0}, false);
    QElapsedTimer timer;
    timer.start();
    disk.removeAll();
    state.counters["removeAll_10000_ms"] = millisecondsSince(timer);
}
BENCHMARK(clearUnderLoad)->Name("clear_with_12_in_flight")->Iterations(10)->Unit(benchmark::kMillisecond)->UseRealTime();

// ----- hostile files, each decoded in a child process for its peak memory ---

QByteArray encodeJPEG(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.write(image);
    return bytes;
}

// A small JPEG whose frame header claims 60000 × 60000 pixels.
QByteArray hugeClaim() {
    QImage image(16, 16, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray jpeg = encodeJPEG(image);
    const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    for (int i = 0; i < 4; ++i) jpeg[frame + 5 + i] = static_cast<char>(i % 2 ? 0x60 : 0xEA);
    return jpeg;
}

// Stored 300 × 18305 with the orientation that shows it 18305 × 300 wide.
QByteArray turnedTall() {
    QImage image(300, 18305, QImage::Format_RGB32);
    image.fill(Qt::gray);
    QByteArray jpeg = encodeJPEG(image);
    const char exif[] = {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1,
                         0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, 6, 0, 0, 0, 0, 0, 0};
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char(0)).append(char(sizeof exif + 2)).append(exif, sizeof exif);
    jpeg.insert(2, segment);
    return jpeg;
}

// Decodes the file at width 300; the exit status is the width's low byte
// (255 when refused). The baseline decodes nothing.
int decodeInChild(const char* path) {
    if (std::strcmp(path, "none") == 0) return 0;
    const auto source = RemoteImageSource::fromFile(path);
    try {
        return RemoteImageDecoder::imageIO().decode(*source, 300).width() & 0xFF;
    } catch (...) {
        return 255;
    }
}

double childPeakMegabytes(const std::string& path, int* status) {
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return -1;
    const std::string flag = "--decode-hostile=" + path;
    char* argv[] = {self, const_cast<char*>(flag.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self, nullptr, nullptr, argv, environ) != 0) return -1;
    int raw = 0;
    struct rusage usage {};
    wait4(pid, &raw, 0, &usage);
    *status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return usage.ru_maxrss / 1024.0;
}

// Peak memory of a child decoding the file, less that of a child decoding nothing.
void hostileFilesPeakMemory(benchmark::State& state) {
    QTemporaryDir directory;
    const std::string path = directory.path().toStdString() + "/hostile.jpg";
    const QByteArray bytes = state.range(0) == 0 ? hugeClaim() : turnedTall();
    std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
    double peak = 0, baseline = 0;
    int status = 0, ignored = 0;
    for (auto _ : state) {
        baseline = childPeakMegabytes("none", &ignored);
        peak = childPeakMegabytes(path, &status);
    }
    state.counters["file_bytes"] = bytes.size();
    state.counters["decode_peak_MB"] = peak - baseline;
    state.counters["width_low_byte"] = status;  // 255: refused; 44: 300 wide
}
BENCHMARK(hostileFilesPeakMemory)->Name("hostile_decode_at_300/file")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--decode-hostile=", 17) == 0) return decodeInChild(argv[i] + 17);
    }
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    fixtureSlot().reset();
    return 0;
}
