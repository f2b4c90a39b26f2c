/*
 * Builds an AppState whose contexts, guide and highlights are made in memory and whose historical
 * image loads stay open as promises. startViewers edits the fake artworks, replaces three loaders
 * in the environment and two image services, and creates the state last, so changes to workImages
 * or workLenses must come before that call. A test then ends image loads by their index in the
 * request list. On destruction, loads still pending are cancelled before the world's members go
 * away.
 */
#pragma once
// A detail world with curated content for the viewers: a work context and a
// movement context for a0, a historical force listing a0 and a1, a guide for
// one attribute, historical images whose loads wait for the test, and the
// artwork "view-of-delft" held by a museum that has a place.

#include <QPromise>

#include "../detail/DetailTestWorld.hpp"
#include "content/ArtworkAttributeGuideCatalog.hpp"
#include "content/ArtworkContextCatalog.hpp"

namespace ovra::viewertest {

using detailtest::DetailWorld;
using detailtest::text;

// Historical images wait until the test finishes them.
class GatedHistorical final : public HistoricalSourceImageProviding {
public:
    // Entries stay in the list after they end, so an index passed to finish or fail keeps its
    // meaning.
    struct Request {
        std::string id;
        int width = 0;
        std::shared_ptr<QPromise<QImage>> promise;
    };
    std::vector<Request> requests;

    // Records the load and returns a future that ends through finish, fail or a stop. If the token
    // is already stopped, std::stop_callback runs its function inside its constructor, so the
    // returned future has already ended with CancellationError.
    QFuture<QImage> image(const HistoricalSourceImage& source, int width, ImageLoadPriority,
                          std::stop_token stop) override {
        auto promise = std::make_shared<QPromise<QImage>>();
        promise->start();
        requests.push_back({source.id, width, promise});
        // A stop_callback can be neither copied nor moved, hence the unique_ptr. It must be kept,
        // since destroying it unregisters it and a later stop would no longer reach the promise.
        callbacks.push_back(std::make_unique<std::stop_callback<std::function<void()>>>(
            stop, std::function<void()>([promise] { cancel(*promise); })));
        return promise->future();
    }
    // Counts ended loads too: the same id asked for at two widths gives 2.
    int count(const std::string& id) const {
        return int(std::count_if(requests.begin(), requests.end(), [&](const Request& r) { return r.id == id; }));
    }
    // A load that has already ended is left alone, so a test may run this over the whole list
    // again and again. An index past the end throws from at().
    void finish(std::size_t index, const QImage& image) {
        auto& p = *requests.at(index).promise;
        if (p.future().isFinished()) return;
        p.addResult(image);
        p.finish();
    }
    void fail(std::size_t index) {
        auto& p = *requests.at(index).promise;
        if (p.future().isFinished()) return;
        p.setException(std::make_exception_ptr(std::runtime_error("offline")));
        p.finish();
    }
    // Static, so the stop callback holds just the promise and no pointer to this object. The check
    // matters because a stop can arrive after the load has finished.
    static void cancel(QPromise<QImage>& p) {
        if (p.future().isFinished()) return;
        p.setException(std::make_exception_ptr(CancellationError()));
        p.finish();
    }
    void cancelAll() {
        for (auto& r : requests) cancel(*r.promise);
    }
    std::vector<std::unique_ptr<std::stop_callback<std::function<void()>>>> callbacks;
};

inline HistoricalSourceImage historicalImage(std::string id, std::int64_t w, std::int64_t h,
                                             std::string sourcePage = "https://example.org/print") {
    HistoricalSourceImage image;
    image.id = std::move(id);
    image.title = text("A print of the harbour", "港の版画");
    image.caption = text("Engraved a few years before the painting.", "絵の数年前に刷られた版画。");
    // Uses image.id because the id parameter has been moved from: "tall" gives a path ending in
    // tall.jpg.
    image.imageURL = *Url::parse("https://example.org/" + image.id + ".jpg");
    image.imageWidth = w;
    image.imageHeight = h;
    image.sourcePageURL = *Url::parse(sourcePage);
    image.sourcePublisher = "Example Library";
    image.attribution = "Unknown engraver";
    image.license = ArtworkLicense::publicDomain;
    return image;
}

// Lens i is paired with source "s" + i, and the kinds repeat after seven, so lens 7 has kind 0
// again. The images go to lens 0 alone.
inline ArtworkContext context(const std::string& name, int lenses, std::vector<HistoricalSourceImage> images = {}) {
    ArtworkContext c;
    c.period = text("1600–1700", "1600〜1700年");
    c.overview = text("Overview of " + name + ".", name + "の概要。");
    for (int i = 0; i < lenses; ++i) {
        ArtworkContext::Lens lens;
        lens.id = name + "-lens" + std::to_string(i);
        lens.kind = ArtworkContext::LensKind(i % 7);
        lens.title = text("Lens " + std::to_string(i), "視点" + std::to_string(i));
        lens.body = text("Body " + std::to_string(i) + ".", "本文" + std::to_string(i) + "。");
        // No source has the id "missing", so each lens has one reference that resolves and one
        // that does not.
        lens.sourceIDs = {"s" + std::to_string(i), "missing"};
        if (i == 0) lens.historicalImages = images;
        c.lenses.push_back(lens);
        SourceLink link;
        link.id = "s" + std::to_string(i);
        link.title = "Record " + std::to_string(i);
        link.publisher = "Publisher " + std::to_string(i);
        // Source 1 gets a link that is no web page, so this case needs at least two lenses.
        link.url = *Url::parse(i == 1 ? "javascript:alert(1)" : "https://example.org/record" + std::to_string(i));
        c.sources.push_back(link);
    }
    return c;
}

struct ViewerWorld : DetailWorld {
    std::shared_ptr<GatedHistorical> historical = std::make_shared<GatedHistorical>();
    std::vector<HistoricalSourceImage> workImages{historicalImage("tall", 1000, 4000),
                                                  historicalImage("wide", 4000, 1000, "file:///etc/passwd")};
    int workLenses = 3;

    void startViewers() {
        // Value 1 appears twice, and the guide below covers that value alone, leaving value 0
        // without one.
        world.artworks[0].attributes = {ArtworkAttribute(1), ArtworkAttribute(0), ArtworkAttribute(1)};
        world.artworks[0].themes = {};
        world.artworks.push_back(fakes::artwork("view-of-delft"));
        world.artworks.back().museumId = "walters-art-museum";
        AppStateEnvironment e = world.environment();
        // The loader captures copies, so later edits to workImages do not reach it.
        auto images = workImages;
        const int lensCount = workLenses;
        e.resources.loadContexts = [images, lensCount](const ArtworkCatalog&) {
            ArtworkHistoricalForce force;
            force.id = "trade";
            force.title = text("Trade", "交易");
            force.artworkIDs = {"a0", "a1"};
            force.context = context("trade", 2);
            return std::make_shared<const ArtworkContextCatalog>(
                ArtworkContextCatalog::currentSchemaVersion,
                ArtworkContextCatalog::ContextsByArtworkID{{"a0", context("work", lensCount, images)}},
                ArtworkContextCatalog::ContextsByMovement{{Movement::renaissance, context("movement", 3)}},
                std::vector<ArtworkHistoricalForce>{force});
        };
        e.resources.loadAttributeGuides = [] {
            ArtworkAttributeGuide guide;
            guide.attribute = ArtworkAttribute(1);
            guide.look = text("Look.", "見る。");
            guide.meaning = text("Meaning.", "意味。");
            guide.history = text("History.", "歴史。");
            guide.bearers = {{"b", text("Someone", "誰か"), text("Carries it.", "持つ。")}};
            guide.question = text("What do you see?", "何が見えますか。");
            SourceLink good{"g", "Good", "Museum", *Url::parse("https://example.org/guide")};
            SourceLink bad{"j", "Script", "Nobody", *Url::parse("javascript:alert(1)")};
            guide.sources = {good, bad};
            return std::make_shared<const ArtworkAttributeGuideCatalog>(std::vector<ArtworkAttributeGuide>{guide});
        };
        auto h = highlights;
        auto s = highlightSources;
        e.resources.loadHighlights = [h, s] {
            return std::make_shared<const ArtworkHighlightCatalog>(
                ArtworkHighlightCatalog::HighlightsByArtworkID{{"a0", h}},
                ArtworkHighlightCatalog::SourcesByArtworkID{{"a0", s}});
        };
        AppStateServices services = world.services();
        services.artworkImages = images_();
        services.historicalImages = historical;
        state = std::make_unique<AppState>(e, services);
    }
    // Inside startViewers a local named images hides the inherited member, which this accessor
    // still reaches.
    std::shared_ptr<detailtest::GatedImages> images_() { return this->images; }

    // Runs while the members and the base are still alive, so whatever reacts to the cancelled
    // loads still finds them.
    ~ViewerWorld() {
        historical->cancelAll();
        settle();
    }
};

}  // namespace ovra::viewertest
