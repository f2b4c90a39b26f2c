#pragma once
// Turns image requests into decoded images: memory cache, then a local file,
// then the disk cache, then the network, with one shared fetch per key.
//
// Threading: the pipeline runs one thread of its own with an event loop. That
// thread alone owns the network manager and the in-flight and pending-write
// tables; file work, decodes and every disk-cache call run on a thread pool
// of (decode slots + 2) threads; host lookups run on the resolver's own
// threads, which nothing waits for. No thread ever blocks waiting for a slot
// or for another caller's fetch. Every public operation may be called from
// any thread and returns at once.
//
// Cancellation: callers pass a std::stop_token. Stopping it settles that
// caller's future with CancellationError at once; the shared work goes on
// while another caller still waits for it and is cancelled (its connection
// aborted) when the last one has gone. Every future finishes: with an image,
// with CancellationError, or with the failure (RemoteImagePipelineError,
// RemoteImageTransportError, std::system_error from a failed disk write).
//
// Ownership: create it after the QCoreApplication and call shutdown() (or
// destroy it) before the application object goes.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QFuture>
#include <QImage>

#include "fastimagepipeline/HostNameResolver.hpp"
#include "fastimagepipeline/RemoteCachedImage.hpp"
#include "fastimagepipeline/RemoteImageCacheContext.hpp"
#include "fastimagepipeline/RemoteImageCachePolicy.hpp"
#include "fastimagepipeline/RemoteImageDecoder.hpp"
#include "fastimagepipeline/RemoteImageDiskCaching.hpp"
#include "fastimagepipeline/RemoteImagePriority.hpp"
#include "fastimagepipeline/RemoteImageRequest.hpp"
#include "fastimagepipeline/RemoteMemoryImageCache.hpp"
#include "fastimagepipeline/RemotePriorityTaskLimiter.hpp"

namespace ovra {

// How downloads talk to servers.
struct RemoteImageSession {
    // Sent with every request, e.g. {"User-Agent", "…"}.
    std::vector<std::pair<QByteArray, QByteArray>> headers;
    // A transfer that receives nothing for this long fails (and is retried).
    std::chrono::milliseconds transferTimeout{60000};
    // Larger bodies fail with invalidImageData; checked against the announced
    // length first and then against the bytes as they arrive.
    std::int64_t maxBodyBytes = 256LL * 1024 * 1024;
    // All bodies being received at once, counted by their announced length
    // or by what has arrived, whichever is larger: a transfer that would take
    // the total past this fails (and is retried after a pause), so that many
    // large downloads together cannot exhaust the memory.
    std::int64_t maxBytesInFlight = 512LL * 1024 * 1024;
    // How much of a body the network library may hold for one transfer
    // before the pipeline has taken it: the library stops reading from the
    // connection at this size, so a server that sends faster than the
    // pipeline reads (or sends without end) fills no memory beyond it.
    std::int64_t readBufferBytes = 1024 * 1024;
    // A transfer still unfinished after this long fails (and is retried),
    // however steadily it trickles; zero for no limit.
    std::chrono::milliseconds transferDeadline{300000};
    // A https host that did not resolve is not looked up again for this
    // long: requests for it meanwhile fail as the lookup did.
    std::chrono::milliseconds unresolvedHostMemory{10000};
};

class RemoteImagePipeline {
public:
    // Waits `delay`, then calls `fire` on the pipeline thread. Injected in
    // tests to record the back-off pauses; the default uses a timer.
    using PauseScheduler = std::function<void(std::chrono::milliseconds delay, std::function<void()> fire)>;

    struct Configuration {
        RemoteImageSession session;
        std::shared_ptr<RemoteMemoryImageCache> memoryCache;
        std::shared_ptr<RemoteImageDiskCaching> diskCache;
        // The download limiter; required deliveries get as many slots.
        std::shared_ptr<RemotePriorityTaskLimiter> limiter;
        // Disk entries of this rendition also record their average colour.
        std::optional<RemoteImageRendition> thumbnailColorRendition;
        // At least 1; pass defaultMaxConcurrentDecodes().
        std::int64_t maxConcurrentDecodes = 2;
        PauseScheduler pause;
        const RemoteImageDecoder* decoder = &RemoteImageDecoder::imageIO();
        // Looks up https hosts before their first direct request; must
        // outlive the pipeline (answers may come after it has gone).
        const HostNameResolver* hostNames = &HostNameResolver::system();
    };

    // The larger of 2 and the active processor count minus 2.
    static std::int64_t defaultMaxConcurrentDecodes();
    static std::int64_t defaultMaxConcurrentDecodes(std::int64_t activeProcessorCount);

    // Starts the pipeline thread and the pool.
    explicit RemoteImagePipeline(Configuration configuration);
    // Calls shutdown().
    ~RemoteImagePipeline();
    RemoteImagePipeline(const RemoteImagePipeline&) = delete;
    RemoteImagePipeline& operator=(const RemoteImagePipeline&) = delete;

    // Cancels every caller and all shared work, stops the pipeline thread,
    // waits for the pool and writes the disk index. Idempotent; afterwards
    // every operation answers with CancellationError or nothing.
    void shutdown();

    // The image for a request. `onAdmitted` runs at most once, on the pipeline
    // thread: when the call joins running work, when a cache or local file
    // serves the fetch, or when the download limiter admits the download.
    QFuture<RemoteCachedImage> image(const RemoteImageRequest& request, RemoteImagePriority priority,
                                     std::function<void()> onAdmitted = {}, std::stop_token stop = {});

    // A readable image file for the request (the local file or the disk-cache
    // file), or nothing; a damaged disk-cache file is removed. Never downloads.
    QFuture<std::optional<std::filesystem::path>> cachedFileURL(const RemoteImageRequest& request);
    // The decoded picture held in memory for the key, or a null image. Only
    // takes the memory cache's lock: safe and quick from the GUI thread.
    QImage peekMemoryCachedImage(const std::string& itemID, const RemoteImageRendition& rendition,
                                 std::int64_t sizeBucket) const;
    // The colour recorded with the item's thumbnail, or nothing.
    QFuture<std::optional<std::string>> averageColorHex(const std::string& itemID);
    // Trims the disk cache to the policy.
    QFuture<void> performMaintenance(RemoteImageCachePolicy policy,
                                     std::shared_ptr<const RemoteImageCacheContext> context);
    // Cancels everything in flight (no waiting caller receives an image),
    // then empties the memory cache and the disk cache.
    QFuture<void> clearCache();

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace ovra
