// The gallery grid loading real thumbnails through the image pipeline from a
// loopback server, with the admission gate's safety delay under the test's
// control: the first screenful goes first, the delay opens the gate when the
// server is slow, and cards scrolled away before it opens never ask.
#include <gtest/gtest.h>

#include <QApplication>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>
#include <map>
#include <set>

#include "FaultHttpServer.hpp"
#include "catalog/Artwork.hpp"
#include "fastimagepipeline/RemoteDiskImageCache.hpp"
#include "gallery/CardController.hpp"
#include "gallery/CardTextMeasurer.hpp"
#include "gallery/GalleryScrollView.hpp"
#include "gallery/model/GalleryThumbnailGate.hpp"
#include "services/images/ImagePipeline.hpp"
#include "support/LoopbackRenditionResolver.hpp"

namespace ovra {
namespace {

using testsupport::FaultHttpServer;
using testsupport::FaultResponse;
using testsupport::jpegBytes;
using testsupport::LoopbackRenditionResolver;

// The safety delay fires only when the test says so.
class ManualGateTimer final : public GateTimer {
public:
    explicit ManualGateTimer(std::function<void()>* slot) : slot_(slot) {}
    void start(std::chrono::nanoseconds, std::function<void()> fire) override { *slot_ = std::move(fire); }

private:
    std::function<void()>* slot_;
};

GalleryScrollView::CardTexts plainTexts() {
    GalleryScrollView::CardTexts t;
    t.measure = [](const Artwork&, AppLanguage) {
        return ArtworkCardTextWidths{CardTextMeasurer::width(QStringLiteral("T"), CardTextMeasurer::titleFont()),
                                     CardTextMeasurer::width(QStringLiteral("C"), CardTextMeasurer::captionFont())};
    };
    t.text = [](const Artwork&, bool title) { return title ? QStringLiteral("T") : QStringLiteral("C"); };
    t.titleLine = [](const Artwork&) { return QStringLiteral("T"); };
    return t;
}

int indexOf(const QString& path) {
    // "/g<index>/thumbnail"
    return path.section(QLatin1Char('/'), 1, 1).mid(1).toInt();
}

class GalleryThumbnailLoopback : public testing::Test {
protected:
    GalleryThumbnailLoopback() {
        artworks.resize(300);
        for (std::size_t i = 0; i < artworks.size(); ++i) {
            auto& a = artworks[i];
            a.id = "g" + std::to_string(i);
            a.imageURL = *Url::parse("https://example.org/" + a.id + ".jpg");
            a.thumbnailURL = *Url::parse("https://example.org/" + a.id + ".jpg?width=500");
            a.imageWidth = 500;
            a.imageHeight = 400 + std::int64_t(i * 53 % 300);
            server.script(QString::fromStdString("/" + a.id + "/thumbnail"), {FaultResponse::ok(jpegBytes(50, 40))});
        }
    }

    FaultResponse heldJpeg() const {
        FaultResponse response = FaultResponse::ok(jpegBytes(50, 40));
        response.gate = QStringLiteral("slow");
        return response;
    }

    void start(bool slowServer) {
        if (slowServer) {
            server.closeGate(QStringLiteral("slow"));
            for (const auto& a : artworks)
                server.script(QString::fromStdString("/" + a.id + "/thumbnail"), {heldJpeg()});
        }
        ImagePipeline::Components components;
        components.session = ImagePipeline::makeDefaultSession();
        components.memoryCache = std::make_shared<RemoteMemoryImageCache>(50'000'000);
        components.diskCache = std::make_shared<RemoteDiskImageCache>(
            std::filesystem::path(directory.path().toStdString()) / "ImageCache");
        components.limiter = std::make_shared<RemotePriorityTaskLimiter>(12);
        components.urlResolver = std::make_shared<LoopbackRenditionResolver>(server);
        components.maxConcurrentDecodes = 2;
        components.pause = retryPause;
        pipeline = std::make_unique<ImagePipeline>(std::move(components));

        auto pointers = std::make_shared<std::vector<const Artwork*>>();
        for (const auto& a : artworks) pointers->push_back(&a);
        view = std::make_unique<GalleryScrollView>(pipeline.get(), plainTexts(), nullptr,
                                                   std::make_unique<ManualGateTimer>(&fireSafetyDelay));
        view->resize(1100, 1600);  // more than 15 cards in the mount window
        view->setArtworks({pointers, 1}, 90);
        view->show();
    }

    ~GalleryThumbnailLoopback() override {
        server.releaseGate(QStringLiteral("slow"));
        view.reset();
        if (pipeline) pipeline->shutdown();
    }

    std::vector<QString> requested() const { return server.requestPaths(); }

    QTemporaryDir directory;
    FaultHttpServer server;
    std::vector<Artwork> artworks;
    std::unique_ptr<ImagePipeline> pipeline;
    std::function<void()> fireSafetyDelay;
    // The pipeline's pause before a retry; empty: real timers.
    RemoteImagePipeline::PauseScheduler retryPause;
    std::unique_ptr<GalleryScrollView> view;
};

TEST_F(GalleryThumbnailLoopback, FifteenAdmissionsLetTheRestThroughFirstScreenfulFirst) {
    start(false);
    ASSERT_GT(view->mountedCount(), 30u);
    const std::size_t mounted = view->mountedCount();
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] { return std::size_t(server.requests()) >= mounted; }));
    EXPECT_TRUE(view->gate()->isOpen());

    // Twelve downloads run at once: the first twelve requests the server saw
    // are foreground cards, since later cards wait for the fifteenth admission.
    const auto paths = requested();
    for (std::size_t i = 0; i < 12; ++i) EXPECT_LT(indexOf(paths[i]), 15) << paths[i].toStdString();
    std::set<int> foreground;
    for (const auto& path : paths)
        if (indexOf(path) < 15) foreground.insert(indexOf(path));
    EXPECT_EQ(foreground.size(), 15u);

    // Every mounted card ends with its picture; nobody asked twice.
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] {
        QApplication::processEvents();
        for (std::size_t i = 0; i < artworks.size(); ++i)
            if (const auto* card = view->card(artworks[i].id); card && card->phase() != CardController::Phase::loaded)
                return false;
        return true;
    }));
    std::set<QString> unique(paths.begin(), paths.end());
    EXPECT_EQ(unique.size(), paths.size());
}

TEST_F(GalleryThumbnailLoopback, SafetyDelayOpensTheGateWhileTheServerIsSlow) {
    start(true);
    // The foreground downloads sit at the server (twelve admitted, three
    // waiting for a slot): fewer than fifteen admissions.
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] { return server.heldAt(QStringLiteral("slow")) > 0; }));
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    EXPECT_FALSE(view->gate()->isOpen());
    EXPECT_TRUE(view->gate()->isTimeoutArmed());
    for (const auto& path : requested()) EXPECT_LT(indexOf(path), 15) << path.toStdString();
    ASSERT_TRUE(fireSafetyDelay);

    fireSafetyDelay();
    EXPECT_TRUE(view->gate()->isOpen());
    server.releaseGate(QStringLiteral("slow"));
    const std::size_t mounted = view->mountedCount();
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] { return std::size_t(server.requests()) >= mounted; }));
    std::set<int> seen;
    for (const auto& path : requested()) seen.insert(indexOf(path));
    for (std::size_t i = 0; i < artworks.size(); ++i)
        if (view->card(artworks[i].id)) {
            EXPECT_TRUE(seen.count(int(i))) << i;
        }
}

TEST_F(GalleryThumbnailLoopback, CardsScrolledAwayBeforeTheGateOpensNeverAsk) {
    start(true);
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] { return server.heldAt(QStringLiteral("slow")) > 0; }));
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
    ASSERT_FALSE(view->gate()->isOpen());
    std::vector<int> waiting;
    for (std::size_t i = 15; i < artworks.size(); ++i)
        if (view->card(artworks[i].id)) waiting.push_back(int(i));
    ASSERT_FALSE(waiting.empty());

    // Far down: the waiting cards unmount before the gate opens.
    for (int page = 0; page < 12; ++page) {
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        for (int i = 0; i < 10; ++i) QApplication::processEvents();
    }
    for (int i : waiting) ASSERT_EQ(view->card(artworks[std::size_t(i)].id), nullptr) << i;

    fireSafetyDelay();
    server.releaseGate(QStringLiteral("slow"));
    // Every card of the new window asks once the gate is open.
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] {
        std::set<int> seen;
        for (const auto& path : requested()) seen.insert(indexOf(path));
        for (std::size_t i = 0; i < artworks.size(); ++i)
            if (view->card(artworks[i].id) && !seen.count(int(i))) return false;
        return true;
    }));
    for (int i = 0; i < 50; ++i) QApplication::processEvents();
    std::set<int> seen;
    for (const auto& path : requested()) seen.insert(indexOf(path));
    for (int i : waiting) EXPECT_FALSE(seen.count(i)) << i;
}

// A picture the network did not answer for shows the offline sign even
// while the network monitor says nothing is wrong; an answer that is no
// picture (a missing file) does not.
TEST_F(GalleryThumbnailLoopback, CardsTheNetworkDidNotAnswerForAreMarkedUnreachable) {
    FaultResponse dropped = FaultResponse::ok(jpegBytes(50, 40));
    dropped.cutAfter = 0;
    dropped.reset = true;
    for (std::size_t i = 0; i < artworks.size(); ++i)
        server.script(QString::fromStdString("/" + artworks[i].id + "/thumbnail"),
                      {i % 2 == 0 ? dropped : FaultResponse::withStatus(404)});
    // A dropped connection is retried after pauses of 0.5, 1 and 2 s, each
    // holding one of the twelve download slots: in real time the ~35
    // dropped cards of the mount window need more than ten seconds before
    // the last gives up. The pauses end at once here; the retries still run.
    retryPause = [](std::chrono::milliseconds, std::function<void()> fire) { fire(); };
    start(false);
    const auto allFailed = [&] {
        QApplication::processEvents();
        if (!view->gate()->isOpen() && fireSafetyDelay) fireSafetyDelay();
        std::size_t count = 0;
        for (const auto& a : artworks)
            if (const auto* card = view->card(a.id)) {
                if (card->phase() != CardController::Phase::failed) return false;
                ++count;
            }
        return count > 0;
    };
    ASSERT_TRUE(FaultHttpServer::waitUntil(allFailed));
    for (std::size_t i = 0; i < artworks.size(); ++i)
        if (const auto* card = view->card(artworks[i].id)) {
            EXPECT_EQ(card->failedUnreachable(), i % 2 == 0) << artworks[i].id;
            // A missing file is an answer: nobody asks for it again.
            if (i % 2 == 1) EXPECT_EQ(server.requests(QString::fromStdString("/" + artworks[i].id + "/thumbnail")), 1);
        }
}

// Offline, the pictures fail once each and say so; scrolling them away
// and back asks nobody again; the network's return asks once more for the
// cards on screen, and they load.
TEST_F(GalleryThumbnailLoopback, OfflineCardsAskOnceAndAgainOnlyWhenTheNetworkReturns) {
    for (const auto& a : artworks)
        server.script(QString::fromStdString("/" + a.id + "/thumbnail"), {FaultResponse::withStatus(404)});
    start(false);
    view->setOffline(true, QStringLiteral("Offline"));
    const auto allMounted = [&](CardController::Phase phase) {
        QApplication::processEvents();
        if (!view->gate()->isOpen() && fireSafetyDelay) fireSafetyDelay();
        std::size_t count = 0;
        for (const auto& a : artworks)
            if (const auto* card = view->card(a.id)) {
                if (card->phase() != phase) return false;
                ++count;
            }
        return count > 0;
    };
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] { return allMounted(CardController::Phase::failed); }));
    const int whileOffline = server.requests();
    const std::size_t firstMount = view->mountedCount();
    EXPECT_EQ(std::size_t(whileOffline), firstMount) << "one request per card";

    // Far down and back up: every card remounts, and none asks again.
    for (const int position : {view->verticalScrollBar()->maximum(), 0}) {
        view->verticalScrollBar()->setValue(position);
        for (int i = 0; i < 20; ++i) QApplication::processEvents();
    }
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] { return allMounted(CardController::Phase::failed); }));
    for (int i = 0; i < 50; ++i) QApplication::processEvents();
    std::set<QString> askedBeforeReturn;
    for (const auto& path : requested()) askedBeforeReturn.insert(path);
    const int afterRemount = server.requests();
    // Cards mounted for the first time far down asked once each; the first
    // screenful, remounted, did not ask again.
    EXPECT_EQ(std::size_t(afterRemount), askedBeforeReturn.size()) << "no artwork asked twice";

    // Back online: the mounted cards ask once more and load.
    for (const auto& a : artworks)
        server.script(QString::fromStdString("/" + a.id + "/thumbnail"), {FaultResponse::ok(jpegBytes(50, 40))});
    view->setOffline(false, QString());
    ASSERT_TRUE(FaultHttpServer::waitUntil([&] { return allMounted(CardController::Phase::loaded); }));
    for (int i = 0; i < 50; ++i) QApplication::processEvents();
    std::map<QString, int> askedAfterReturn;
    const auto paths = requested();
    for (std::size_t i = std::size_t(afterRemount); i < paths.size(); ++i) ++askedAfterReturn[paths[i]];
    std::size_t mountedAsked = 0;
    for (const auto& a : artworks)
        if (view->card(a.id)) {
            const QString path = QString::fromStdString("/" + a.id + "/thumbnail");
            EXPECT_EQ(askedAfterReturn[path], 1) << a.id;
            askedAfterReturn.erase(path);
            ++mountedAsked;
        }
    EXPECT_EQ(mountedAsked, view->mountedCount());
    // A card mounted and gone again while offline may have sent its request
    // just before it went; on a busy machine that request reaches the server
    // only now. It is still that card's one and only request.
    for (const auto& [path, count] : askedAfterReturn) {
        EXPECT_EQ(count, 1) << path.toStdString();
        EXPECT_FALSE(askedBeforeReturn.count(path)) << path.toStdString() << " asked twice";
    }
}

}  // namespace
}  // namespace ovra
