#include "wallpaper/RecommendationEngine.hpp"

#include <algorithm>
#include <limits>

#include "support/StringMap.hpp"
#include "catalog/WallpaperSuitability.hpp"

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
    const Artist* artist = catalog.artist(*picked);
    return Recommendation{catalog.handle(*picked), artist ? catalog.handle(*artist) : nullptr,
                          RecommendationReason::curatorPick()};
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
    // The artists born or deceased on this day, found once; most days name
    // few of them, so most artworks need no artist lookup.
    StringMap<const Artist*> artistsOfTheDay;
    for (const auto& [id, artist] : catalog.artistsById()) {
        if ((artist.birthDate && artist.birthDate->matches(today->month, today->day)) ||
            (artist.deathDate && artist.deathDate->matches(today->month, today->day))) {
            artistsOfTheDay.emplace(id, &artist);
        }
    }

    std::vector<Entry> collected;
    for (const Artwork& artwork : catalog.artworks()) {
        const bool created =
            artwork.preciseCreationDate && artwork.preciseCreationDate->matches(today->month, today->day);
        const Artist* const* dayArtist = artistsOfTheDay.empty() ? nullptr : findIn(artistsOfTheDay, artwork.artistId);
        if (!created && !dayArtist) continue;

        const Artist* artist = dayArtist ? *dayArtist : catalog.artist(artwork);
        const double score = WallpaperSuitability::score(artwork, screen);
        auto add = [&](RecommendationReason reason) {
            collected.push_back({Recommendation{catalog.handle(artwork), artist ? catalog.handle(*artist) : nullptr,
                                                reason},
                                 reason.precedence(), score});
        };
        if (created) {
            add(RecommendationReason::createdOnThisDay(yearsBetween(today->year, artwork.preciseCreationDate->year)));
        }
        if (dayArtist && artist->birthDate && artist->birthDate->matches(today->month, today->day)) {
            add(RecommendationReason::artistBirthday(yearsBetween(today->year, artist->birthDate->year)));
        }
        if (dayArtist && artist->deathDate && artist->deathDate->matches(today->month, today->day)) {
            add(RecommendationReason::artistDeathAnniversary(yearsBetween(today->year, artist->deathDate->year)));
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
