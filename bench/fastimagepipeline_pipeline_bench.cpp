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
#include <latch>
#include <memory>
#include <mutex>
#include <stdexcept>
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
// The width the pipeline's thumbnail requests decode at.
constexpr std::int64_t thumbnailWidth = 500;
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

std::unique_ptr<RemoteImagePipeline> makePipeline(const fs::path& root,
                                                  std::shared_ptr<RemoteImageDiskCaching>* disk = nullptr) {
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
                              std::nullopt, std::nullopt, thumbnailWidth, RemoteImagePersistence::deferred);
}

// Plain Qt: twelve GETs at a time, each body decoded on a pool of the same
// size at the pipeline's thumbnail width (500 pixels), every image kept until
// all have arrived, as the pipeline's caller keeps them.
double rawDownloadsAndDecodes() {
    QNetworkAccessManager network;
    QThreadPool pool;
    pool.setMaxThreadCount(poolSize);
    std::atomic<int> decoded = 0;
    std::mutex keptMutex;
    std::vector<QImage> kept;
    kept.reserve(imageCount);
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
                QImage image = RemoteImageDecoder::imageIO().decode(*source, thumbnailWidth);
                {
                    std::lock_guard lock(keptMutex);
                    kept.push_back(std::move(image));
                }
                if (++decoded == imageCount) QMetaObject::invokeMethod(&loop, [&] { loop.quit(); });
            });
            startOne();
        });
    };
    for (int i = 0; i < 12; ++i) startOne();
    loop.exec();
    return millisecondsSince(timer);
}

// The 200 asked at once by a caller that keeps every image (the futures hold
// them) and is woken once, when the last has arrived, as the raw references
// are. Throws if a load failed.
double pipelineLoads(RemoteImagePipeline& pipeline, const std::string& prefix) {
    QElapsedTimer timer;
    timer.start();
    std::vector<QFuture<RemoteCachedImage>> futures;
    futures.reserve(imageCount);
    std::latch arrived(imageCount);
    for (int i = 0; i < imageCount; ++i) {
        futures.push_back(pipeline.image(thumbnailRequest(QStringLiteral("/t%1").arg(i), prefix + std::to_string(i)),
                                         RemoteImagePriority{80}));
        futures.back().then(QtFuture::Launch::Sync,
                            [&arrived](const QFuture<RemoteCachedImage>&) { arrived.count_down(); });
    }
    arrived.wait();
    const double wall = millisecondsSince(timer);
    for (auto& future : futures) {
        if (future.resultCount() != 1) throw std::runtime_error("a load failed");
    }
    return wall;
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

// The decode-slot count and the pool size on this machine, for the labels.
void reportPoolSizes(benchmark::State& state) {
    state.counters["decode_slots"] = static_cast<double>(decodes);
    state.counters["pool_threads"] = poolSize;
}

// Wall and processor time of one run, in milliseconds.
struct Timing {
    double wall = 0;
    double cpu = 0;
};

// The cache files in the folder.
std::vector<fs::path> cachedFiles(const fs::path& root) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(root)) {
        if (entry.path().extension() == ".img") files.push_back(entry.path());
    }
    return files;
}

// Raw decodes of the same files with the same decoder on a fresh pool of
// `threads` threads, each image handed to the caller, who keeps every one
// until the run ends: what a gallery does with its thumbnails. Timed up to
// the last image handed over; freeing them is not.
Timing rawDecodesKept(const std::vector<fs::path>& files, int threads) {
    std::vector<QImage> kept(files.size());
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    const double cpu = processMilliseconds();
    QElapsedTimer timer;
    timer.start();
    for (std::size_t i = 0; i < files.size(); ++i) {
        pool.start([&, i] {
            const auto source = RemoteImageSource::fromFile(files[i]);
            kept[i] = RemoteImageDecoder::imageIO().decode(*source, std::nullopt);
        });
    }
    pool.waitForDone();
    return {millisecondsSince(timer), processMilliseconds() - cpu};
}

// The same decodes, each image dropped at once, so that the allocator hands
// the same warm buffer to the next decode: a lower bound, for information.
Timing rawDecodesDiscarded(const std::vector<fs::path>& files, int threads) {
    QThreadPool pool;
    pool.setMaxThreadCount(threads);
    const double cpu = processMilliseconds();
    QElapsedTimer timer;
    timer.start();
    for (const auto& file : files) {
        pool.start([file] {
            const auto source = RemoteImageSource::fromFile(file);
            benchmark::DoNotOptimize(RemoteImageDecoder::imageIO().decode(*source, std::nullopt));
        });
    }
    pool.waitForDone();
    return {millisecondsSince(timer), processMilliseconds() - cpu};
}

// The 200 through a fresh pipeline over the filled disk cache (its memory
// cache empty), every image kept by its caller until all have arrived.
Timing pipelineFromDisk(const fs::path& root) {
    auto pipeline = makePipeline(root);
    const double cpu = processMilliseconds();
    const double wall = pipelineLoads(*pipeline, "item");
    return {wall, processMilliseconds() - cpu};
}

// Fills a disk cache with the 200 through a pipeline; returns its files.
// `loads` receives the time until every caller had its image.
std::vector<fs::path> fillDiskCache(const fs::path& root, Timing* loads = nullptr) {
    std::shared_ptr<RemoteImageDiskCaching> disk;
    auto pipeline = makePipeline(root, &disk);
    const double cpu = processMilliseconds();
    const double wall = pipelineLoads(*pipeline, "item");
    if (loads) *loads = {wall, processMilliseconds() - cpu};
    // Deferred writes end after delivery; shutting down would cancel them.
    auto* store = static_cast<RemoteDiskImageCache*>(disk.get());
    FaultHttpServer::waitUntil([&] { return store->entries().size() == imageCount; });
    return cachedFiles(root);
}

// 200 cold thumbnails from the loopback server (fresh caches each round)
// against raw downloads plus decodes on a pool of the pipeline's pool size,
// in alternating order; medians of wall and processor time.
void coldThumbnails(benchmark::State& state) {
    std::vector<double> pipelineWall, pipelineCPU, referenceWall, referenceCPU;
    for (auto _ : state) {
        const auto coldPipeline = [&] {
            QTemporaryDir directory;
            Timing loads;
            fillDiskCache(fs::path(directory.path().toStdString()) / "ImageCache", &loads);
            pipelineWall.push_back(loads.wall);
            pipelineCPU.push_back(loads.cpu);
        };
        const auto reference = [&] {
            const double cpu = processMilliseconds();
            referenceWall.push_back(rawDownloadsAndDecodes());
            referenceCPU.push_back(processMilliseconds() - cpu);
        };
        if (pipelineWall.size() % 2) {
            coldPipeline();
            reference();
        } else {
            reference();
            coldPipeline();
        }
    }
    state.counters["pipeline_ms"] = median(pipelineWall);
    state.counters["reference_ms"] = median(referenceWall);
    state.counters["ratio"] = median(pipelineWall) / median(referenceWall);
    state.counters["pipeline_cpu_ms"] = median(pipelineCPU);
    state.counters["reference_cpu_ms"] = median(referenceCPU);
    state.counters["cpu_ratio"] = median(pipelineCPU) / median(referenceCPU);
    reportPoolSizes(state);
}
BENCHMARK(coldThumbnails)->Name("thumbnails_200_cold")->Iterations(7)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same 200 from the disk cache. Each round runs three contestants, in an
// order that rotates from round to round:
//   pipeline    a fresh pipeline over the filled cache;
//   reference   raw decodes of the same files, same decoder, on a pool of as
//               many threads as the pipeline has decode slots, each image
//               kept by its caller until the run ends (the headline ratio);
//   discard     raw decodes on a pool of the pipeline's whole pool size,
//               each image dropped at once (for information only).
void diskThumbnails(benchmark::State& state) {
    QTemporaryDir directory;
    const fs::path root = fs::path(directory.path().toStdString()) / "ImageCache";
    const std::vector<fs::path> files = fillDiskCache(root);
    if (files.size() != imageCount) state.SkipWithError("the disk cache was not filled");
    std::vector<double> pipelineWall, pipelineCPU, keptWall, keptCPU, discardWall, discardCPU, pairRatios;
    const int requestsBefore = fixture().server.requests();
    int round = 0;
    for (auto _ : state) {
        Timing pipeline, kept, discard;
        const std::function<void()> contestants[] = {
            [&] { pipeline = pipelineFromDisk(root); },
            [&] { kept = rawDecodesKept(files, static_cast<int>(decodes)); },
            [&] { discard = rawDecodesDiscarded(files, poolSize); },
        };
        for (int i = 0; i < 3; ++i) contestants[(round + i) % 3]();
        ++round;
        pipelineWall.push_back(pipeline.wall);
        pipelineCPU.push_back(pipeline.cpu);
        keptWall.push_back(kept.wall);
        keptCPU.push_back(kept.cpu);
        discardWall.push_back(discard.wall);
        discardCPU.push_back(discard.cpu);
        pairRatios.push_back(pipeline.wall / kept.wall);
    }
    if (fixture().server.requests() != requestsBefore) state.SkipWithError("warm loads reached the server");
    state.counters["pipeline_ms"] = median(pipelineWall);
    state.counters["pipeline_cpu_ms"] = median(pipelineCPU);
    // Headline: raw decodes kept by their caller, pool = decode slots.
    state.counters["ref_kept_slots_ms"] = median(keptWall);
    state.counters["ref_kept_slots_cpu_ms"] = median(keptCPU);
    state.counters["ratio"] = median(pipelineWall) / median(keptWall);
    state.counters["cpu_ratio"] = median(pipelineCPU) / median(keptCPU);
    state.counters["pair_ratio_median"] = median(pairRatios);
    // For information: raw decodes dropped at once, pool = whole pool.
    state.counters["info_discard_pool_ms"] = median(discardWall);
    state.counters["info_discard_pool_cpu_ms"] = median(discardCPU);
    state.counters["info_ratio_vs_discard"] = median(pipelineWall) / median(discardWall);
    state.counters["info_cpu_ratio_vs_discard"] = median(pipelineCPU) / median(discardCPU);
    reportPoolSizes(state);
}
BENCHMARK(diskThumbnails)
    ->Name("thumbnails_200_disk_cache")
    ->Iterations(21)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// 100 memory hits asked on the GUI thread, until every continuation has run there.
void memoryHitsFromTheGUIThread(benchmark::State& state) {
    QTemporaryDir directory;
    auto pipeline = makePipeline(fs::path(directory.path().toStdString()) / "ImageCache");
    for (int i = 0; i < 100; ++i)
        pipeline
            ->image(thumbnailRequest(QStringLiteral("/t%1").arg(i), "hit" + std::to_string(i)), RemoteImagePriority{80})
            .waitForFinished();
    QObject context;
    double total = 0;
    int rounds = 0;
    for (auto _ : state) {
        int done = 0;
        QEventLoop loop;
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < 100; ++i) {
            pipeline
                ->image(thumbnailRequest(QStringLiteral("/t%1").arg(i), "hit" + std::to_string(i)),
                        RemoteImagePriority{80})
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
    for (int i = 0; i < 10000; ++i)
        benchmark::DoNotOptimize(pipeline->peekMemoryCachedImage("hit1", RemoteImageRendition{"thumbnail"}, 0));
    state.counters["peek_us"] = peek.nsecsElapsed() / 1e3 / 10000;
}
BENCHMARK(memoryHitsFromTheGUIThread)
    ->Name("memory_hits_100_gui_thread")
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Fifty callers of one key against one caller, each on a fresh key.
void fiftyCallersOfOneKey(benchmark::State& state) {
    QTemporaryDir directory;
    auto pipeline = makePipeline(fs::path(directory.path().toStdString()) / "ImageCache");
    std::vector<double> one, fifty, ratios;
    int rounds = 0;
    const int before = fixture().server.requests("/one");
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        pipeline->image(thumbnailRequest("/one", "single" + std::to_string(rounds)), RemoteImagePriority{80})
            .waitForFinished();
        one.push_back(millisecondsSince(timer));
        timer.restart();
        std::vector<QFuture<RemoteCachedImage>> futures;
        for (int i = 0; i < 50; ++i)
            futures.push_back(
                pipeline->image(thumbnailRequest("/one", "shared" + std::to_string(rounds)), RemoteImagePriority{80}));
        for (auto& future : futures) future.waitForFinished();
        fifty.push_back(millisecondsSince(timer));
        ratios.push_back(fifty.back() / one.back());
        ++rounds;
    }
    state.counters["pipeline_ms"] = median(fifty);
    state.counters["reference_ms"] = median(one);
    state.counters["ratio"] = median(fifty) / median(one);
    state.counters["pair_ratio_median"] = median(ratios);
    state.counters["requests_per_50"] = (fixture().server.requests("/one") - before) / double(rounds) - 1;
}
BENCHMARK(fiftyCallersOfOneKey)
    ->Name("callers_50_one_key_vs_1")
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
            futures.push_back(
                pipeline->image(thumbnailRequest(path, "c" + std::to_string(i)), RemoteImagePriority{80}));
        }
        FaultHttpServer::waitUntil([&] { return fixture().server.heldAt("clear") == 6; });
        QElapsedTimer timer;
        timer.start();
        auto cleared = pipeline->clearCache();
        for (auto& future : futures) {
            try {
                future.waitForFinished();
            } catch (...) {}
        }
        settle += millisecondsSince(timer);
        fixture().server.releaseGate("clear");
        cleared.waitForFinished();
        ++rounds;
    }
    state.counters["all_settled_ms"] = settle / rounds;

    QTemporaryDir directory;
    RemoteDiskImageCache disk(fs::path(directory.path().toStdString()) / "ImageCache", [] { return 0.0; });
    for (int i = 0; i < 10000; ++i)
        disk.store("x", RemoteImageCacheKey{std::to_string(i), RemoteImageRendition{"t"}, 0}, false);
    QElapsedTimer timer;
    timer.start();
    disk.removeAll();
    state.counters["removeAll_10000_ms"] = millisecondsSince(timer);
}
BENCHMARK(clearUnderLoad)
    ->Name("clear_with_12_in_flight")
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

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
    const char exif[] = {'E',  'x',  'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1,
                         0x01, 0x12, 0,   3,   0, 0, 0,   1,   0, 6,  0, 0, 0, 0, 0, 0};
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
BENCHMARK(hostileFilesPeakMemory)
    ->Name("hostile_decode_at_300/file")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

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
