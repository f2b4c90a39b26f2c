#include "wallpaper/RecommendationEngine.hpp"

#include <algorithm>
#include <limits>

#include "support/StringMap.hpp"
#include "catalog/ArtworkSelectionIndex.hpp"
#include "catalog/WallpaperScoreTable.hpp"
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
    // The wallpaper candidates best first; a small list lends its first 50,
    // a large one its best quarter; no candidate at all lends the catalog.
    const auto table = WallpaperScoreTable::of(catalog, screen);
    const auto& candidates = table->candidates();
    const auto ordinal = static_cast<std::size_t>(std::max(today.dayOfYear, 1));
    const Artwork* picked = nullptr;
    if (!candidates.empty()) {
        const std::size_t poolSize =
            candidates.size() <= smallPoolLimit ? std::min(candidates.size(), smallPoolSize) : candidates.size() / 4;
        picked = &catalog.artworks()[candidates[ordinal % poolSize]];
    } else {
        picked = &catalog.artworks()[ordinal % catalog.artworks().size()];
    }
    const Artist* artist = catalog.artist(*picked);
    return Recommendation{catalog.handle(*picked), artist ? catalog.handle(*artist) : nullptr,
                          RecommendationReason::curatorPick()};
}

}  // namespace

std::vector<Recommendation> recommendations(const ArtworkCatalog& catalog, Instant date, const Calendar& calendar,
                                            const ScreenProfile& screen) {
    const auto today = calendar.fields(date);
    if (!today || catalog.artworks().empty()) return {};

    // The artworks created on this day and those of the artists born or
    // deceased on it, in catalog order, from the catalog's index.
    const auto index = ArtworkSelectionIndex::of(catalog);
    const auto& matches = index->matchesOn(today->month, today->day);
    if (matches.empty()) return {curatorPick(catalog, *today, screen)};

    struct Entry {
        int precedence;
        double score;
        std::uint32_t position;
        const Artist* artist;
        RecommendationReason reason;
    };
    const auto scores = WallpaperScoreTable::of(catalog, screen);
    std::vector<Entry> collected;
    collected.reserve(matches.size());
    for (const ArtworkSelectionIndex::DayMatch& match : matches) {
        const Artwork& artwork = catalog.artworks()[match.position];
        const Artist* artist = match.dayArtist ? match.dayArtist : index->artistOf(match.position);
        const double score = scores->score(match.position);
        auto add = [&](RecommendationReason reason) {
            collected.push_back({reason.precedence(), score, match.position, artist, reason});
        };
        if (match.created) {
            add(RecommendationReason::createdOnThisDay(yearsBetween(today->year, artwork.preciseCreationDate->year)));
        }
        if (match.dayArtist && artist->birthDate && artist->birthDate->matches(today->month, today->day)) {
            add(RecommendationReason::artistBirthday(yearsBetween(today->year, artist->birthDate->year)));
        }
        if (match.dayArtist && artist->deathDate && artist->deathDate->matches(today->month, today->day)) {
            add(RecommendationReason::artistDeathAnniversary(yearsBetween(today->year, artist->deathDate->year)));
        }
    }

    std::stable_sort(collected.begin(), collected.end(), [](const Entry& a, const Entry& b) {
        if (a.precedence != b.precedence) return a.precedence < b.precedence;
        return a.score > b.score;
    });
    std::vector<Recommendation> list;
    list.reserve(collected.size());
    for (const Entry& entry : collected) {
        list.push_back(Recommendation{catalog.handle(catalog.artworks()[entry.position]),
                                      entry.artist ? catalog.handle(*entry.artist) : nullptr, entry.reason});
    }
    return list;
}

std::optional<Recommendation> dailyPick(const ArtworkCatalog& catalog, Instant date, const Calendar& calendar,
                                        const ScreenProfile& screen) {
    auto list = recommendations(catalog, date, calendar, screen);
    if (list.empty()) return std::nullopt;
    return list.front();
}

}  // namespace ovra::RecommendationEngine
