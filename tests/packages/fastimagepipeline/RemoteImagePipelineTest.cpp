#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <semaphore>
#include <set>

#include <link.h>

#include <QImageReader>
#include <QBuffer>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTemporaryDir>

#include "FaultHttpServer.hpp"
#include "fastimagepipeline/CancellationError.hpp"
#include "fastimagepipeline/RemoteDiskImageCache.hpp"
#include "fastimagepipeline/RemoteImagePipeline.hpp"
#include "fastimagepipeline/RemoteImagePipelineError.hpp"
#include "fastimagepipeline/RemoteImageTransportError.hpp"

namespace fs = std::filesystem;

namespace ovra {
namespace {

using testsupport::FaultHttpServer;
using testsupport::FaultResponse;
using testsupport::jpegBytes;
using namespace std::chrono_literals;

// The real disk cache, whose stores can be held inside the call.
class GatedDiskCache final : public RemoteImageDiskCaching {
public:
    explicit GatedDiskCache(fs::path root) : real(std::move(root)) {}

    std::optional<fs::path> fileURL(const RemoteImageCacheKey& key) override { return real.fileURL(key); }
    std::optional<std::string> averageColorHex(const std::string& item, const RemoteImageRendition& r) override {
        return real.averageColorHex(item, r);
    }
    fs::path store(const QByteArray& data, const RemoteImageCacheKey& key, bool color, std::stop_token stop) override {
        ++stores;
        if (holdStores) {
            entered.release();
            proceed.acquire();
        }
        try {
            auto file = real.store(data, key, color, stop);
            ++storesDone;
            return file;
        } catch (...) {
            ++storesDone;
            throw;
        }
    }
    void remove(const RemoteImageCacheKey& key) override { real.remove(key); }
    void removeAll() override { real.removeAll(); }
    void evictIfNeeded(const RemoteImageCachePolicy& p, const RemoteImageCacheContext& c) override {
        real.evictIfNeeded(p, c);
    }

    RemoteDiskImageCache real;
    std::atomic<int> stores = 0;
    std::atomic<int> storesDone = 0;
    std::atomic<bool> holdStores = false;
    std::counting_semaphore<64> entered{0};
    std::counting_semaphore<64> proceed{0};
};

// Answers host lookups at once as told, or holds them until the test answers.
class ScriptedHostNameResolver final : public HostNameResolver {
public:
    // Nothing: hold every lookup until answerHeld.
    void setAnswer(std::optional<bool> resolves) {
        std::lock_guard lock(mutex_);
        answer_ = resolves;
    }
    void resolve(std::string host, Answer answer) const override {
        std::unique_lock lock(mutex_);
        hosts_.push_back(std::move(host));
        if (!answer_) {
            held_.push_back(std::move(answer));
            return;
        }
        const bool resolves = *answer_;
        lock.unlock();
        answer(resolves);
    }
    // Answers the held lookups; returns how many there were.
    std::size_t answerHeld(bool resolves) {
        std::vector<Answer> held;
        {
            std::lock_guard lock(mutex_);
            held.swap(held_);
        }
        for (auto& answer : held) answer(resolves);
        return held.size();
    }
    std::vector<std::string> hosts() const {
        std::lock_guard lock(mutex_);
        return hosts_;
    }

private:
    mutable std::mutex mutex_;
    std::optional<bool> answer_;
    mutable std::vector<std::string> hosts_;
    mutable std::vector<Answer> held_;
};

std::string outcome(QFuture<RemoteCachedImage> future) {
    try {
        future.waitForFinished();
        const RemoteCachedImage image = future.result();
        return "image " + std::to_string(image.image.width()) + "x" + std::to_string(image.image.height());
    } catch (const CancellationError&) {
        return "cancelled";
    } catch (const RemoteImagePipelineError& error) {
        std::string text = error.what();
        if (error.kind() == RemoteImagePipelineError::Kind::badResponse)
            text += " " + std::to_string(error.statusCode());
        return text;
    } catch (const RemoteImageTransportError&) {
        return "transport";
    } catch (const std::exception& error) {
        return error.what();
    }
}

class RemoteImagePipelineTest : public testing::Test {
protected:
    RemoteImagePipelineTest() : root(fs::path(directory.path().toStdString()) / "ImageCache") { make(); }
    ~RemoteImagePipelineTest() override {
        if (disk) disk->proceed.release(64);
        pipeline.reset();
    }

    void make(std::int64_t downloads = 12, std::int64_t maxBodyBytes = 1 << 20, bool firePauses = true) {
        pipeline.reset();
        pauses.clear();
        memory = std::make_shared<RemoteMemoryImageCache>(150'000'000);
        disk = std::make_shared<GatedDiskCache>(root);
        RemoteImagePipeline::Configuration configuration;
        configuration.session.headers = {{"User-Agent", "PipelineTest/1"}};
        configuration.session.transferTimeout = 300ms;
        configuration.session.maxBodyBytes = maxBodyBytes;
        if (adjustSession) adjustSession(configuration.session);
        configuration.memoryCache = memory;
        configuration.diskCache = disk;
        configuration.limiter = std::make_shared<RemotePriorityTaskLimiter>(downloads);
        configuration.thumbnailColorRendition = RemoteImageRendition{"thumbnail"};
        configuration.maxConcurrentDecodes = 2;
        configuration.hostNames = hostNames;
        configuration.pause = [this, firePauses](std::chrono::milliseconds delay, std::function<void()> fire) {
            {
                std::lock_guard lock(mutex);
                pauses.push_back(delay.count());
            }
            if (firePauses) fire();
        };
        pipeline = std::make_unique<RemoteImagePipeline>(std::move(configuration));
    }

    RemoteImageRequest request(const QString& path, RemoteImagePersistence persistence = RemoteImagePersistence::none,
                               std::optional<QString> fallback = std::nullopt, std::string rendition = "preview",
                               std::optional<std::int64_t> persistedMaxPixelWidth = std::nullopt) {
        return RemoteImageRequest(path.mid(1).toStdString(), RemoteImageRendition{std::move(rendition)}, 0,
                                  server.url(path), fallback ? std::optional(server.url(*fallback)) : std::nullopt,
                                  std::nullopt, std::nullopt, persistedMaxPixelWidth, persistence);
    }

    QFuture<RemoteCachedImage> load(const RemoteImageRequest& r, std::stop_token stop = {},
                                    std::function<void()> onAdmitted = {}) {
        return pipeline->image(r, RemoteImagePriority{80}, std::move(onAdmitted), stop);
    }

    std::vector<std::int64_t> recordedPauses() {
        std::lock_guard lock(mutex);
        return pauses;
    }

    std::set<std::string> folder() const {
        std::set<std::string> names;
        for (const auto& item : fs::directory_iterator(root)) names.insert(item.path().filename().string());
        return names;
    }

    QTemporaryDir directory;
    fs::path root;
    FaultHttpServer server;
    const HostNameResolver* hostNames = &HostNameResolver::system();
    std::function<void(RemoteImageSession&)> adjustSession;
    ScriptedHostNameResolver scriptedHostNames;  // outlives the pipeline
    std::shared_ptr<RemoteMemoryImageCache> memory;
    std::shared_ptr<GatedDiskCache> disk;
    std::unique_ptr<RemoteImagePipeline> pipeline;
    std::mutex mutex;
    std::vector<std::int64_t> pauses;
};

TEST_F(RemoteImagePipelineTest, FiftyCallersOfOneKeyShareOneDownload) {
    auto ok = FaultResponse::ok(jpegBytes(64, 48));
    ok.gate = "hold";
    server.closeGate("hold");
    server.script("/a", {ok});
    std::atomic<int> admitted = 0;
    std::vector<QFuture<RemoteCachedImage>> futures;
    for (int i = 0; i < 50; ++i) futures.push_back(load(request("/a"), {}, [&] { ++admitted; }));
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] { return server.heldAt("hold") == 1 && admitted == 50; }));
    server.releaseGate("hold");
    const qint64 first = futures.front().result().image.cacheKey();
    for (auto& future : futures) EXPECT_EQ(future.result().image.cacheKey(), first);
    EXPECT_EQ(server.requests("/a"), 1);
}

TEST_F(RemoteImagePipelineTest, CancellingOneOfTwoCallersKeepsTheDownload) {
    auto ok = FaultResponse::ok(jpegBytes(64, 48));
    ok.gate = "hold";
    server.closeGate("hold");
    server.script("/a", {ok});
    std::stop_source first;
    auto cancelled = load(request("/a"), first.get_token());
    auto kept = load(request("/a"));
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] { return server.heldAt("hold") == 1; }));
    first.request_stop();
    EXPECT_EQ(outcome(cancelled), "cancelled");
    server.releaseGate("hold");
    EXPECT_EQ(outcome(kept), "image 64x48");
    EXPECT_EQ(server.clientAborts(), 0);
    EXPECT_EQ(server.requests("/a"), 1);
}

TEST_F(RemoteImagePipelineTest, CancellingTheOnlyCallerAbortsTheDownload) {
    auto held = FaultResponse::ok(jpegBytes(64, 48));
    held.gate = "hold";
    server.closeGate("hold");
    server.script("/a", {held, FaultResponse::ok(jpegBytes(64, 48))});
    std::stop_source stop;
    auto future = load(request("/a"), stop.get_token());
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] { return server.heldAt("hold") == 1; }));
    stop.request_stop();
    EXPECT_EQ(outcome(future), "cancelled");
    EXPECT_TRUE(FaultHttpServer::waitUntil([&] { return server.clientAborts() == 1; }));
    // The abort reports the same error as a timeout, but our own stop is
    // never retried.
    EXPECT_TRUE(recordedPauses().empty());
    EXPECT_EQ(outcome(load(request("/a"))), "image 64x48");
    EXPECT_EQ(server.requests("/a"), 2);
}

TEST_F(RemoteImagePipelineTest, RetriesFallbackAndErrorMapping) {
    const QByteArray image = jpegBytes(64, 48);
    auto cutByLength = FaultResponse::ok(image);
    cutByLength.cutAfter = 100;
    auto reset = FaultResponse::ok(image);
    reset.cutAfter = 100;
    reset.reset = true;
    auto stalled = FaultResponse::ok(image);
    stalled.stall = true;
    auto notHTTP = FaultResponse::ok(image);
    notHTTP.garbage = QByteArray("SSH-2.0-nothing like HTTP\r\n");
    auto redirect = FaultResponse::ok({});
    redirect.redirectTo = "/b";
    const auto ok = FaultResponse::ok(image);

    const struct {
        const char* name;
        std::vector<FaultResponse> first;
        std::optional<QString> fallback;
        std::string expected;
        std::vector<std::int64_t> pauses;
        std::vector<QString> order;
    } cases[] = {
        {"503 three times, then 200",
         {FaultResponse::withStatus(503), FaultResponse::withStatus(503), FaultResponse::withStatus(503), ok},
         {},
         "image 64x48",
         {500, 1000, 2000},
         {"/a", "/a", "/a", "/a"}},
        {"503 four times",
         {FaultResponse::withStatus(503)},
         {},
         "badResponse 503",
         {500, 1000, 2000},
         {"/a", "/a", "/a", "/a"}},
        {"429 and 408 are retried",
         {FaultResponse::withStatus(429), FaultResponse::withStatus(408), ok},
         {},
         "image 64x48",
         {500, 1000},
         {"/a", "/a", "/a"}},
        {"404 goes to the fallback at once",
         {FaultResponse::withStatus(404)},
         QString("/b"),
         "image 64x48",
         {},
         {"/a", "/b"}},
        {"a fallback equal to the address is not tried",
         {FaultResponse::withStatus(404)},
         QString("/a"),
         "badResponse 404",
         {},
         {"/a"}},
        {"bytes that are no image go to the fallback",
         {FaultResponse::ok("<html>no image</html>", "text/html")},
         QString("/b"),
         "image 64x48",
         {},
         {"/a", "/b"}},
        {"bytes that are no image without a fallback",
         {FaultResponse::ok("<html>no image</html>", "text/html")},
         {},
         "invalidImageData",
         {},
         {"/a"}},
        {"a body cut short of its length is retried", {cutByLength, ok}, {}, "image 64x48", {500}, {"/a", "/a"}},
        {"a reset is retried", {reset, ok}, {}, "image 64x48", {500}, {"/a", "/a"}},
        {"a stall times out and is retried", {stalled, ok}, {}, "image 64x48", {500}, {"/a", "/a"}},
        // The network library resends once itself when the answer is no HTTP.
        {"an answer that is no HTTP is a transport failure", {notHTTP}, {}, "transport", {500, 1000, 2000}, {}},
        {"redirects are followed", {redirect}, {}, "image 64x48", {}, {"/a", "/b"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make();
        // Each case has paths of its own, so the server's order is its own.
        const QString prefix = QStringLiteral("/%1").arg(&c - cases);
        std::vector<FaultResponse> first = c.first;
        for (auto& response : first) {
            if (response.redirectTo) response.redirectTo = prefix + *response.redirectTo;
        }
        server.script(prefix + "/a", first);
        server.script(prefix + "/b", {ok});
        const auto r = request(prefix + "/a", RemoteImagePersistence::none,
                               c.fallback ? std::optional(prefix + *c.fallback) : std::nullopt);
        EXPECT_EQ(outcome(load(r)), c.expected);
        EXPECT_EQ(recordedPauses(), c.pauses);
        // Which addresses were asked, in order; repeats are counted by the
        // pauses (the network library may resend a request once itself).
        std::vector<QString> order;
        for (const auto& path : server.requestPaths()) {
            if (path.startsWith(prefix + "/") && (order.empty() || order.back() != path.mid(prefix.size()))) {
                order.push_back(path.mid(prefix.size()));
            }
        }
        std::vector<QString> expected = c.order;
        expected.erase(std::unique(expected.begin(), expected.end()), expected.end());
        if (!c.order.empty()) EXPECT_EQ(order, expected);
    }
}

// Whether OpenSSL's TLS library is in the process (the network library loads
// it with its TLS backend).
bool tlsLibraryLoaded() {
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "libssl.so")) *static_cast<bool*>(data) = true;
            return 0;
        },
        &found);
    return found;
}

struct TransportFailure {
    int code = 0;
    std::string message;
};

TransportFailure transportFailure(QFuture<RemoteCachedImage> future) {
    try {
        future.waitForFinished();
    } catch (const RemoteImageTransportError& error) {
        return {error.code(), error.what()};
    } catch (const std::exception& error) {
        return {0, error.what()};
    }
    return {0, "no failure"};
}

// An https address whose host does not resolve fails as the network library
// fails a plain one (the pipeline looks such hosts up before it sets up TLS);
// one that resolves, an IP address, or any through a proxy, is requested.
TEST_F(RemoteImagePipelineTest, HttpsHostsAreRequestedOnceTheyResolveOrThroughAProxy) {
    const bool systemProxies = QNetworkProxyFactory::usesSystemConfiguration();
    const struct {
        const char* name;
        QString address;
        bool throughProxy;
        // The transport error's number; -1: any but host-not-found; -2: any
        // (the server answers a proxy's CONNECT as it sees fit).
        int expectedCode;
        bool reachesServer;
    } cases[] = {
        {"plain, host that does not resolve", "http://images.invalid/p/a.jpg", false, QNetworkReply::HostNotFoundError,
         false},
        {"https, host that does not resolve", "https://images.invalid/p/a.jpg", false, QNetworkReply::HostNotFoundError,
         false},
        // The loopback server speaks no TLS, so the handshake fails there.
        {"https, host that resolves", "https://localhost:%1/p/a.jpg", false, -1, true},
        {"https, IP address", "https://127.0.0.1:%1/p/a.jpg", false, -1, true},
        {"https through a proxy, host unknown here", "https://images.invalid/p/a.jpg", true, -2, true},
    };
    std::optional<std::string> notFoundMessage;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make();
        if (c.throughProxy) {
            QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, "127.0.0.1", server.port()));
        }
        const int connectionsBefore = server.connections();
        const bool tlsBefore = tlsLibraryLoaded();
        const QUrl url(c.address.contains("%1") ? c.address.arg(server.port()) : c.address);
        const RemoteImageRequest r("p", RemoteImageRendition{"preview"}, 0, url, std::nullopt, std::nullopt,
                                   std::nullopt, std::nullopt, RemoteImagePersistence::none);
        const TransportFailure failure = transportFailure(load(r));
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        QNetworkProxyFactory::setUseSystemConfiguration(systemProxies);
        EXPECT_NE(failure.code, 0) << failure.message;
        if (c.expectedCode >= 0) {
            EXPECT_EQ(failure.code, c.expectedCode) << failure.message;
            // The same words whichever way the failure was found.
            if (!notFoundMessage) notFoundMessage = failure.message;
            EXPECT_EQ(failure.message, *notFoundMessage);
        } else if (c.expectedCode == -1) {
            EXPECT_NE(failure.code, QNetworkReply::HostNotFoundError) << failure.message;
        }
        EXPECT_EQ(server.connections() > connectionsBefore, c.reachesServer);
        // Failing before any connection sets up no TLS.
        if (!c.reachesServer && !tlsBefore) {
            EXPECT_FALSE(tlsLibraryLoaded());
        }
        EXPECT_EQ(recordedPauses(), (std::vector<std::int64_t>{500, 1000, 2000}));
    }
    adjustSession = nullptr;
}

// However the lookup answers, the request ends as the network library would
// end it: a host that resolves is requested and not looked up again; one that
// does not is remembered for a while, so its retries fail without a lookup
// (and are looked up again once it is forgotten); a lookup that never answers
// times out like a stalled transfer, and its retries wait for the same lookup.
TEST_F(RemoteImagePipelineTest, HttpsRequestsEndAsTheirHostLookupAnswers) {
    auto stalled = FaultResponse::ok(jpegBytes(64, 48));
    stalled.stall = true;
    server.script("/stalled", {stalled});
    const TransportFailure libraryTimeOut = transportFailure(load(request("/stalled")));
    ASSERT_EQ(libraryTimeOut.code, QNetworkReply::OperationCanceledError) << libraryTimeOut.message;

    const struct {
        const char* name;
        std::optional<bool> answer;
        int expectedCode;  // -1: any but host-not-found
        std::string expectedMessage;
        std::size_t lookups;
        bool reachesServer;
        std::chrono::milliseconds remembered = 10s;
    } cases[] = {
        {"resolves", true, -1, "", 1, true},
        {"does not resolve", false, QNetworkReply::HostNotFoundError, "Host localhost not found", 1, false},
        {"does not resolve, forgotten at once", false, QNetworkReply::HostNotFoundError, "Host localhost not found", 4,
         false, 0ms},
        {"never answers", std::nullopt, QNetworkReply::OperationCanceledError, libraryTimeOut.message, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHostNameResolver resolver;
        resolver.setAnswer(c.answer);
        hostNames = &resolver;
        adjustSession = [&c](RemoteImageSession& session) { session.unresolvedHostMemory = c.remembered; };
        make();
        const int connectionsBefore = server.connections();
        const QUrl url(QStringLiteral("https://localhost:%1/p/a.jpg").arg(server.port()));
        const RemoteImageRequest r("p", RemoteImageRendition{"preview"}, 0, url, std::nullopt, std::nullopt,
                                   std::nullopt, std::nullopt, RemoteImagePersistence::none);
        const TransportFailure failure = transportFailure(load(r));
        pipeline.reset();
        if (c.expectedCode >= 0) {
            EXPECT_EQ(failure.code, c.expectedCode) << failure.message;
            EXPECT_EQ(failure.message, c.expectedMessage);
        } else {
            EXPECT_NE(failure.code, 0) << failure.message;
            EXPECT_NE(failure.code, QNetworkReply::HostNotFoundError) << failure.message;
        }
        EXPECT_EQ(resolver.hosts(), std::vector<std::string>(c.lookups, "localhost"));
        EXPECT_EQ(server.connections() > connectionsBefore, c.reachesServer);
        EXPECT_EQ(recordedPauses(), (std::vector<std::int64_t>{500, 1000, 2000}));
    }
}

// A request stopped while its host is being looked up ends at once and gives
// back its download slot; one still waiting when the pipeline shuts down is
// cancelled. Neither is kept by the lookup, which answers after the pipeline
// has gone.
TEST_F(RemoteImagePipelineTest, PendingHostLookupsKeepNothingOfTheirRequests) {
    scriptedHostNames.setAnswer(std::nullopt);
    hostNames = &scriptedHostNames;
    make(/*downloads=*/1);
    server.script("/b", {FaultResponse::ok(jpegBytes(64, 48))});
    const QUrl address(QStringLiteral("https://localhost:%1/p/a.jpg").arg(server.port()));
    const auto httpsRequest = [&](std::string item) {
        return RemoteImageRequest(std::move(item), RemoteImageRendition{"preview"}, 0, address, std::nullopt,
                                  std::nullopt, std::nullopt, std::nullopt, RemoteImagePersistence::none);
    };
    {
        std::stop_source source;
        const auto future = load(httpsRequest("a"), source.get_token());
        ASSERT_TRUE(FaultHttpServer::waitUntil([&] { return scriptedHostNames.hosts().size() == 1; }));
        source.request_stop();
        EXPECT_EQ(outcome(future), "cancelled");
    }
    // The only download slot is free again.
    EXPECT_EQ(outcome(load(request("/b"))), "image 64x48");
    EXPECT_TRUE(address.isDetached());

    std::atomic<bool> admitted = false;
    const auto waiting = load(httpsRequest("c"), {}, [&] { admitted = true; });
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] { return admitted.load(); }));
    pipeline.reset();
    EXPECT_EQ(outcome(waiting), "cancelled");
    EXPECT_TRUE(address.isDetached());
    // Both waited for the one lookup, which now answers to nobody.
    EXPECT_EQ(scriptedHostNames.hosts().size(), 1u);
    EXPECT_EQ(scriptedHostNames.answerHeld(true), 1u);
}

TEST_F(RemoteImagePipelineTest, TruncatedOrOversizedBodiesFailAndLeaveBothCachesEmpty) {
    const QByteArray image = jpegBytes(400, 300);
    auto closeDelimited = FaultResponse::ok(image);
    closeDelimited.framing = FaultResponse::Framing::close;
    closeDelimited.cutAfter = image.size() / 2;
    auto announcedTooLarge = FaultResponse::ok(image);
    announcedTooLarge.declaredLength = 4000;  // the limit below is 2000
    auto chunkCut = FaultResponse::ok(image);
    chunkCut.framing = FaultResponse::Framing::chunked;
    chunkCut.cutAfter = image.size() / 2;
    auto growsTooLarge = FaultResponse::ok(image);
    growsTooLarge.framing = FaultResponse::Framing::close;
    const struct {
        const char* name;
        FaultResponse response;
        std::string expected;
    } cases[] = {
        {"a JPEG cut short, delimited by the close", closeDelimited, "decodeFailed"},
        // Reported as a transport failure or as a short body, depending on
        // when the close is seen: never as an image.
        {"a chunk cut short", chunkCut, "no image"},
        {"a length above the limit", announcedTooLarge, "invalidImageData"},
        {"a body growing past the limit", growsTooLarge, "invalidImageData"},
    };
    // Every body here ends with the server's close or is refused on what it
    // announces; the fixture's short quiet limit would only turn a busy
    // machine's slow start into a timeout and a retry.
    adjustSession = [](RemoteImageSession& session) { session.transferTimeout = 30s; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        make(12, c.expected == "invalidImageData" ? 2000 : 1 << 20);
        const QString path = QStringLiteral("/%1").arg(&c - cases);
        server.script(path, {c.response});
        const std::string result = outcome(load(request(path, RemoteImagePersistence::required)));
        if (c.expected == "no image") {
            EXPECT_NE(result.rfind("image", 0), 0u) << result;
        } else {
            EXPECT_EQ(result, c.expected);
            // Not retried by the pipeline (the network library may resend a
            // request itself when a connection closes early).
            EXPECT_TRUE(recordedPauses().empty());
        }
        EXPECT_EQ(memory->count(), 0u);
        EXPECT_TRUE(disk->real.entries().empty());
    }
}

// A server that trickles forever never lets its transfer go quiet long enough
// for the inactivity limit: the overall deadline ends it, and its retries.
TEST_F(RemoteImagePipelineTest, ATricklingServerMeetsTheOverallDeadline) {
    adjustSession = [](RemoteImageSession& session) {
        session.transferTimeout = 2000ms;
        session.transferDeadline = 300ms;
    };
    make();
    adjustSession = nullptr;
    auto trickle = FaultResponse::ok(jpegBytes(400, 300));
    trickle.trickleBytes = 16;
    trickle.trickleInterval = 50ms;
    server.script("/slow", {trickle, trickle, trickle, trickle});
    const TransportFailure failure = transportFailure(load(request("/slow")));
    EXPECT_EQ(failure.code, QNetworkReply::TimeoutError) << failure.message;
    EXPECT_EQ(recordedPauses(), (std::vector<std::int64_t>{500, 1000, 2000}));
}

// Two bodies announced at 2000 bytes each cannot both be in flight under a
// total of 3000: whichever comes second fails, and is retried, while the
// first holds its share; once both have ended the share is free again.
TEST_F(RemoteImagePipelineTest, BytesInFlightHaveATotalCap) {
    adjustSession = [](RemoteImageSession& session) { session.maxBytesInFlight = 3000; };
    make();
    adjustSession = nullptr;
    auto stalled = FaultResponse::ok(QByteArray(2000, 'x'));
    stalled.stall = true;
    server.script("/a", {stalled, stalled, stalled, stalled});
    server.script("/b", {stalled, stalled, stalled, stalled});
    auto a = load(request("/a"));
    auto b = load(request("/b"));
    std::multiset<std::string> messages{transportFailure(a).message, transportFailure(b).message};
    EXPECT_EQ(messages.count("Too much image data is being received at once"), 1u)
        << *messages.begin() << " / " << *messages.rbegin();

    const QByteArray image = jpegBytes(64, 48);
    ASSERT_LT(image.size(), 3000);
    server.script("/c", {FaultResponse::ok(image)});
    EXPECT_EQ(outcome(load(request("/c"))), "image 64x48") << "nothing stays counted";
}

TEST_F(RemoteImagePipelineTest, CancellingDuringAPauseEndsAtOnce) {
    make(12, 1 << 20, /*firePauses=*/false);
    server.script("/a", {FaultResponse::withStatus(503)});
    std::stop_source stop;
    auto future = load(request("/a"), stop.get_token());
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] { return recordedPauses().size() == 1; }));
    stop.request_stop();
    EXPECT_EQ(outcome(future), "cancelled");
    EXPECT_EQ(server.requests("/a"), 1);
}

TEST_F(RemoteImagePipelineTest, PersistenceModes) {
    server.script("/a", {FaultResponse::ok(jpegBytes(64, 48))});
    // Deferred: delivered without a file, written afterwards.
    const auto deferred = load(request("/a", RemoteImagePersistence::deferred)).result();
    EXPECT_FALSE(deferred.fileURL);
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] { return disk->storesDone == 1; }));
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] {
        const auto hit = memory->image(request("/a").key);
        return hit && hit->fileURL;
    }));

    // Required: the memory hit has a file now, so no second write.
    const auto required = load(request("/a", RemoteImagePersistence::required)).result();
    ASSERT_TRUE(required.fileURL);
    EXPECT_TRUE(fs::exists(*required.fileURL));
    EXPECT_EQ(disk->stores, 1);
    EXPECT_EQ(server.requests("/a"), 1);

    // A memory hit without a file is skipped by a required request, which
    // reads the disk cache instead.
    memory->store(RemoteCachedImage(deferred.image, deferred.pixelSize, std::nullopt), request("/a").key);
    const auto fromDisk = load(request("/a", RemoteImagePersistence::required)).result();
    EXPECT_EQ(fromDisk.fileURL, required.fileURL);
    EXPECT_EQ(server.requests("/a"), 1);
}

TEST_F(RemoteImagePipelineTest, RequiredCallersShareOneWrite) {
    server.script("/a", {FaultResponse::ok(jpegBytes(64, 48))});
    disk->holdStores = true;
    std::atomic<int> admitted = 0;
    auto first = load(request("/a", RemoteImagePersistence::required));
    disk->entered.acquire();
    // The fetch has ended and its write is running: a later required request
    // for the key joins the write.
    auto second = load(request("/a", RemoteImagePersistence::required), {}, [&] { ++admitted; });
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] { return admitted == 1; }));
    disk->holdStores = false;
    disk->proceed.release();
    EXPECT_EQ(first.result().fileURL, second.result().fileURL);
    EXPECT_EQ(disk->stores, 1);
    EXPECT_EQ(server.requests("/a"), 1);
}

TEST_F(RemoteImagePipelineTest, DamagedFilesAreSkippedOrRemoved) {
    server.script("/a", {FaultResponse::ok(jpegBytes(64, 48))});
    const auto key = request("/a").key;
    disk->real.store("not an image", key, false);
    // A damaged local file falls through to the disk cache, whose damaged file
    // is removed before the image is downloaded.
    const fs::path local = fs::path(directory.path().toStdString()) / "local.jpg";
    std::ofstream(local) << "also not an image";
    auto r = request("/a");
    r.localFileURL = QUrl::fromLocalFile(QString::fromStdString(local.string()));
    EXPECT_EQ(outcome(load(r)), "image 64x48");
    EXPECT_EQ(server.requests("/a"), 1);
    EXPECT_FALSE(disk->real.entries().contains(key.stringValue()));

    // A readable local file is used without any request.
    const QByteArray other = jpegBytes(32, 16);
    std::ofstream(local, std::ios::binary | std::ios::trunc).write(other.constData(), other.size());
    auto localOnly = request("/b");
    localOnly.localFileURL = QUrl::fromLocalFile(QString::fromStdString(local.string()));
    const auto fromLocal = load(localOnly).result();
    EXPECT_EQ(fromLocal.fileURL, local);
    EXPECT_EQ(server.requests("/b"), 0);
}

TEST_F(RemoteImagePipelineTest, ClearCacheUnderLoadDeliversNothing) {
    make(/*downloads=*/12);
    auto held = FaultResponse::ok(jpegBytes(64, 48));
    held.gate = "hold";
    server.closeGate("hold");
    std::vector<QFuture<RemoteCachedImage>> futures;
    // One required download whose write is held inside the disk cache…
    server.script("/w", {FaultResponse::ok(jpegBytes(64, 48))});
    disk->holdStores = true;
    futures.push_back(load(request("/w", RemoteImagePersistence::required)));
    disk->entered.acquire();
    // …eleven more held by the server (the network library opens six
    // connections to one host and queues the rest)…
    for (int i = 0; i < 11; ++i) {
        const QString path = QStringLiteral("/g%1").arg(i);
        server.script(path, {held});
        futures.push_back(load(request(path, RemoteImagePersistence::required)));
    }
    // …one deferred download…
    server.script("/d", {held});
    futures.push_back(load(request("/d", RemoteImagePersistence::deferred)));
    // …and one queued for a delivery slot, all twelve being taken.
    server.script("/q", {FaultResponse::ok(jpegBytes(64, 48))});
    futures.push_back(load(request("/q", RemoteImagePersistence::required)));
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] { return server.heldAt("hold") == 6; }));

    auto cleared = pipeline->clearCache();
    // Every caller settles while the server still holds its responses and the
    // write is still held: nobody waits for the network or the disk.
    for (auto& future : futures) EXPECT_EQ(outcome(future), "cancelled");
    // (A queued download may still reach the server on a connection the
    // clearing freed, before its own abort: the held count only grows.)
    EXPECT_GE(server.heldAt("hold"), 6);
    EXPECT_EQ(server.requests("/q"), 0);

    disk->holdStores = false;
    disk->proceed.release();
    cleared.waitForFinished();
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] { return disk->storesDone == 1; }));
    EXPECT_EQ(folder(), std::set<std::string>{"index.json"});
    EXPECT_EQ(memory->count(), 0u);
    // Every held download is aborted (a queued one may reach the server on a
    // freed connection before its own abort, and counts too).
    EXPECT_TRUE(FaultHttpServer::waitUntil([&] { return server.clientAborts() >= 6; }));

    server.script("/w", {FaultResponse::ok(jpegBytes(64, 48))});
    EXPECT_EQ(outcome(load(request("/w"))), "image 64x48");
    EXPECT_EQ(server.requests("/w"), 2);
    server.releaseGate("hold");
}

TEST_F(RemoteImagePipelineTest, ThumbnailsAreStoredNoWiderThanTheirCap) {
    const struct {
        QSize downloaded;
        QSize stored;
        bool unchanged;
    } cases[] = {
        {{2000, 1000}, {500, 250}, false},
        {{1000, 2000}, {500, 1000}, false},
        {{400, 300}, {400, 300}, true},
    };
    for (const auto& c : cases) {
        const QString path = QStringLiteral("/t%1").arg(&c - cases);
        const QByteArray bytes = jpegBytes(c.downloaded.width(), c.downloaded.height());
        server.script(path, {FaultResponse::ok(bytes)});
        const auto image = load(request(path, RemoteImagePersistence::required, {}, "thumbnail", 500)).result();
        ASSERT_TRUE(image.fileURL);
        EXPECT_EQ(image.image.size(), c.stored);
        std::ifstream in(*image.fileURL, std::ios::binary);
        const QByteArray stored = QByteArray::fromStdString(std::string(std::istreambuf_iterator<char>(in), {}));
        QBuffer buffer;
        buffer.setData(stored);
        QImageReader reader(&buffer);
        EXPECT_EQ(reader.size(), c.stored);
        EXPECT_EQ(reader.format(), "jpeg");
        EXPECT_EQ(stored == bytes, c.unchanged);
    }
}

TEST_F(RemoteImagePipelineTest, CachedFilesColoursAndPeeks) {
    server.script("/a", {FaultResponse::ok(jpegBytes(64, 48))});
    server.script("/b", {FaultResponse::ok(jpegBytes(64, 48))});
    // Only in memory: no file.
    const auto memoryOnly = load(request("/a")).result();
    EXPECT_EQ(pipeline->cachedFileURL(request("/a")).result(), std::nullopt);
    EXPECT_EQ(pipeline->peekMemoryCachedImage("a", RemoteImageRendition{"preview"}, 0).cacheKey(),
              memoryOnly.image.cacheKey());
    EXPECT_TRUE(pipeline->peekMemoryCachedImage("a", RemoteImageRendition{"preview"}, 1).isNull());

    // Colours are recorded for thumbnails only.
    load(request("/a", RemoteImagePersistence::required, {}, "thumbnail")).waitForFinished();
    load(request("/b", RemoteImagePersistence::required, {}, "preview")).waitForFinished();
    EXPECT_TRUE(pipeline->averageColorHex("a").result().has_value());
    EXPECT_FALSE(pipeline->averageColorHex("b").result().has_value());
    EXPECT_TRUE(pipeline->cachedFileURL(request("/b")).result().has_value());

    // A damaged disk file gives nothing and loses its entry.
    disk->real.store("damaged", request("/b").key, false);
    EXPECT_EQ(pipeline->cachedFileURL(request("/b")).result(), std::nullopt);
    EXPECT_FALSE(disk->real.entries().contains(request("/b").key.stringValue()));

    pipeline->clearCache().waitForFinished();
    EXPECT_TRUE(pipeline->peekMemoryCachedImage("a", RemoteImageRendition{"preview"}, 0).isNull());
    EXPECT_EQ(pipeline->cachedFileURL(request("/a", {}, {}, "thumbnail")).result(), std::nullopt);
}

// More disk hits than decode slots: each freed slot goes straight to the
// next waiting decode, callers cancelled while their decode waits settle at
// once, and no more decodes than slots ever run together.
TEST_F(RemoteImagePipelineTest, DiskHitsBeyondTheDecodeSlots) {
    constexpr int count = 24;
    const auto diskRequest = [&](int i) {
        return request(QStringLiteral("/k%1").arg(i), RemoteImagePersistence::deferred, std::nullopt, "thumbnail");
    };
    for (int i = 0; i < count; ++i) disk->real.store(jpegBytes(40 + i, 30), diskRequest(i).key, false);

    std::atomic<int> running = 0, most = 0, started = 0;
    std::counting_semaphore<4 * count> go{0};
    const RemoteImageDecoder counting{[&](const RemoteImageSource& source, std::optional<std::int64_t> width) {
        const int now = ++running;
        for (int seen = most; now > seen && !most.compare_exchange_weak(seen, now);) {}
        ++started;
        go.acquire();
        QImage image = RemoteImageDecoder::imageIO().decode(source, width);
        --running;
        return image;
    }};
    pipeline.reset();
    RemoteImagePipeline::Configuration configuration;
    configuration.memoryCache = memory;
    configuration.diskCache = disk;
    configuration.limiter = std::make_shared<RemotePriorityTaskLimiter>(12);
    configuration.maxConcurrentDecodes = 2;
    configuration.decoder = &counting;
    pipeline = std::make_unique<RemoteImagePipeline>(std::move(configuration));
    // Whatever happens below, no decode stays blocked and the pipeline goes
    // before the decoder it uses.
    struct Finally {
        std::function<void()> run;
        ~Finally() { run(); }
    } finally{[&] {
        go.release(count);
        pipeline.reset();
    }};

    std::vector<std::stop_source> stops(count);
    std::vector<QFuture<RemoteCachedImage>> futures;
    for (int i = 0; i < count; ++i) futures.push_back(load(diskRequest(i), stops[i].get_token()));
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] { return started == 2; }));
    // Every third caller gives up while its decode waits for a slot.
    for (int i = 5; i < count; i += 3) stops[i].request_stop();
    for (int i = 5; i < count; i += 3) EXPECT_EQ(outcome(futures[i]), "cancelled") << i;
    go.release(count);
    for (int i = 0; i < count; ++i) {
        if (i >= 5 && (i - 5) % 3 == 0) continue;
        EXPECT_EQ(outcome(futures[i]), "image " + std::to_string(40 + i) + "x30") << i;
        const auto hit = memory->image(diskRequest(i).key);
        ASSERT_TRUE(hit) << i;
        EXPECT_EQ(hit->fileURL, disk->real.fileURL(diskRequest(i).key)) << i;
    }
    EXPECT_EQ(most, 2);
    EXPECT_LE(started, count);
    EXPECT_EQ(server.requests(), 0);
}

TEST(RemoteImagePipelineDecodes, DefaultIsTwoOrTheProcessorsLessTwo) {
    const std::pair<std::int64_t, std::int64_t> cases[] = {{1, 2}, {4, 2}, {5, 3}, {16, 14}};
    for (const auto& [processors, decodes] : cases) {
        EXPECT_EQ(RemoteImagePipeline::defaultMaxConcurrentDecodes(processors), decodes) << processors;
    }
}

TEST_F(RemoteImagePipelineTest, ShutdownSettlesEveryCaller) {
    auto held = FaultResponse::ok(jpegBytes(64, 48));
    held.gate = "hold";
    server.closeGate("hold");
    server.script("/a", {held});
    auto future = load(request("/a"));
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] { return server.heldAt("hold") == 1; }));
    pipeline->shutdown();
    EXPECT_EQ(outcome(future), "cancelled");
    EXPECT_EQ(outcome(load(request("/a"))), "cancelled");
    server.releaseGate("hold");
}

}  // namespace
}  // namespace ovra
