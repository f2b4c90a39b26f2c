#include "wallpaper/RecommendationEngine.hpp"

#include <algorithm>
#include <limits>

#include "wallpaper/WallpaperSuitability.hpp"

namespace ovra::RecommendationEngine {
namespace {

constexpr std::size_t smallPoolLimit = 200;
constexpr std::size_t smallPoolSize = 50;

// Years between two dates; far-fetched years saturate instead of overflowing.
std::int64_t yearsBetween(std::int64_t later, std::int64_t earlier) {
    std::int64_t result = 0;
    if (__builtin_sub_overflow(later, earlier, &result)) {
        return earlier < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return result;
}

Recommendation curatorPick(const ArtworkCatalog& catalog, const CalendarFields& today, const ScreenProfile& screen) {
    const auto candidates = catalog.wallpaperCandidates(screen);
    std::size_t poolSize = 0;
    const Artwork* const* pool = nullptr;
    std::vector<const Artwork*> all;
    if (!candidates.empty()) {
        pool = candidates.data();
        poolSize = candidates.size() <= smallPoolLimit ? std::min(candidates.size(), smallPoolSize)
                                                       : candidates.size() / 4;
    } else {
        all.reserve(catalog.artworks().size());
        for (const Artwork& artwork : catalog.artworks()) all.push_back(&artwork);
        pool = all.data();
        poolSize = all.size();
    }
    const auto ordinal = static_cast<std::size_t>(std::max(today.dayOfYear, 1));
    const Artwork* picked = pool[ordinal % poolSize];
    return Recommendation{picked, catalog.artist(*picked), RecommendationReason::curatorPick()};
}

}  // namespace

std::vector<Recommendation> recommendations(const ArtworkCatalog& catalog, Instant date, const Calendar& calendar,
                                            const ScreenProfile& screen) {
    const auto today = calendar.fields(date);
    if (!today || catalog.artworks().empty()) return {};

    struct Entry {
        Recommendation recommendation;
        int precedence;
        double score;
    };
    std::vector<Entry> collected;
    for (const Artwork& artwork : catalog.artworks()) {
        const Artist* artist = catalog.artist(artwork);
        const std::size_t first = collected.size();
        auto add = [&](RecommendationReason reason) {
            collected.push_back({Recommendation{&artwork, artist, reason}, reason.precedence(), 0});
        };
        if (artwork.preciseCreationDate && artwork.preciseCreationDate->matches(today->month, today->day)) {
            add(RecommendationReason::createdOnThisDay(yearsBetween(today->year, artwork.preciseCreationDate->year)));
        }
        if (artist && artist->birthDate && artist->birthDate->matches(today->month, today->day)) {
            add(RecommendationReason::artistBirthday(yearsBetween(today->year, artist->birthDate->year)));
        }
        if (artist && artist->deathDate && artist->deathDate->matches(today->month, today->day)) {
            add(RecommendationReason::artistDeathAnniversary(yearsBetween(today->year, artist->deathDate->year)));
        }
        if (collected.size() > first) {
            const double score = WallpaperSuitability::score(artwork, screen);
            for (std::size_t i = first; i < collected.size(); ++i) collected[i].score = score;
        }
    }

    if (collected.empty()) return {curatorPick(catalog, *today, screen)};

    std::stable_sort(collected.begin(), collected.end(), [](const Entry& a, const Entry& b) {
        if (a.precedence != b.precedence) return a.precedence < b.precedence;
        return a.score > b.score;
    });
    std::vector<Recommendation> list;
    list.reserve(collected.size());
    for (const Entry& entry : collected) list.push_back(entry.recommendation);
    return list;
}

std::optional<Recommendation> dailyPick(const ArtworkCatalog& catalog, Instant date, const Calendar& calendar,
                                        const ScreenProfile& screen) {
    auto list = recommendations(catalog, date, calendar, screen);
    if (list.empty()) return std::nullopt;
    return list.front();
}

}  // namespace ovra::RecommendationEngine
