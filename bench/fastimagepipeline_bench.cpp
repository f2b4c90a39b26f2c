// Decoding, disk-cache and limiter figures of the image pipeline. The JPEG
// decodes run side by side with djpeg (libjpeg-turbo) on the same file.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stop_token>
#include <string>
#include <vector>

#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include "fastimagepipeline/RemoteDiskImageCache.hpp"
#include "fastimagepipeline/RemoteImageDecoder.hpp"
#include "fastimagepipeline/RemotePriorityTaskLimiter.hpp"

extern char** environ;

namespace fs = std::filesystem;
using namespace ovra;

namespace {

// A scratch folder, removed when the program ends.
fs::path benchDirectory() {
    static const struct Scratch {
        fs::path path = fs::temp_directory_path() / ("ovra-image-bench-" + std::to_string(::getpid()));
        Scratch() { fs::create_directories(path); }
        ~Scratch() {
            std::error_code ignored;
            fs::remove_all(path, ignored);
        }
    } scratch;
    return scratch.path;
}

// A 6000 × 4000 photograph-like JPEG: smooth gradients with fine noise.
const fs::path& largeJPEG() {
    static const fs::path path = [] {
        QImage image(6000, 4000, QImage::Format_RGB32);
        std::uint32_t seed = 12345;
        for (int y = 0; y < image.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                seed = seed * 1664525u + 1013904223u;
                const int noise = static_cast<int>(seed >> 28) - 8;
                const int r = std::clamp((x * 255) / 6000 + noise, 0, 255);
                const int g = std::clamp((y * 255) / 4000 + noise, 0, 255);
                const int b = std::clamp(((x + y) % 512) / 2 + noise, 0, 255);
                line[x] = qRgb(r, g, b);
            }
        }
        const fs::path file = benchDirectory() / "large.jpg";
        QImageWriter writer(QString::fromStdString(file.string()), "JPEG");
        writer.setQuality(90);
        writer.write(image);
        return file;
    }();
    return path;
}

void decodeJPEG(benchmark::State& state) {
    const std::optional<std::int64_t> width =
        state.range(0) == 0 ? std::nullopt : std::optional<std::int64_t>(state.range(0));
    const fs::path& file = largeJPEG();
    QSize size;
    for (auto _ : state) {
        const auto source = RemoteImageSource::fromFile(file);
        const QImage image = RemoteImageDecoder::imageIO().decode(*source, width);
        size = image.size();
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["width"] = size.width();
}
BENCHMARK(decodeJPEG)
    ->Name("decode_jpeg_6000x4000/width")
    ->Arg(0)
    ->Arg(3840)
    ->Arg(1920)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// djpeg at the smallest M/8 scale that still reaches the width (full for 0).
void djpegScaled(benchmark::State& state) {
    const std::int64_t width = state.range(0);
    const std::int64_t eighths = width == 0 ? 8 : (width * 8 + 5999) / 6000;
    const std::string scale = std::to_string(eighths) + "/8";
    const std::string file = largeJPEG().string();
    std::vector<std::string> arguments = {"/usr/bin/djpeg", "-scale", scale, "-outfile", "/dev/null", file};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    for (auto _ : state) {
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
            state.SkipWithError("djpeg could not be started");
            return;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("djpeg failed");
            return;
        }
    }
    state.SetLabel("djpeg -scale " + scale);
}
BENCHMARK(djpegScaled)
    ->Name("djpeg_6000x4000/width")
    ->Arg(0)
    ->Arg(3840)
    ->Arg(1920)
    ->Arg(500)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// An index of `count` entries of one rendition, every entry 1,000 bytes.
void writeIndex(const fs::path& root, int count, bool withFiles) {
    fs::create_directories(root);
    std::string text = "{";
    for (int i = 0; i < count; ++i) {
        const RemoteImageCacheKey key{"artwork-" + std::to_string(i), RemoteImageRendition{"thumbnail"}, 0};
        const std::string name = RemoteDiskImageCache::fileName(key);
        if (i > 0) text += ",";
        text += '"';
        text += key.stringValue();
        text += R"(":{"relativePath":")";
        text += name;
        text += R"(","byteSize":1000,"lastAccessed":)";
        text += std::to_string(800000000.0 + i * 0.37);
        if (i % 3 == 0) text += R"(,"averageColorHex":"#A1B2C3")";
        text += '}';
        if (withFiles) std::ofstream(root / name) << std::string(1000, 'x');
    }
    text += "}";
    std::ofstream(root / "index.json", std::ios::trunc) << text;
}

// Stores of 30 kB into an index of the given size. `spaced` puts a second
// between stores, so that every store writes the whole index; otherwise the
// stores come in one burst and index writes are coalesced.
void diskCacheStore(benchmark::State& state, bool spaced) {
    const fs::path root = benchDirectory() / ("store-" + std::to_string(state.range(0)));
    fs::remove_all(root);
    writeIndex(root, static_cast<int>(state.range(0)), false);
    double clock = 0;
    RemoteDiskImageCache cache(root, [&clock, spaced] { return spaced ? (clock += 1.0) : clock; });
    const QByteArray data(30'000, 'x');
    int i = 0;
    for (auto _ : state) {
        // Overwrites keep the index at its size.
        const RemoteImageCacheKey key{"artwork-" + std::to_string(i++ % 50), RemoteImageRendition{"thumbnail"}, 0};
        benchmark::DoNotOptimize(cache.store(data, key, false));
    }
    fs::remove_all(root);
}
BENCHMARK_CAPTURE(diskCacheStore, each_writes_index, true)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(diskCacheStore, burst, false)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void diskCacheIndexLoad(benchmark::State& state) {
    const fs::path root = benchDirectory() / ("load-" + std::to_string(state.range(0)));
    fs::remove_all(root);
    writeIndex(root, static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        RemoteDiskImageCache cache(root);
        benchmark::DoNotOptimize(&cache);
    }
    fs::remove_all(root);
}
BENCHMARK(diskCacheIndexLoad)
    ->Name("disk_cache_index_load/entries")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

class EveryOtherRecent final : public RemoteImageCacheContext {
public:
    RemoteImageCacheImportance importance(const RemoteImageCacheKey& key) const override {
        return key.itemID.back() % 2 ? RemoteImageCacheImportance::recent : RemoteImageCacheImportance::disposable;
    }
};

// 10,000 entries of 1,000 bytes against a budget of 5,000,000: half must go.
void diskCacheEviction(benchmark::State& state) {
    const fs::path root = benchDirectory() / "evict";
    const RemoteImageCachePolicy policy({{RemoteImageRendition{"thumbnail"}, 5'000'000}}, 0);
    const EveryOtherRecent context;
    std::size_t left = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(root);
        writeIndex(root, 10'000, true);
        RemoteDiskImageCache cache(root);
        state.ResumeTiming();
        cache.evictIfNeeded(policy, context);
        state.PauseTiming();
        left = cache.entries().size();
        state.ResumeTiming();
    }
    state.counters["entries_left"] = static_cast<double>(left);
    fs::remove_all(root);
}
BENCHMARK(diskCacheEviction)
    ->Name("disk_cache_evict_10000_at_twice_budget")
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One slot held, 1,000 queued waiters with cancellation handlers, then every
// slot handed from one waiter to the next.
void limiterThroughput(benchmark::State& state) {
    RemotePriorityTaskLimiter limiter(1);
    std::stop_source stop;
    for (auto _ : state) {
        limiter.acquire(RemoteImagePriority{0});
        std::vector<RemotePriorityTaskLimiter::Waiting> waiting;
        waiting.reserve(1000);
        int handed = 0;
        for (int i = 0; i < 1000; ++i) {
            waiting.push_back(*limiter.enqueue(RemoteImagePriority{i % 7}, stop.get_token(),
                                               [&handed](bool slot) { handed += slot; }));
        }
        for (auto& w : waiting) {
            limiter.release();
            limiter.finishWaiting(std::move(w), true);
        }
        limiter.release();
        benchmark::DoNotOptimize(handed);
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(limiterThroughput)->Name("limiter_1000_waiters")->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
