/*
 * Lets a test decide when each preview ends and read back in what order the images were asked for.
 * Requests from the views land in a list of open promises and a text log; the test then finishes,
 * fails or cancels them by index and runs the event loop with settle() so that the results arrive.
 * The world must be started before its state, catalogue or window is used, and opening the window
 * comes after that. On the way out the pending promises are ended first, then the window is
 * deleted, and the state goes last.
 */
#pragma once
// A running application state over fakes for the detail overlay's tests: an
// image provider whose previews wait until the test releases them, highlights
// and relations for the first artworks, and a main window bound to the state.

#include <QApplication>
#include <QPromise>
#include <QTest>

#include <map>
#include <memory>

#include "composition/MainWindowBinding.hpp"
#include "content/ArtworkHighlightCatalog.hpp"
#include "content/ArtworkRelationCatalog.hpp"
#include "composition/ArtworkDetailHost.hpp"
#include "detail/ArtworkDetailOverlay.hpp"
#include "mainwindow/MainWindow.hpp"
#include "support/AppStateFakes.hpp"
#include "ui/WaitFor.hpp"

namespace ovra::detailtest {

// Previews wait for the test; memory holds what the test puts there.
class GatedImages final : public ArtworkImageProviding {
public:
    // One entry per request, appended in order, so its index is what finishPreview() and
    // failPreview() take. The stop token is kept so a test can see whether the caller gave the
    // load up.
    struct Request {
        std::string artworkId;
        std::shared_ptr<QPromise<CachedImage>> promise;
        std::stop_token stop;
    };
    std::map<std::string, QImage> memoryPreviews;
    std::map<std::string, QImage> memoryThumbnails;
    std::vector<Request> previews;
    std::vector<std::string> log;
    // Read when a request arrives, so changing it does not affect requests already open.
    bool honoursStop = true;

    QFuture<CachedImage> thumbnail(const Artwork& artwork, ImageLoadPriority, std::function<void()>,
                                   std::stop_token) override {
        // Offline: every thumbnail fails at once.
        log.push_back("thumbnail " + artwork.id);
        // The promise may be local because it is finished before returning; the future shares its
        // result and keeps it.
        QPromise<CachedImage> promise;
        promise.start();
        promise.setException(std::make_exception_ptr(std::runtime_error("offline")));
        promise.finish();
        return promise.future();
    }
    QFuture<CachedImage> preview(const Artwork& artwork, ImageLoadPriority, int, std::stop_token stop) override {
        log.push_back("preview " + artwork.id);
        // Shared between the list entry and the stop callback, so the promise stays in place when
        // the vector grows.
        auto promise = std::make_shared<QPromise<CachedImage>>();
        promise->start();
        previews.push_back({artwork.id, promise, stop});
        // Like the pipeline: a stopped request ends as cancelled at once
        // (unless the test wants late results).
        if (honoursStop)
            callbacks.push_back(std::make_unique<std::stop_callback<std::function<void()>>>(
                stop, std::function<void()>([promise] { cancel(*promise); })));
        return promise->future();
    }
    // Joins the same queue and is logged as a preview, so it also takes up an index in previews.
    QFuture<CachedImage> inspectionImage(const Artwork& a, ImageLoadPriority p, int w, std::stop_token s) override {
        return preview(a, p, w, s);
    }
    // This lookup and the thumbnail one below leave no trace in the log; only
    // peekMemoryCachedImage() records its calls.
    std::optional<QImage> peekMemoryCachedPreview(const std::string& id, int) override {
        return find(memoryPreviews, id);
    }
    std::optional<QImage> peekMemoryCachedThumbnail(const std::string& id) override {
        return find(memoryThumbnails, id);
    }
    // The bucket is logged but does not affect the lookup. A call for a1 with rendition thumbnail
    // and bucket 0 logs "peek thumbnail a1 0", and any rendition other than preview searches the
    // thumbnails.
    std::optional<QImage> peekMemoryCachedImage(const std::string& id, const std::string& rendition,
                                                int bucket) override {
        log.push_back("peek " + rendition + " " + id + " " + std::to_string(bucket));
        return rendition == "preview" ? find(memoryPreviews, id) : find(memoryThumbnails, id);
    }
    QFuture<std::optional<std::string>> averageColorHex(const std::string&) override {
        QPromise<std::optional<std::string>> p;
        p.start();
        p.addResult(std::nullopt);
        p.finish();
        return p.future();
    }

    // Finishes the preview request `index` with an image of one colour.
    void finishPreview(std::size_t index, QColor color) {
        QImage image(300, 200, QImage::Format_RGB32);
        image.fill(color);
        auto& promise = *previews.at(index).promise;
        // A request that was already cancelled or finished is left as it is, so a test may call
        // this after a stop. An index that was never requested throws from at().
        if (promise.future().isFinished()) return;
        promise.addResult(CachedImage{image, QSizeF(300, 200), std::nullopt});
        promise.finish();
    }
    void failPreview(std::size_t index) {
        auto& promise = *previews.at(index).promise;
        if (promise.future().isFinished()) return;
        promise.setException(std::make_exception_ptr(std::runtime_error("offline")));
        promise.finish();
    }
    // Cancellation is delivered as a CancellationError exception, which a caller can tell apart
    // from the runtime_error of failPreview(). It is static, so the stop callback needs only the
    // promise and not the provider.
    static void cancel(QPromise<CachedImage>& promise) {
        if (promise.future().isFinished()) return;
        promise.setException(std::make_exception_ptr(CancellationError()));
        promise.finish();
    }
    // Ends what is still waiting (before the views go).
    void cancelAll() {
        // Finished requests are skipped, so calling this in a test's teardown and again in the
        // world's destructor does no harm.
        for (auto& r : previews) cancel(*r.promise);
    }
    // Held by pointer because a stop_callback can be neither copied nor moved. Each must outlive
    // its request's wait, since destroying it unregisters the cancellation.
    std::vector<std::unique_ptr<std::stop_callback<std::function<void()>>>> callbacks;

private:
    static std::optional<QImage> find(const std::map<std::string, QImage>& map, const std::string& id) {
        auto it = map.find(id);
        if (it == map.end()) return std::nullopt;
        return it->second;
    }
};

inline QImage solid(QColor color, int w = 300, int h = 200) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

inline LocalizedText text(std::string en, std::string ja = "") { return LocalizedText{std::move(en), std::move(ja)}; }

// Members are destroyed in reverse, so the binding goes before the state it refers to, and the
// state before the fakes in world.
struct DetailWorld {
    fakes::World world;
    // Kept under its concrete type, so tests can still reach the log and the promises after the
    // state has received the same object as its provider.
    std::shared_ptr<GatedImages> images = std::make_shared<GatedImages>();
    std::unique_ptr<AppState> state;
    std::unique_ptr<MainWindowBinding> binding;
    QPointer<MainWindow> window;
    std::vector<ArtworkHighlight> highlights;
    std::vector<ArtworkHighlightSource> highlightSources;
    std::vector<ArtworkRelation> relations;

    DetailWorld() {
        // a0 has three highlights (the third without a usable point) and two relations.
        for (int i = 0; i < 3; ++i) {
            ArtworkHighlight h;
            h.id = "h" + std::to_string(i);
            h.x = 0.2 + 0.3 * i;
            h.y = 0.5;
            h.title = text("Highlight " + std::to_string(i), "見どころ" + std::to_string(i));
            h.detail = text("Commentary " + std::to_string(i));
            highlights.push_back(h);
        }
        // The loop gave x the values 0.2, 0.5 and 0.8; the last is replaced by NaN, so h2 has a
        // title and text but no position.
        highlights[2].x = std::numeric_limits<double>::quiet_NaN();
        ArtworkHighlightSource good;
        good.id = "s1";
        good.title = "Museum record";
        good.publisher = "A Museum";
        good.url = *Url::parse("https://example.org/record");
        good.highlightIDs = {"h0"};
        // A copy, so it names h0 as well and differs only in id, title and address. h0 therefore
        // has two sources, and h1 and h2 have none.
        ArtworkHighlightSource bad = good;
        bad.id = "s2";
        bad.title = "Script";
        bad.url = *Url::parse("javascript:alert(1)");
        highlightSources = {good, bad};

        ArtworkRelation r1;
        r1.id = "r1";
        r1.firstArtworkID = "a0";
        r1.secondArtworkID = "a1";
        r1.kind = ArtworkRelationKind::series;
        r1.summary = text("Painted in the same year.");
        ArtworkRelation::Source local;
        local.id = "f";
        local.title = "Local file";
        local.publisher = "Disk";
        local.url = *Url::parse("file:///etc/passwd");
        r1.sources = {local};
        // Shares the summary and the source list of r1; only the id, the second artwork and the
        // kind differ, which links a0 to both a1 and a2.
        ArtworkRelation r2 = r1;
        r2.id = "r2";
        r2.secondArtworkID = "a2";
        r2.kind = ArtworkRelationKind::sameSubject;
        relations = {r1, r2};
    }

    // The loaders capture copies taken here, so a test that wants other highlights or relations
    // must change the vectors before this call.
    void start() {
        AppStateEnvironment e = world.environment();
        auto h = highlights;
        auto s = highlightSources;
        e.resources.loadHighlights = [h, s] {
            return std::make_shared<const ArtworkHighlightCatalog>(
                ArtworkHighlightCatalog::HighlightsByArtworkID{{"a0", h}},
                ArtworkHighlightCatalog::SourcesByArtworkID{{"a0", s}});
        };
        auto r = relations;
        e.resources.loadRelations = [r] { return std::make_shared<const ArtworkRelationCatalog>(r); };
        AppStateServices services = world.services();
        // Has to happen before the state is built from these services, otherwise the views would
        // not load through the gated provider.
        services.artworkImages = images;
        state = std::make_unique<AppState>(e, services);
    }

    // Needs start() first, since the binding is made from the state. The host is looked up inside
    // the window, so the displays can only be set once the window exists.
    void openWindow() {
        binding = std::make_unique<MainWindowBinding>(*state, [] {});
        window = binding->createWindow();
        window->resize(1100, 700);
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        QTest::qWaitForWindowExposed(window);
        // A 16:10 main screen, whatever the test platform reports.
        window->navigator().setScreenProfile(ScreenProfile{1.6, 2560});
        host()->setDisplays([] { return std::vector<DisplayMetrics>{{2560, 1600, 1}}; });
    }

    // Waiting loads end and their results are delivered while the window still exists. The window
    // is then deleted ahead of the binding and state, and the pointer is null if it is already
    // gone, which makes the delete do nothing.
    ~DetailWorld() {
        images->cancelAll();
        settle();
        delete window.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ArtworkDetailHost* host() const { return window->findChild<ArtworkDetailHost*>(); }
    // Null when the window holds no host, but the window itself must have been opened.
    ArtworkDetailOverlay* overlay() const { return host() ? host()->overlay() : nullptr; }
    const Artwork& artwork(int i) const { return *state->catalog()->artwork("a" + std::to_string(i)); }
    std::vector<Artwork> all() const { return state->catalog()->artworks(); }
    ArtworkHandle handle(int i) const { return state->catalog()->artworkHandle("a" + std::to_string(i)); }
    ArtworkHandles handles() const {
        ArtworkHandles result;
        for (const Artwork& artwork : state->catalog()->artworks()) result.push_back(state->catalog()->handle(artwork));
        return result;
    }
    std::string selectedId() const {
        const auto& s = state->navigation().detailNavigationState().selectedArtwork;
        return s ? s->id : "";
    }
    // Deferred deletes are sent explicitly because processEvents() does not deliver them when
    // called outside a running loop. Three rounds let work that queues further work come through,
    // such as a result whose handler posts another event.
    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
};

}  // namespace ovra::detailtest
