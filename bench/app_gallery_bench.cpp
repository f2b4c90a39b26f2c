// The gallery grid at 100,000 synthetic artworks: paging by 15, relayout on
// resize, a scroll frame (blit, exposed paint, mount update) with every
// thumbnail present, a keystroke from query to repainted results (queries
// that miss the catalog's recent-query cache, as a new keystroke does, and a
// cached one for information), and resident memory after scrolling through
// 10,000 cards that each show their own thumbnail. Each figure has its
// reference beside it in the same run: the core query alone, and a plain
// full repaint of the same cards.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QScrollBar>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "catalog/ArtworkCatalog.hpp"
#include "catalog/ScreenProfile.hpp"
#include "data/SyntheticCatalog.hpp"
#include "gallery/CardTextMeasurer.hpp"
#include "gallery/GalleryScrollView.hpp"
#include "gallery/model/ArtworkCardText.hpp"
#include "gallery/model/GalleryGridModel.hpp"
#include "services/images/ArtworkImageProviding.hpp"
#include "support/ThumbnailsOnlyImages.hpp"
#include "window/BenchWindow.hpp"

namespace ovra {
namespace {

QApplication& application() { return bench::windowApplication("app_gallery_bench"); }

constexpr std::size_t count = 100'000;

const ArtworkCatalog& catalog() {
    static auto made = bench::syntheticCatalog(count);
    return *made;
}

GalleryArtworkList results(std::string_view query = {}) {
    static std::uint64_t revision = 0;
    auto list = std::make_shared<std::vector<const Artwork*>>(
        catalog().gallery().browseResults(query, ArtworkFilter{}, ScreenProfile::defaultProfile(), std::nullopt, {}));
    return {list, ++revision};
}

GalleryLayoutCache::Measure measure() {
    return [](const Artwork& artwork, AppLanguage language) {
        return CardTextMeasurer::widths(ArtworkCardText::of(artwork, catalog(), language));
    };
}

GalleryScrollView::CardTexts texts() {
    GalleryScrollView::CardTexts t;
    t.measure = measure();
    t.text = [](const Artwork& artwork, bool title) {
        const auto text = ArtworkCardText::of(artwork, catalog(), AppLanguage::english);
        return QString::fromStdString(title ? text.title : text.caption);
    };
    t.titleLine = [](const Artwork& artwork) { return QString::fromStdString(artwork.title); };
    return t;
}

// Every thumbnail is present at once: one shared 500 × 700 image.
class ReadyThumbnails final : public fakes::ThumbnailsOnlyImages {
public:
    QImage image = [] {
        QImage i(500, 700, QImage::Format_RGB32);
        i.fill(QColor(120, 90, 60));
        return i;
    }();
    QFuture<CachedImage> thumbnail(const Artwork&, ImageLoadPriority, std::function<void()> onAdmitted,
                                   std::stop_token) override {
        if (onAdmitted) onAdmitted();
        return QtFuture::makeReadyFuture(CachedImage{image, QSizeF(500, 700), std::nullopt});
    }
    QFuture<std::optional<std::string>> averageColorHex(const std::string&) override {
        return QtFuture::makeReadyFuture(std::optional<std::string>());
    }
};

// Every thumbnail is present at once and each card's is its own image, as
// decoded thumbnails are: memory figures then include what the view keeps.
class DistinctThumbnails final : public fakes::ThumbnailsOnlyImages {
public:
    QFuture<CachedImage> thumbnail(const Artwork& artwork, ImageLoadPriority, std::function<void()> onAdmitted,
                                   std::stop_token) override {
        if (onAdmitted) onAdmitted();
        QImage image(500, 700, QImage::Format_RGB32);
        const auto shade = static_cast<int>(std::hash<std::string>{}(artwork.id) % 200);
        image.fill(QColor(40 + shade / 2, 60 + shade / 3, 20 + shade));
        return QtFuture::makeReadyFuture(CachedImage{image, QSizeF(500, 700), std::nullopt});
    }
    QFuture<std::optional<std::string>> averageColorHex(const std::string&) override {
        return QtFuture::makeReadyFuture(std::optional<std::string>());
    }
};

// Queries as typed, more of them than the catalog's recent-query cache
// keeps, so that each one misses it as a new keystroke does.
const std::vector<std::string>& typedQueries() {
    static const std::vector<std::string> queries = [] {
        std::vector<std::string> out;
        for (const char* word :
             {"gar",     "garden", "port",    "portrait", "riv",   "river",    "even",      "evening", "mad",
              "madonna", "harb",   "harbour", "cafe",     "café",  "boul",     "saint",     "jero",    "young",
              "woman",   "read",   "letter",  "storm",    "sea",   "moun",     "village",   "winter",  "morn",
              "bridge",  "water",  "lil",     "etudes",   "danc",  "forest",   "cath",      "sunset",  "fete",
              "orch",    "mill",   "shep",    "nymph",    "tiger", "van gogh", "garden sea"}) {
            out.emplace_back(word);
        }
        return out;
    }();
    static_assert(ArtworkCatalog::searchCacheCapacity < 43);
    return queries;
}

void settle() {
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

double residentMegabytes() {
    QFile status(QStringLiteral("/proc/self/statm"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    const auto fields = status.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

// +15 cards at the end of a long laid-out list, measurement included.
void BM_PageAppendAt100k(benchmark::State& state) {
    application();
    const auto list = results();
    GalleryGridModel model([](AppLanguage l) { return CardTextMeasurer::metrics(l); }, measure());
    model.setArtworks(list);
    model.setWidth(1052);
    model.setVisibleLimit(int(count) - 30'000);
    model.update();
    int limit = model.visibleLimit();
    for (auto _ : state) {
        limit += 15;
        if (limit > int(count)) {
            state.PauseTiming();
            limit = int(count) - 30'000;
            model.setVisibleLimit(limit);
            model.update();
            state.ResumeTiming();
            continue;
        }
        model.setVisibleLimit(limit);
        model.update();
        benchmark::DoNotOptimize(model.grid().totalHeight);
    }
}
BENCHMARK(BM_PageAppendAt100k)->Unit(benchmark::kMicrosecond);

// Relayout from scratch after a resize with `range(0)` cards laid out
// (widths already measured).
void BM_RelayoutOnResize(benchmark::State& state) {
    application();
    const auto list = results();
    GalleryGridModel model([](AppLanguage l) { return CardTextMeasurer::metrics(l); }, measure());
    model.setArtworks(list);
    model.setVisibleLimit(int(state.range(0)));
    model.setWidth(1052);
    model.update();
    double width = 1052;
    for (auto _ : state) {
        width = width == 1052 ? 1051 : 1052;
        model.setWidth(width);
        model.update();
        benchmark::DoNotOptimize(model.grid().totalHeight);
    }
}
BENCHMARK(BM_RelayoutOnResize)->Arg(1'000)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// Mount window query over 100,000 laid-out cards.
void BM_MountedCardsAt100k(benchmark::State& state) {
    application();
    const auto list = results();
    GalleryGridModel model([](AppLanguage l) { return CardTextMeasurer::metrics(l); }, measure());
    model.setArtworks(list);
    model.setVisibleLimit(int(count));
    model.setWidth(1052);
    model.update();
    model.setViewport(model.gridHeight() / 2, 700);
    model.update();
    for (auto _ : state) benchmark::DoNotOptimize(model.mountedCards());
}
BENCHMARK(BM_MountedCardsAt100k)->Unit(benchmark::kMicrosecond);

struct Grid {
    ReadyThumbnails images;
    GalleryScrollView view{&images, texts()};
    Grid() {
        view.resize(1100, 700);
        view.setArtworks(results(), 30);
        view.show();
        settle();
    }
};

// One scroll step of 120 pt at 5 columns, thumbnails present: the blit, the
// exposed strip's paint and the mount update. Reference: a full repaint of
// the same viewport.
void BM_ScrollFrame(benchmark::State& state) {
    application();
    Grid grid;
    auto* bar = grid.view.verticalScrollBar();
    // Reveal 3,000 cards first so that steps do not page.
    while (grid.view.model().visibleLimit() < 3000) {
        bar->setValue(bar->maximum());
        settle();
    }
    bar->setValue(bar->maximum() / 2);
    settle();
    int direction = 1;
    for (auto _ : state) {
        if (bar->value() + 120 * direction > bar->maximum() || bar->value() + 120 * direction < 0)
            direction = -direction;
        bar->setValue(bar->value() + 120 * direction);
        // The frame as the window draws it: whatever the step asked to be
        // painted (the exposed strip or the whole viewport), plus the loads
        // of newly mounted cards.
        QCoreApplication::sendPostedEvents();
    }
}
BENCHMARK(BM_ScrollFrame)->Unit(benchmark::kMillisecond);

void BM_ScrollFrameReferenceFullRepaint(benchmark::State& state) {
    application();
    Grid grid;
    settle();
    for (auto _ : state) grid.view.viewport()->repaint();
}
BENCHMARK(BM_ScrollFrameReferenceFullRepaint)->Unit(benchmark::kMillisecond);

// A committed query to repainted results: the core query, a new list for the
// grid (15 laid out) and a paint. Each query misses the recent-query cache.
// Reference: the core query alone, over the same queries.
void BM_KeystrokeToRepaintedResults(benchmark::State& state) {
    application();
    Grid grid;
    // The search texts are built once per catalog, at start-up in the app.
    results(bench::syntheticCommonTitleWord);
    const auto& queries = typedQueries();
    std::size_t next = 0;
    for (auto _ : state) {
        grid.view.setArtworks(results(queries[next++ % queries.size()]), 15);
        grid.view.viewport()->repaint();
    }
}
BENCHMARK(BM_KeystrokeToRepaintedResults)->Unit(benchmark::kMillisecond);

void BM_KeystrokeReferenceQueryOnly(benchmark::State& state) {
    application();
    results(bench::syntheticCommonTitleWord);
    const auto& queries = typedQueries();
    std::size_t next = 0;
    for (auto _ : state) benchmark::DoNotOptimize(results(queries[next++ % queries.size()]));
}
BENCHMARK(BM_KeystrokeReferenceQueryOnly)->Unit(benchmark::kMillisecond);

// For information: two queries that the recent-query cache answers, as when
// a user deletes a letter and types it again.
void BM_KeystrokeCachedToRepaintedResults(benchmark::State& state) {
    application();
    Grid grid;
    results(bench::syntheticCommonTitleWord);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        grid.view.setArtworks(results(flip ? bench::syntheticCommonTitleWord : "gard"), 15);
        grid.view.viewport()->repaint();
    }
}
BENCHMARK(BM_KeystrokeCachedToRepaintedResults)->Unit(benchmark::kMillisecond);

// Resident memory after the first page and after scrolling through 10,000
// cards, each with its own 500 × 700 thumbnail, reported as counters (MB).
void BM_MemoryAfterScrolling10kCards(benchmark::State& state) {
    application();
    for (auto _ : state) {
        DistinctThumbnails images;
        GalleryScrollView view{&images, texts()};
        view.resize(1100, 700);
        view.setArtworks(results(), 30);
        view.show();
        settle();
        const double first = residentMegabytes();
        auto* bar = view.verticalScrollBar();
        while (view.model().visibleLimit() < 10'000) {
            bar->setValue(bar->maximum());
            settle();
            view.viewport()->repaint();
        }
        const double after = residentMegabytes();
        state.counters["first_page_MB"] = first;
        state.counters["after_10k_MB"] = after;
        state.counters["growth_MB"] = after - first;
    }
}
BENCHMARK(BM_MemoryAfterScrolling10kCards)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ovra
