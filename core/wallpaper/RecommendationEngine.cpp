#include "wallpaper/RecommendationEngine.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "support/StringMap.hpp"
#include "catalog/ArtworkSelectionIndex.hpp"
#include "catalog/WallpaperScoreTable.hpp"
#include "catalog/WallpaperSuitability.hpp"

namespace ovra::RecommendationEngine {
namespace {

constexpr std::size_t smallPoolLimit = 200;
constexpr std::size_t smallPoolSize = 50;
constexpr std::size_t scorePrefetchDistance = 8;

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

    // The order is precedence first, then descending score, then the order
    // in which the entries were collected. Precedence takes few values, so
    // the entries are gathered per precedence in collection order and each
    // group is sorted on compact keys (score, collection number): a total
    // order, which gives what a stable sort of the entries would.
    struct Entry {
        const Artist* artist;
        std::uint32_t position;
        RecommendationReason reason;
    };
    struct Key {
        double score;
        std::uint32_t entry;
    };
    constexpr int precedences = 6;
    const auto scores = WallpaperScoreTable::of(catalog, screen);
    std::vector<Entry> collected;
    collected.reserve(matches.size() + matches.size() / 4);
    std::array<std::vector<Key>, precedences> groups;
    const auto add = [&](const ArtworkSelectionIndex::DayMatch& match, RecommendationReason reason) {
        const int precedence = reason.precedence();
        groups[static_cast<std::size_t>(precedence)].push_back(
            {scores->score(match.position), static_cast<std::uint32_t>(collected.size())});
        collected.push_back({match.artist, match.position, reason});
    };
    for (std::size_t i = 0; i < matches.size(); ++i) {
        // Scores are read at scattered positions; asking a few matches ahead
        // keeps those reads from waiting one after another.
        if (i + scorePrefetchDistance < matches.size()) {
            __builtin_prefetch(&scores->scores()[matches[i + scorePrefetchDistance].position]);
        }
        const ArtworkSelectionIndex::DayMatch& match = matches[i];
        if (match.created) {
            add(match, RecommendationReason::createdOnThisDay(yearsBetween(today->year, match.createdYear)));
        }
        const Artist* artist = match.dayArtist;
        if (artist && artist->birthDate && artist->birthDate->matches(today->month, today->day)) {
            add(match, RecommendationReason::artistBirthday(yearsBetween(today->year, artist->birthDate->year)));
        }
        if (artist && artist->deathDate && artist->deathDate->matches(today->month, today->day)) {
            add(match,
                RecommendationReason::artistDeathAnniversary(yearsBetween(today->year, artist->deathDate->year)));
        }
    }

    std::vector<Recommendation> list;
    list.reserve(collected.size());
    for (std::vector<Key>& group : groups) {
        std::sort(group.begin(), group.end(), [](const Key& a, const Key& b) {
            if (a.score != b.score) return a.score > b.score;
            return a.entry < b.entry;
        });
        for (const Key& key : group) {
            const Entry& entry = collected[key.entry];
            list.push_back(Recommendation{catalog.handle(catalog.artworks()[entry.position]),
                                          entry.artist ? catalog.handle(*entry.artist) : nullptr, entry.reason});
        }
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
