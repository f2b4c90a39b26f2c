#include "fastimagepipeline/RemoteImagePipeline.hpp"

#include <algorithm>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include <QBuffer>
#include <QHash>
#include <QHostAddress>
#include <QImageWriter>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPromise>
#include <QRunnable>
#include <QSet>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include "fastimagepipeline/CancellationError.hpp"
#include "fastimagepipeline/RemoteImagePipelineError.hpp"
#include "fastimagepipeline/RemoteImageSource.hpp"
#include "fastimagepipeline/RemoteImageThumbnailData.hpp"
#include "fastimagepipeline/RemoteImageTransportError.hpp"
#include "fastimagepipeline/ThreadPriority.hpp"

namespace fs = std::filesystem;

namespace ovra {

namespace {

std::exception_ptr cancellation() { return std::make_exception_ptr(CancellationError()); }

bool fileExists(const std::optional<fs::path>& file) {
    if (!file) return false;
    std::error_code error;
    return fs::is_regular_file(*file, error);
}

// 90 and above: user-initiated; 60 to 89: medium; below: low.
int band(RemoteImagePriority priority) {
    if (priority.rawValue >= 90) return 2;
    if (priority.rawValue >= 60) return 1;
    return 0;
}

QNetworkRequest::Priority networkPriority(RemoteImagePriority priority) {
    switch (band(priority)) {
    case 2: return QNetworkRequest::HighPriority;
    case 1: return QNetworkRequest::NormalPriority;
    default: return QNetworkRequest::LowPriority;
    }
}

bool isRetryable(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const RemoteImagePipelineError& failure) {
        if (failure.kind() != RemoteImagePipelineError::Kind::badResponse) return false;
        const int status = failure.statusCode();
        return status == 408 || status == 429 || (status >= 500 && status <= 599);
    } catch (const CancellationError&) {
        return false;
    } catch (...) {
        return true;
    }
}

bool isCancellation(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return true;
    } catch (...) {
        return false;
    }
}

// Runs functions on the pipeline thread while it accepts work, in the order
// they were posted. Shared with everything that may outlive the pipeline
// (stop callbacks, limiter waiters, pool work). Functions posted while the
// thread is busy wait in one queue that a single event drains, so a burst of
// requests or results costs one wake-up of the thread instead of one each.
class Poster : public std::enable_shared_from_this<Poster> {
public:
    explicit Poster(QObject* context) : context_(context) {}
    bool post(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        if (!context_) return false;
        queue_.push_back(std::move(work));
        if (!drainScheduled_) {
            drainScheduled_ = true;
            QMetaObject::invokeMethod(
                context_, [self = shared_from_this()] { self->drain(); }, Qt::QueuedConnection);
        }
        return true;
    }
    // Refuses further work and drops what has not run yet; called on the
    // pipeline thread.
    void close() {
        std::vector<std::function<void()>> dropped;
        {
            std::lock_guard lock(mutex_);
            context_ = nullptr;
            dropped.swap(queue_);
        }
    }

private:
    // Runs one batch per event, so that network and timer events between
    // batches are never starved by work that keeps arriving.
    void drain() {
        std::vector<std::function<void()>> batch;
        {
            std::lock_guard lock(mutex_);
            batch.swap(queue_);
        }
        for (auto& work : batch) work();
        batch.clear();
        std::lock_guard lock(mutex_);
        if (queue_.empty() || !context_) {
            drainScheduled_ = false;
        } else {
            QMetaObject::invokeMethod(
                context_, [self = shared_from_this()] { self->drain(); }, Qt::QueuedConnection);
        }
    }

    std::mutex mutex_;
    QObject* context_;
    std::vector<std::function<void()>> queue_;
    bool drainScheduled_ = false;
};

// The pool's threads run below the application's own: decoding and storing
// pictures never takes a core from a frame being drawn.
constexpr int kPoolNiceSteps = 5;

template <class F>
void startOnPool(QThreadPool& pool, int priority, F&& work) {
    pool.start(QRunnable::create([work = std::forward<F>(work)]() mutable {
                   ThreadPriority::lowerThisThreadOnce(kPoolNiceSteps);
                   work();
               }),
               priority);
}

// The decode a pool thread runs next, handed to it by the decode that is
// running there now (see runDecodes). Keyed by the owner so that a slot of
// one pipeline never runs on another's pool.
struct NextDecode {
    const void* owner = nullptr;
    std::function<void()> work;
};
thread_local NextDecode* nextDecodeOnThisThread = nullptr;

}  // namespace

std::int64_t RemoteImagePipeline::defaultMaxConcurrentDecodes(std::int64_t activeProcessorCount) {
    return std::max<std::int64_t>(2, activeProcessorCount - 2);
}

std::int64_t RemoteImagePipeline::defaultMaxConcurrentDecodes() {
    return defaultMaxConcurrentDecodes(QThread::idealThreadCount());
}

struct RemoteImagePipeline::State {
    struct Fetched {
        RemoteCachedImage image;
        std::optional<QByteArray> data;  // only for downloads
    };
    struct Outcome {
        std::optional<Fetched> value;
        std::exception_ptr error;
    };
    struct WriteOutcome {
        std::optional<RemoteCachedImage> value;
        std::exception_ptr error;
    };

    struct Write {
        std::uint64_t id = 0;
        std::stop_source stop;
        std::optional<WriteOutcome> outcome;
        std::vector<std::function<void(const WriteOutcome&)>> waiters;
    };

    struct InFlight {
        std::uint64_t id = 0;
        RemoteImageCacheKey key;
        std::stop_source stop;
        std::unordered_set<std::uint64_t> callers;
        std::optional<Outcome> outcome;
        std::vector<std::function<void(const Outcome&)>> waiters;
        std::shared_ptr<Write> persistence;
    };

    struct Caller {
        std::uint64_t id = 0;
        QPromise<RemoteCachedImage> promise;
        std::stop_token stop;
        std::optional<std::stop_callback<std::function<void()>>> onStop;
        bool holdsRequiredSlot = false;
        std::shared_ptr<InFlight> entry;
        bool settled = false;

        ~Caller() {
            // Work dropped at shutdown before it reached the pipeline thread.
            if (!settled) {
                promise.setException(cancellation());
                promise.finish();
            }
        }
    };

    using Done = std::function<void(const Outcome&)>;

    // A request waiting for its host's lookup; settled once, by the answer,
    // its stop or the transfer time-out. `then` gets no error to go on.
    struct HostWait {
        QString host;
        std::function<void(std::exception_ptr)> then;
        std::optional<std::stop_callback<std::function<void()>>> onStop;
        QTimer* timer = nullptr;  // child of `context`
    };
    // One lookup per host at a time, shared by the requests that wait for it.
    // Only the table below holds it: an answer that comes after the lookup
    // has gone (the pipeline shut down) finds nothing and is dropped.
    struct HostLookup {
        QString host;
        std::vector<std::shared_ptr<HostWait>> waits;
    };

    Configuration config;
    RemotePriorityTaskLimiter requiredDeliveryLimiter;
    RemotePriorityTaskLimiter decodeLimiter;
    QThread thread;
    QObject* context = nullptr;  // lives on `thread`
    std::shared_ptr<Poster> poster;
    QThreadPool pool;
    std::atomic<std::uint64_t> generation{1};
    std::mutex shutdownMutex;
    bool isShutDown = false;

    // Touched on the pipeline thread only.
    QNetworkAccessManager* network = nullptr;
    // Hosts of https addresses that resolved once; see fetchBody.
    QSet<QString> resolvedHosts;
    // Hosts that did not resolve, with when that was known.
    QHash<QString, std::chrono::steady_clock::time_point> unresolvedHosts;
    QHash<QString, std::shared_ptr<HostLookup>> hostLookups;
    // Body bytes held or announced by the transfers running now.
    std::shared_ptr<std::int64_t> bytesInFlight = std::make_shared<std::int64_t>(0);
    std::unordered_map<RemoteImageCacheKey, std::shared_ptr<InFlight>> inFlight;
    std::unordered_map<RemoteImageCacheKey, std::shared_ptr<Write>> pendingWrites;
    std::unordered_map<std::uint64_t, std::shared_ptr<Caller>> callers;
    std::uint64_t nextID = 1;

    explicit State(Configuration configuration)
        : config(std::move(configuration)),
          requiredDeliveryLimiter(config.limiter->maxConcurrent()),
          decodeLimiter(std::max<std::int64_t>(1, config.maxConcurrentDecodes)) {
        pool.setMaxThreadCount(static_cast<int>(decodeLimiter.maxConcurrent() + 2));
        context = new QObject;
        context->moveToThread(&thread);
        poster = std::make_shared<Poster>(context);
        thread.setObjectName(QStringLiteral("image pipeline"));
        thread.start();
        QMetaObject::invokeMethod(
            context,
            [this] {
                network = new QNetworkAccessManager(context);
                network->setTransferTimeout(static_cast<int>(config.session.transferTimeout.count()));
            },
            Qt::BlockingQueuedConnection);
    }

    bool post(std::function<void()> work) { return poster->post(std::move(work)); }

    // ----- slots without blocking ---------------------------------------

    // Calls `then(true)` on the pipeline thread once a slot is held (the
    // caller releases it), or `then(false)` when `stop` came first.
    void acquire(RemotePriorityTaskLimiter& limiter, RemoteImagePriority priority, std::stop_token stop,
                 std::function<void(bool)> then) {
        auto holder = std::make_shared<std::optional<RemotePriorityTaskLimiter::Waiting>>();
        std::optional<RemotePriorityTaskLimiter::Waiting> waiting;
        try {
            waiting = limiter.enqueue(priority, stop, [poster = poster, holder, &limiter, then](bool handed) {
                poster->post([holder, &limiter, then, handed] {
                    bool admitted = false;
                    try {
                        limiter.finishWaiting(std::move(**holder), handed);
                        admitted = true;
                    } catch (const CancellationError&) {}
                    then(admitted);
                });
            });
        } catch (const CancellationError&) {
            then(false);
            return;
        }
        if (!waiting) {
            then(true);
            return;
        }
        *holder = std::move(waiting);
    }

    // Decode slots are handed on without the pipeline thread: `work` starts on
    // the pool as soon as a slot is held, either at once or on the thread
    // whose release() passed the slot on. `work` gives the slot back itself.
    // `cancelled` runs on the pipeline thread when `stop` came first.
    struct DecodeTicket {
        std::function<void()> work;
        std::function<void()> cancelled;
        int poolPriority = 0;
        std::mutex mutex;
        std::optional<RemotePriorityTaskLimiter::Waiting> waiting;
        std::optional<bool> resumedEarly;  // resumed before enqueue() returned
    };

    void withDecodeSlot(RemoteImagePriority priority, std::stop_token stop, std::function<void()> work,
                        std::function<void()> cancelled) {
        auto ticket = std::make_shared<DecodeTicket>();
        ticket->work = std::move(work);
        ticket->cancelled = std::move(cancelled);
        ticket->poolPriority = band(priority);
        std::optional<RemotePriorityTaskLimiter::Waiting> waiting;
        try {
            waiting = decodeLimiter.enqueue(priority, stop, [this, ticket](bool handed) {
                std::unique_lock lock(ticket->mutex);
                if (!ticket->waiting) {
                    ticket->resumedEarly = handed;
                    return;
                }
                RemotePriorityTaskLimiter::Waiting resumed = std::move(*ticket->waiting);
                ticket->waiting.reset();
                lock.unlock();
                resumeDecode(ticket, std::move(resumed), handed);
            });
        } catch (const CancellationError&) {
            return ticket->cancelled();
        }
        if (!waiting) return startDecode(ticket->poolPriority, std::move(ticket->work));
        std::unique_lock lock(ticket->mutex);
        if (const auto handed = ticket->resumedEarly) {
            lock.unlock();
            return resumeDecode(ticket, std::move(*waiting), *handed);
        }
        ticket->waiting = std::move(waiting);
    }

    void startDecode(int poolPriority, std::function<void()> work) {
        startOnPool(pool, poolPriority, [this, work = std::move(work)]() mutable { runDecodes(std::move(work)); });
    }

    // Runs a decode, then every decode that its slot was handed to on the way.
    void runDecodes(std::function<void()> work) {
        NextDecode next{this, {}};
        NextDecode* const outer = nextDecodeOnThisThread;
        nextDecodeOnThisThread = &next;
        while (work) {
            work();
            work = std::move(next.work);
            next.work = nullptr;
        }
        nextDecodeOnThisThread = outer;
    }

    // Any thread: the releasing pool thread, the thread that requested the
    // stop, or the pipeline thread.
    void resumeDecode(const std::shared_ptr<DecodeTicket>& ticket, RemotePriorityTaskLimiter::Waiting waiting,
                      bool handed) {
        if (handed) {
            try {
                decodeLimiter.finishWaiting(std::move(waiting), true);
            } catch (const CancellationError&) {
                poster->post(std::move(ticket->cancelled));
                return;
            }
            // Released by a decode on this pool thread: this thread runs the
            // next one as soon as the current one returns, without waking
            // another thread.
            if (nextDecodeOnThisThread && nextDecodeOnThisThread->owner == this && !nextDecodeOnThisThread->work) {
                nextDecodeOnThisThread->work = std::move(ticket->work);
                return;
            }
            return startDecode(ticket->poolPriority, std::move(ticket->work));
        }
        auto held = std::make_shared<RemotePriorityTaskLimiter::Waiting>(std::move(waiting));
        poster->post([this, held, cancelled = std::move(ticket->cancelled)] {
            try {
                decodeLimiter.finishWaiting(std::move(*held), false);
            } catch (const CancellationError&) {}
            cancelled();
        });
    }

    // ----- callers ----------------------------------------------------------

    void settle(const std::shared_ptr<Caller>& caller, std::optional<RemoteCachedImage> image,
                std::exception_ptr error) {
        if (caller->settled) return;
        caller->settled = true;
        callers.erase(caller->id);
        if (caller->holdsRequiredSlot) {
            caller->holdsRequiredSlot = false;
            requiredDeliveryLimiter.release();
        }
        if (caller->entry) leave(caller->id, caller->entry, false);
        caller->entry.reset();
        if (image) {
            caller->promise.addResult(std::move(*image));
        } else {
            caller->promise.setException(error ? error : cancellation());
        }
        caller->promise.finish();
        caller->onStop.reset();
    }

    void fail(const std::shared_ptr<Caller>& caller, std::exception_ptr error) {
        settle(caller, std::nullopt, std::move(error));
    }

    bool isCurrent(const std::shared_ptr<InFlight>& entry) const {
        const auto found = inFlight.find(entry->key);
        return found != inFlight.end() && found->second == entry;
    }

    // A caller has gone; the last one to go cancels the shared work when it
    // was cancelled itself (abandon) and leaves it alone otherwise.
    void leave(std::uint64_t callerID, const std::shared_ptr<InFlight>& entry, bool abandon) {
        if (!isCurrent(entry)) return;
        entry->callers.erase(callerID);
        if (!entry->callers.empty()) return;
        inFlight.erase(entry->key);
        if (abandon) {
            cancelEntry(entry);
            if (entry->persistence) cancelWrite(entry->persistence);
        }
    }

    void abandon(std::uint64_t callerID) {
        const auto found = callers.find(callerID);
        if (found == callers.end()) return;
        const std::shared_ptr<Caller> caller = found->second;
        const std::shared_ptr<InFlight> entry = std::move(caller->entry);
        caller->entry.reset();
        if (entry) leave(callerID, entry, true);
        fail(caller, cancellation());
    }

    // ----- shared work --------------------------------------------------------

    void completeEntry(const std::shared_ptr<InFlight>& entry, Outcome outcome) {
        if (entry->outcome) return;
        entry->outcome = std::move(outcome);
        auto waiters = std::move(entry->waiters);
        entry->waiters.clear();
        for (auto& waiter : waiters) waiter(*entry->outcome);
    }

    void cancelEntry(const std::shared_ptr<InFlight>& entry) {
        entry->stop.request_stop();
        completeEntry(entry, Outcome{std::nullopt, cancellation()});
    }

    void whenDone(const std::shared_ptr<InFlight>& entry, std::function<void(const Outcome&)> then) {
        if (entry->outcome) {
            then(*entry->outcome);
        } else {
            entry->waiters.push_back(std::move(then));
        }
    }

    void completeWrite(const std::shared_ptr<Write>& write, WriteOutcome outcome) {
        if (write->outcome) return;
        write->outcome = std::move(outcome);
        auto waiters = std::move(write->waiters);
        write->waiters.clear();
        for (auto& waiter : waiters) waiter(*write->outcome);
    }

    void cancelWrite(const std::shared_ptr<Write>& write) {
        write->stop.request_stop();
        completeWrite(write, WriteOutcome{std::nullopt, cancellation()});
    }

    void whenWritten(const std::shared_ptr<Write>& write, std::function<void(const WriteOutcome&)> then) {
        if (write->outcome) {
            then(*write->outcome);
        } else {
            write->waiters.push_back(std::move(then));
        }
    }

    // ----- delivery -------------------------------------------------------------

    void start(std::shared_ptr<Caller> caller, RemoteImageRequest request, RemoteImagePriority priority,
               std::function<void()> onAdmitted, std::uint64_t requestGeneration) {
        callers.emplace(caller->id, caller);
        if (caller->stop.stop_requested()) return fail(caller, cancellation());
        if (request.persistence == RemoteImagePersistence::required) {
            acquire(requiredDeliveryLimiter, priority, caller->stop,
                    [this, caller, request, priority, onAdmitted, requestGeneration](bool admitted) {
                        if (!admitted) return fail(caller, cancellation());
                        if (caller->settled) {
                            requiredDeliveryLimiter.release();
                            return;
                        }
                        caller->holdsRequiredSlot = true;
                        deliver(caller, request, priority, onAdmitted, requestGeneration);
                    });
            return;
        }
        deliver(caller, std::move(request), priority, std::move(onAdmitted), requestGeneration);
    }

    void deliver(const std::shared_ptr<Caller>& caller, const RemoteImageRequest& request, RemoteImagePriority priority,
                 const std::function<void()>& onAdmitted, std::uint64_t requestGeneration) {
        if (requestGeneration != generation.load() || caller->stop.stop_requested()) {
            return fail(caller, cancellation());
        }
        std::shared_ptr<InFlight> entry;
        if (const auto found = inFlight.find(request.key); found != inFlight.end()) {
            entry = found->second;
            if (onAdmitted) onAdmitted();
        } else if (const auto write = pendingWrites.find(request.key);
                   request.persistence == RemoteImagePersistence::required && write != pendingWrites.end() &&
                   !write->second->stop.stop_requested()) {
            if (onAdmitted) onAdmitted();
            entry = makeEntry(request.key);
            entry->persistence = write->second;
            whenWritten(write->second, [this, entry](const WriteOutcome& written) {
                if (written.error) return completeEntry(entry, Outcome{std::nullopt, written.error});
                if (entry->stop.stop_requested()) return completeEntry(entry, Outcome{std::nullopt, cancellation()});
                completeEntry(entry, Outcome{Fetched{*written.value, std::nullopt}, nullptr});
            });
        } else {
            entry = makeEntry(request.key);
            fetch(request, priority, onAdmitted, entry->stop.get_token(),
                  [this, entry](const Outcome& outcome) { completeEntry(entry, outcome); });
        }
        entry->callers.insert(caller->id);
        caller->entry = entry;
        const std::uint64_t callerID = caller->id;
        caller->onStop.emplace(
            caller->stop, [poster = poster, this, callerID] { poster->post([this, callerID] { abandon(callerID); }); });
        whenDone(entry, [this, caller, entry, request, priority](const Outcome& outcome) {
            delivered(caller, entry, request, priority, outcome);
        });
    }

    std::shared_ptr<InFlight> makeEntry(const RemoteImageCacheKey& key) {
        auto entry = std::make_shared<InFlight>();
        entry->id = nextID++;
        entry->key = key;
        inFlight[key] = entry;
        return entry;
    }

    void delivered(const std::shared_ptr<Caller>& caller, const std::shared_ptr<InFlight>& entry,
                   const RemoteImageRequest& request, RemoteImagePriority priority, const Outcome& outcome) {
        if (caller->settled) return;
        if (outcome.error) return fail(caller, outcome.error);
        if (caller->stop.stop_requested() || !isCurrent(entry)) return fail(caller, cancellation());
        const Fetched& fetched = *outcome.value;
        switch (request.persistence) {
        case RemoteImagePersistence::none: return settle(caller, fetched.image, nullptr);
        case RemoteImagePersistence::deferred:
            if (fetched.data) persistenceTask(entry, fetched, request, priority);
            return settle(caller, fetched.image, nullptr);
        case RemoteImagePersistence::required:
            if (fileExists(fetched.image.fileURL)) return settle(caller, fetched.image, nullptr);
            whenWritten(persistenceTask(entry, fetched, request, priority),
                        [this, caller, entry](const WriteOutcome& written) {
                            if (caller->settled) return;
                            if (written.error) return fail(caller, written.error);
                            if (caller->stop.stop_requested() || !isCurrent(entry)) {
                                return fail(caller, cancellation());
                            }
                            settle(caller, *written.value, nullptr);
                        });
            return;
        }
    }

    // ----- fetch: memory, local file, disk, network ---------------------------------

    void fetch(const RemoteImageRequest& request, RemoteImagePriority priority, std::function<void()> onAdmitted,
               std::stop_token stop, Done done) {
        if (stop.stop_requested()) return done(Outcome{std::nullopt, cancellation()});
        if (auto hit = config.memoryCache->image(request.key)) {
            if (request.persistence != RemoteImagePersistence::required || fileExists(hit->fileURL)) {
                if (onAdmitted) onAdmitted();
                return done(Outcome{Fetched{std::move(*hit), std::nullopt}, nullptr});
            }
        }
        if (request.localFileURL && request.localFileURL->isLocalFile()) {
            const fs::path file = request.localFileURL->toLocalFile().toStdString();
            decodeFile(file, request, priority, stop, false,
                       [this, request, priority, onAdmitted, stop, done](std::optional<RemoteCachedImage> image,
                                                                         std::exception_ptr) {
                           if (image) return servedFromFile(*image, onAdmitted, stop, done);
                           fetchFromDisk(request, priority, onAdmitted, stop, done);
                       });
            return;
        }
        fetchFromDisk(request, priority, onAdmitted, stop, std::move(done));
    }

    void servedFromFile(const RemoteCachedImage& image, const std::function<void()>& onAdmitted,
                        const std::stop_token& stop, const Done& done) {
        // The memory cache already holds the image (decodeFile).
        if (stop.stop_requested()) return done(Outcome{std::nullopt, cancellation()});
        if (onAdmitted) onAdmitted();
        done(Outcome{Fetched{image, std::nullopt}, nullptr});
    }

    void fetchFromDisk(const RemoteImageRequest& request, RemoteImagePriority priority,
                       std::function<void()> onAdmitted, std::stop_token stop, Done done) {
        if (stop.stop_requested()) return done(Outcome{std::nullopt, cancellation()});
        decodeFile(std::nullopt, request, priority, stop, true,
                   [this, request, priority, onAdmitted, stop, done](std::optional<RemoteCachedImage> image,
                                                                     std::exception_ptr error) {
                       if (image) return servedFromFile(*image, onAdmitted, stop, done);
                       if (error && isCancellation(error)) return done(Outcome{std::nullopt, error});
                       download(request, priority, onAdmitted, stop, done);
                   });
    }

    // Decodes a file under a decode slot on the pool: the given file, or the
    // disk cache's file for the request's key (a damaged one is removed), and
    // puts the image in the memory cache there. `then` runs on the pipeline
    // thread with the image, or nothing with the failure (none for a miss).
    void decodeFile(std::optional<fs::path> file, const RemoteImageRequest& request, RemoteImagePriority priority,
                    std::stop_token stop, bool fromDisk,
                    std::function<void(std::optional<RemoteCachedImage>, std::exception_ptr)> then) {
        auto work = [this, file = std::move(file), request, stop, fromDisk, then, poster = poster] {
            std::optional<RemoteCachedImage> image;
            std::exception_ptr error;
            try {
                if (stop.stop_requested()) throw CancellationError();
                std::optional<fs::path> path = file;
                if (fromDisk) path = config.diskCache->fileURL(request.key);
                if (path) {
                    try {
                        const auto source = RemoteImageSource::fromFile(*path);
                        if (!source) throw RemoteImagePipelineError::invalidImageData();
                        QImage decoded = config.decoder->decode(*source, request.targetPixelWidth);
                        const QSizeF size(decoded.width(), decoded.height());
                        image = RemoteCachedImage(std::move(decoded), size, std::move(*path));
                    } catch (...) {
                        if (fromDisk) config.diskCache->remove(request.key);
                        throw;
                    }
                }
            } catch (...) {
                error = std::current_exception();
            }
            decodeLimiter.release();
            // Stored here rather than on the pipeline thread; the store
            // re-checks the stop under the cache's lock, so a clear that
            // has begun keeps the memory cache empty.
            if (image) config.memoryCache->store(*image, request.key, stop);
            poster->post([then, image = std::move(image), error]() mutable { then(std::move(image), error); });
        };
        withDecodeSlot(priority, stop, std::move(work), [then] { then(std::nullopt, cancellation()); });
    }

    // ----- network ---------------------------------------------------------------

    void download(const RemoteImageRequest& request, RemoteImagePriority priority, std::function<void()> onAdmitted,
                  std::stop_token stop, Done done) {
        acquire(*config.limiter, priority, stop, [this, request, priority, onAdmitted, stop, done](bool admitted) {
            if (!admitted) return done(Outcome{std::nullopt, cancellation()});
            if (onAdmitted) onAdmitted();
            downloadWithRetry(request, priority, stop, [this, done](const Outcome& outcome) {
                config.limiter->release();
                done(outcome);
            });
        });
    }

    void downloadWithRetry(const RemoteImageRequest& request, RemoteImagePriority priority, std::stop_token stop,
                           Done done) {
        downloadFrom(request, request.url, priority, 0, stop,
                     [this, request, priority, stop, done](const Outcome& outcome) {
                         if (outcome.value || isCancellation(outcome.error)) return done(outcome);
                         if (!request.fallbackURL || *request.fallbackURL == request.url) return done(outcome);
                         if (stop.stop_requested()) return done(Outcome{std::nullopt, cancellation()});
                         downloadFrom(request, *request.fallbackURL, priority, 0, stop, done);
                     });
    }

    void downloadFrom(const RemoteImageRequest& request, const QUrl& url, RemoteImagePriority priority, int attempt,
                      std::stop_token stop, Done done) {
        Done retrying = [this, request, url, priority, attempt, stop, done](const Outcome& outcome) {
            if (outcome.value || isCancellation(outcome.error)) return done(outcome);
            if (attempt > 2 || !isRetryable(outcome.error)) return done(outcome);
            pause(std::chrono::milliseconds(500 << attempt), stop,
                  [this, request, url, priority, attempt, stop, done](bool stopped) {
                      if (stopped) return done(Outcome{std::nullopt, cancellation()});
                      downloadFrom(request, url, priority, attempt + 1, stop, done);
                  });
        };
        fetchBody(request, url, priority, stop, std::move(retrying));
    }

    // Waits on the injected scheduler; a stop ends the wait at once.
    void pause(std::chrono::milliseconds delay, std::stop_token stop, std::function<void(bool stopped)> then) {
        struct Pending {
            bool finished = false;
            std::optional<std::stop_callback<std::function<void()>>> onStop;
        };
        // The scheduled wake-up owns the pause; a stop reaches it only while it lives.
        auto pending = std::make_shared<Pending>();
        auto finish = [then](Pending& state, bool stopped) {
            if (state.finished) return;
            state.finished = true;
            then(stopped);
        };
        const std::weak_ptr<Pending> weak = pending;
        pending->onStop.emplace(stop, [poster = poster, weak, finish] {
            poster->post([weak, finish] {
                if (const auto state = weak.lock()) {
                    state->onStop.reset();
                    finish(*state, true);
                }
            });
        });
        auto fire = [pending, finish] {
            pending->onStop.reset();
            finish(*pending, false);
        };
        if (config.pause) {
            config.pause(delay, [poster = poster, fire] { poster->post(fire); });
        } else {
            QTimer::singleShot(delay, context, fire);
        }
    }

    // The first https request of the process sets up TLS (the network
    // library loads its TLS backend and OpenSSL as the request is made, even
    // one that can never connect). So a direct https request to a host not
    // resolved yet looks the host up first: while names do not resolve
    // (offline, no DNS) TLS is never loaded, and the request fails as the
    // network library would fail it. Through a proxy the proxy resolves, so
    // such requests go as they are.
    void fetchBody(const RemoteImageRequest& request, const QUrl& url, RemoteImagePriority priority,
                   std::stop_token stop, Done done) {
        // A retry's timer may still fire on the way out of shutdown, after
        // the network manager is gone: the request ends as cancelled.
        if (!network) return done(Outcome{std::nullopt, cancellation()});
        if (!needsHostLookup(url)) return startTransfer(request, url, priority, stop, std::move(done));
        awaitHost(url.host(), stop, [this, request, url, priority, stop, done](std::exception_ptr error) {
            if (stop.stop_requested()) return done(Outcome{std::nullopt, cancellation()});
            if (error) return done(Outcome{std::nullopt, error});
            startTransfer(request, url, priority, stop, done);
        });
    }

    bool needsHostLookup(const QUrl& url) const {
        if (url.scheme() != QLatin1String("https")) return false;
        const QString host = url.host();
        if (host.isEmpty() || resolvedHosts.contains(host) || !QHostAddress(host).isNull()) return false;
        if (QUrl::toAce(host).isEmpty()) return false;
        // The proxies the network library asks for, in its order.
        const QNetworkProxyQuery query(url);
        QList<QNetworkProxy> proxies;
        if (QNetworkProxyFactory* factory = network->proxyFactory()) {
            proxies = factory->queryProxy(query);
            if (proxies.isEmpty()) proxies = {QNetworkProxy(QNetworkProxy::NoProxy)};
        } else if (network->proxy().type() != QNetworkProxy::DefaultProxy) {
            proxies = {network->proxy()};
        } else {
            proxies = QNetworkProxyFactory::proxyForQuery(query);
        }
        // An encrypted request goes the way of the first proxy that can
        // tunnel; without one the library fails the request itself.
        for (const QNetworkProxy& proxy : proxies) {
            if (proxy.capabilities() & QNetworkProxy::TunnelingCapability) {
                return proxy.type() == QNetworkProxy::NoProxy;
            }
        }
        return false;
    }

    // Calls `then` on the pipeline thread once `host` has been looked up: no
    // error when it resolves, else the network library's own failures for a
    // name that does not resolve, a stop, or a time-out.
    static std::exception_ptr hostNotFound(const QString& host) {
        return std::make_exception_ptr(
            RemoteImageTransportError(QNetworkReply::HostNotFoundError, "Host " + host.toStdString() + " not found"));
    }

    void awaitHost(const QString& host, const std::stop_token& stop, std::function<void(std::exception_ptr)> then) {
        // A name that just failed to resolve fails again without a lookup:
        // offline, every request would otherwise start one.
        if (const auto failed = unresolvedHosts.find(host); failed != unresolvedHosts.end()) {
            if (std::chrono::steady_clock::now() - *failed < config.session.unresolvedHostMemory) {
                post([then = std::move(then), error = hostNotFound(host)] { then(error); });
                return;
            }
            unresolvedHosts.erase(failed);
        }
        auto wait = std::make_shared<HostWait>();
        wait->host = host;
        wait->then = std::move(then);
        std::shared_ptr<HostLookup> lookup = hostLookups.value(host);
        const bool running = lookup != nullptr;
        if (!running) {
            lookup = std::make_shared<HostLookup>();
            lookup->host = host;
            hostLookups.insert(host, lookup);
        }
        lookup->waits.push_back(wait);
        const std::weak_ptr<HostWait> weak = wait;
        wait->onStop.emplace(stop, [poster = poster, this, weak] {
            poster->post([this, weak] {
                if (const auto waiting = weak.lock()) settleWait(waiting, cancellation());
            });
        });
        // The same limit as the transfer's (none when zero), which a lookup
        // inside the network library counts against too.
        if (config.session.transferTimeout.count() > 0) {
            wait->timer = new QTimer(context);
            wait->timer->setSingleShot(true);
            QObject::connect(wait->timer, &QTimer::timeout, context, [this, weak] {
                if (const auto waiting = weak.lock()) {
                    settleWait(waiting, std::make_exception_ptr(RemoteImageTransportError(
                                            QNetworkReply::OperationCanceledError, "Operation canceled")));
                }
            });
            wait->timer->start(config.session.transferTimeout);
        }
        if (running) return;
        // The resolver may answer after the pipeline has gone: its answer
        // holds the lookup and the poster weakly, and `this` is only used by
        // work the poster runs, which it never does once the pipeline stops.
        const std::weak_ptr<HostLookup> weakLookup = lookup;
        const std::weak_ptr<Poster> weakPoster = poster;
        config.hostNames->resolve(QUrl::toAce(host).toStdString(), [this, weakPoster, weakLookup](bool resolves) {
            const auto poster = weakPoster.lock();
            if (!poster) return;
            poster->post([this, weakLookup, resolves] {
                if (const auto lookup = weakLookup.lock()) answered(lookup, resolves);
            });
        });
    }

    void answered(const std::shared_ptr<HostLookup>& lookup, bool resolves) {
        if (const auto found = hostLookups.find(lookup->host); found != hostLookups.end() && *found == lookup) {
            hostLookups.erase(found);
        }
        std::exception_ptr error;
        if (resolves) {
            resolvedHosts.insert(lookup->host);
        } else {
            if (config.session.unresolvedHostMemory.count() > 0) {
                unresolvedHosts.insert(lookup->host, std::chrono::steady_clock::now());
            }
            error = hostNotFound(lookup->host);
        }
        const auto waits = std::move(lookup->waits);
        lookup->waits.clear();
        for (const auto& wait : waits) settleWait(wait, error);
    }

    void settleWait(const std::shared_ptr<HostWait>& wait, std::exception_ptr error) {
        if (!wait->then) return;
        const auto then = std::move(wait->then);
        wait->then = nullptr;
        wait->onStop.reset();
        if (wait->timer) {
            wait->timer->stop();
            wait->timer->deleteLater();
            wait->timer = nullptr;
        }
        if (const auto found = hostLookups.find(wait->host); found != hostLookups.end()) {
            auto& waits = (*found)->waits;
            waits.erase(std::remove(waits.begin(), waits.end(), wait), waits.end());
        }
        then(error);
    }

    void startTransfer(const RemoteImageRequest& request, const QUrl& url, RemoteImagePriority priority,
                       std::stop_token stop, Done done) {
        if (!network) return done(Outcome{std::nullopt, cancellation()});  // shut down meanwhile
        QNetworkRequest networkRequest(url);
        for (const auto& [name, value] : config.session.headers) networkRequest.setRawHeader(name, value);
        networkRequest.setPriority(networkPriority(priority));
        networkRequest.setTransferTimeout(static_cast<int>(config.session.transferTimeout.count()));
        QNetworkReply* reply = network->get(networkRequest);
        // Bounded where the bytes arrive: the caps below are checked as the
        // pipeline reads, and without this the library would go on reading
        // from the connection into memory of its own meanwhile.
        reply->setReadBufferSize(std::max<std::int64_t>(1, config.session.readBufferBytes));

        // What a transfer counts against the bytes in flight: its announced
        // length or what has arrived, whichever is larger; given back when
        // the transfer ends in any way.
        struct Transfer {
            QByteArray body;
            bool tooLarge = false;
            bool tooMuchInFlight = false;
            bool deadlinePassed = false;
            std::int64_t announced = 0;
            std::int64_t counted = 0;
            std::shared_ptr<std::int64_t> inFlight;
            std::optional<std::stop_callback<std::function<void()>>> onStop;

            // False when the new count would take the total past `cap`.
            bool recount(std::int64_t cap) {
                const std::int64_t wanted = std::max<std::int64_t>(announced, body.size());
                if (wanted > counted && *inFlight - counted + wanted > cap) return false;
                *inFlight += wanted - counted;
                counted = wanted;
                return true;
            }
            void release() {
                *inFlight -= counted;
                counted = 0;
                body.clear();
            }
            ~Transfer() { *inFlight -= counted; }
        };
        auto transfer = std::make_shared<Transfer>();
        transfer->inFlight = bytesInFlight;
        const std::int64_t limit = config.session.maxBodyBytes;
        const std::int64_t cap = config.session.maxBytesInFlight;
        const QPointer<QNetworkReply> guarded(reply);
        transfer->onStop.emplace(stop, [poster = poster, guarded] {
            poster->post([guarded] {
                if (guarded) guarded->abort();
            });
        });
        if (config.session.transferDeadline.count() > 0) {
            auto* deadline = new QTimer(reply);
            deadline->setSingleShot(true);
            QObject::connect(deadline, &QTimer::timeout, reply, [reply, transfer] {
                if (reply->isFinished()) return;
                transfer->deadlinePassed = true;
                transfer->release();
                reply->abort();
            });
            deadline->start(config.session.transferDeadline);
        }
        QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, transfer, limit, cap] {
            const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
            if (!length.isValid()) return;
            if (length.toLongLong() > limit) {
                transfer->tooLarge = true;
                transfer->release();
                reply->abort();
                return;
            }
            transfer->announced = std::max<std::int64_t>(0, length.toLongLong());
            if (!transfer->recount(cap)) {
                transfer->tooMuchInFlight = true;
                transfer->release();
                reply->abort();
            }
        });
        QObject::connect(reply, &QIODevice::readyRead, reply, [reply, transfer, limit, cap] {
            if (transfer->tooLarge || transfer->tooMuchInFlight || transfer->deadlinePassed) return;
            // Past the limit before a byte more is copied.
            if (transfer->body.size() + reply->bytesAvailable() > limit) {
                transfer->tooLarge = true;
                transfer->release();
                reply->abort();
                return;
            }
            transfer->body += reply->readAll();
            if (transfer->body.size() > limit) {
                transfer->tooLarge = true;
                transfer->release();
                reply->abort();
            } else if (!transfer->recount(cap)) {
                transfer->tooMuchInFlight = true;
                transfer->release();
                reply->abort();
            }
        });
        QObject::connect(
            reply, &QNetworkReply::finished, reply, [this, reply, transfer, request, priority, stop, done] {
                reply->deleteLater();
                transfer->onStop.reset();
                if (stop.stop_requested()) return done(Outcome{std::nullopt, cancellation()});
                if (transfer->tooLarge) {
                    return done(
                        Outcome{std::nullopt, std::make_exception_ptr(RemoteImagePipelineError::invalidImageData())});
                }
                if (transfer->tooMuchInFlight) {
                    return done(Outcome{std::nullopt, std::make_exception_ptr(RemoteImageTransportError(
                                                          QNetworkReply::UnknownNetworkError,
                                                          "Too much image data is being received at once"))});
                }
                if (transfer->deadlinePassed) {
                    return done(Outcome{std::nullopt, std::make_exception_ptr(RemoteImageTransportError(
                                                          QNetworkReply::TimeoutError, "The download took too long"))});
                }
                transfer->body += reply->readAll();
                QByteArray body = std::move(transfer->body);
                transfer->release();
                const QNetworkReply::NetworkError error = reply->error();
                const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
                const int status = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
                if (error == QNetworkReply::NoError) {
                    // The network library may end a connection that closed
                    // mid-body without an error: fewer bytes than announced
                    // is a transfer cut short, retried like one, never a
                    // picture to decode and keep.
                    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
                    const bool identity =
                        reply->rawHeader("Content-Encoding").isEmpty() ||
                        reply->rawHeader("Content-Encoding").compare("identity", Qt::CaseInsensitive) == 0;
                    if (identity && announced.isValid() && body.size() < announced.toLongLong()) {
                        return done(Outcome{std::nullopt, std::make_exception_ptr(RemoteImageTransportError(
                                                              QNetworkReply::RemoteHostClosedError,
                                                              "The connection closed before the whole body arrived"))});
                    }
                    if (status >= 200 && status <= 299)
                        return decodeDownload(std::move(body), request, priority, stop, done);
                    return done(
                        Outcome{std::nullopt, std::make_exception_ptr(RemoteImagePipelineError::badResponse(status))});
                }
                // An HTTP status counts only for the errors that report one; a
                // transport failure keeps status 200 when the body was cut short.
                if (statusAttribute.isValid() && error >= 201 && error <= 499) {
                    return done(
                        Outcome{std::nullopt, std::make_exception_ptr(RemoteImagePipelineError::badResponse(status))});
                }
                done(Outcome{std::nullopt, std::make_exception_ptr(RemoteImageTransportError(
                                               static_cast<int>(error), reply->errorString().toStdString()))});
            });
    }

    void decodeDownload(QByteArray body, const RemoteImageRequest& request, RemoteImagePriority priority,
                        std::stop_token stop, Done done) {
        auto work = [this, body = std::move(body), request, stop, done, poster = poster]() mutable {
            std::optional<Fetched> fetched;
            std::exception_ptr error;
            try {
                if (stop.stop_requested()) throw CancellationError();
                QByteArray stored = std::move(body);
                if (auto reduced = remoteImageThumbnailData(stored, request.persistedMaxPixelWidth)) {
                    stored = std::move(*reduced);
                }
                const auto source = RemoteImageSource::fromData(stored);
                if (!source || !source->pixelSize()) throw RemoteImagePipelineError::invalidImageData();
                QImage decoded = config.decoder->decode(*source, request.targetPixelWidth);
                const QSizeF size(decoded.width(), decoded.height());
                fetched = Fetched{RemoteCachedImage(std::move(decoded), size, std::nullopt), std::move(stored)};
            } catch (...) {
                error = std::current_exception();
            }
            decodeLimiter.release();
            poster->post([this, fetched = std::move(fetched), error, request, stop, done] {
                if (error) return done(Outcome{std::nullopt, error});
                if (stop.stop_requested()) return done(Outcome{std::nullopt, cancellation()});
                config.memoryCache->store(fetched->image, request.key, stop);
                done(Outcome{fetched, nullptr});
            });
        };
        withDecodeSlot(priority, stop, std::move(work), [done] { done(Outcome{std::nullopt, cancellation()}); });
    }

    // ----- writes ------------------------------------------------------------------

    std::shared_ptr<Write> persistenceTask(const std::shared_ptr<InFlight>& entry, const Fetched& fetched,
                                           const RemoteImageRequest& request, RemoteImagePriority priority) {
        if (entry->persistence) return entry->persistence;
        if (const auto found = pendingWrites.find(request.key);
            found != pendingWrites.end() && !found->second->stop.stop_requested()) {
            entry->persistence = found->second;
            return entry->persistence;
        }
        auto write = std::make_shared<Write>();
        write->id = nextID++;
        entry->persistence = write;
        pendingWrites[request.key] = write;
        runWrite(write, fetched, request, priority);
        return write;
    }

    void runWrite(const std::shared_ptr<Write>& write, const Fetched& fetched, const RemoteImageRequest& request,
                  RemoteImagePriority priority) {
        const std::stop_token stop = write->stop.get_token();
        auto finish = [this, write, key = request.key](WriteOutcome outcome) {
            if (const auto found = pendingWrites.find(key); found != pendingWrites.end() && found->second == write) {
                pendingWrites.erase(found);
            }
            completeWrite(write, std::move(outcome));
        };
        if (stop.stop_requested()) return finish(WriteOutcome{std::nullopt, cancellation()});
        auto proceed = [this, request, stop, finish](const Fetched& image) {
            if (fileExists(image.image.fileURL)) return finish(WriteOutcome{image.image, nullptr});
            if (!image.data) {
                return finish(WriteOutcome{
                    std::nullopt, std::make_exception_ptr(RemoteImagePipelineError::missingPersistentSource())});
            }
            const bool storesColor =
                config.thumbnailColorRendition && *config.thumbnailColorRendition == request.key.rendition;
            startOnPool(pool, 0, [this, image, request, stop, finish, storesColor, poster = poster] {
                std::optional<fs::path> stored;
                std::exception_ptr error;
                try {
                    stored = config.diskCache->store(*image.data, request.key, storesColor, stop);
                } catch (...) {
                    error = std::current_exception();
                }
                poster->post([this, image, request, stop, finish, stored, error] {
                    if (error) return finish(WriteOutcome{std::nullopt, error});
                    if (stop.stop_requested()) return finish(WriteOutcome{std::nullopt, cancellation()});
                    RemoteCachedImage result(image.image.image, image.image.pixelSize, stored);
                    config.memoryCache->store(result, request.key, stop);
                    finish(WriteOutcome{std::move(result), nullptr});
                });
            });
        };
        if (fetched.data) return proceed(fetched);
        fetch(request, priority, {}, stop, [finish, proceed](const Outcome& outcome) {
            if (outcome.error) return finish(WriteOutcome{std::nullopt, outcome.error});
            proceed(*outcome.value);
        });
    }

    // ----- clearing and stopping ---------------------------------------------------

    // Cancels every entry and write; their callers fail at once.
    void cancelEverything() {
        auto entries = std::move(inFlight);
        inFlight.clear();
        auto writes = std::move(pendingWrites);
        pendingWrites.clear();
        for (auto& [key, entry] : entries) cancelEntry(entry);
        for (auto& [key, write] : writes) cancelWrite(write);
    }
};

RemoteImagePipeline::RemoteImagePipeline(Configuration configuration)
    : state_(std::make_shared<State>(std::move(configuration))) {}

RemoteImagePipeline::~RemoteImagePipeline() { shutdown(); }

void RemoteImagePipeline::shutdown() {
    State& state = *state_;
    {
        std::lock_guard lock(state.shutdownMutex);
        if (state.isShutDown) return;
        state.isShutDown = true;
    }
    QMetaObject::invokeMethod(
        state.context,
        [&state] {
            state.cancelEverything();
            auto callers = state.callers;
            for (auto& [id, caller] : callers) state.fail(caller, cancellation());
            // Lookups that have not answered let go of their requests now;
            // their answers find nothing when they come.
            state.hostLookups.clear();
            state.poster->close();
            delete state.network;
            state.network = nullptr;
            state.context->deleteLater();
            state.context = nullptr;
            state.thread.quit();
        },
        Qt::BlockingQueuedConnection);
    state.thread.wait();
    state.pool.waitForDone();
    state.config.diskCache->flush();
}

QFuture<RemoteCachedImage> RemoteImagePipeline::image(const RemoteImageRequest& request, RemoteImagePriority priority,
                                                      std::function<void()> onAdmitted, std::stop_token stop) {
    State& state = *state_;
    const std::uint64_t requestGeneration = state.generation.load();
    auto caller = std::make_shared<State::Caller>();
    caller->stop = stop;
    caller->promise.start();
    QFuture<RemoteCachedImage> future = caller->promise.future();
    const bool posted = state.post(
        [&state, caller, request, priority, onAdmitted = std::move(onAdmitted), requestGeneration]() mutable {
            caller->id = state.nextID++;
            state.start(caller, std::move(request), priority, std::move(onAdmitted), requestGeneration);
        });
    if (!posted) {
        caller->promise.setException(cancellation());
        caller->promise.finish();
    }
    return future;
}

namespace {

// Runs `work` on the pool and hands its result to a future; a pipeline that
// has shut down answers with `fallback`.
template <class T, class Work>
QFuture<T> runOnPool(QThreadPool& pool, bool running, T fallback, Work work) {
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QFuture<T> future = promise->future();
    if (!running) {
        promise->addResult(std::move(fallback));
        promise->finish();
        return future;
    }
    startOnPool(pool, 1, [promise, work = std::move(work), fallback = std::move(fallback)]() mutable {
        try {
            promise->addResult(work());
        } catch (...) {
            promise->addResult(std::move(fallback));
        }
        promise->finish();
    });
    return future;
}

}  // namespace

QFuture<std::optional<fs::path>> RemoteImagePipeline::cachedFileURL(const RemoteImageRequest& request) {
    State& state = *state_;
    std::lock_guard lock(state.shutdownMutex);
    const auto readable = [](const fs::path& file) {
        const auto source = RemoteImageSource::fromFile(file);
        return source && source->pixelSize().has_value();
    };
    return runOnPool<std::optional<fs::path>>(
        state.pool, !state.isShutDown, std::nullopt, [&state, request, readable]() -> std::optional<fs::path> {
            if (request.localFileURL && request.localFileURL->isLocalFile()) {
                const fs::path local = request.localFileURL->toLocalFile().toStdString();
                if (readable(local)) return local;
            }
            const auto file = state.config.diskCache->fileURL(request.key);
            if (!file) return std::nullopt;
            if (readable(*file)) return file;
            state.config.diskCache->remove(request.key);
            return std::nullopt;
        });
}

QImage RemoteImagePipeline::peekMemoryCachedImage(const std::string& itemID, const RemoteImageRendition& rendition,
                                                  std::int64_t sizeBucket) const {
    const auto hit = state_->config.memoryCache->image(RemoteImageCacheKey{itemID, rendition, sizeBucket});
    return hit ? hit->image : QImage();
}

QFuture<std::optional<std::string>> RemoteImagePipeline::averageColorHex(const std::string& itemID) {
    State& state = *state_;
    std::lock_guard lock(state.shutdownMutex);
    const bool running = !state.isShutDown && state.config.thumbnailColorRendition.has_value();
    return runOnPool<std::optional<std::string>>(state.pool, running, std::nullopt, [&state, itemID] {
        return state.config.diskCache->averageColorHex(itemID, *state.config.thumbnailColorRendition);
    });
}

QFuture<void> RemoteImagePipeline::performMaintenance(RemoteImageCachePolicy policy,
                                                      std::shared_ptr<const RemoteImageCacheContext> context) {
    State& state = *state_;
    std::lock_guard lock(state.shutdownMutex);
    return runOnPool<bool>(state.pool, !state.isShutDown && context, false,
                           [&state, policy = std::move(policy), context] {
                               state.config.diskCache->evictIfNeeded(policy, *context);
                               return true;
                           })
        .then([](bool) {});
}

QFuture<void> RemoteImagePipeline::clearCache() {
    State& state = *state_;
    state.generation.fetch_add(1);
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    QFuture<void> future = promise->future();
    const bool posted = state.post([&state, promise] {
        state.cancelEverything();
        state.config.memoryCache->removeAll();
        startOnPool(state.pool, 2, [&state, promise] {
            try {
                state.config.diskCache->removeAll();
            } catch (...) {}
            promise->finish();
        });
    });
    if (!posted) promise->finish();
    return future;
}

}  // namespace ovra
