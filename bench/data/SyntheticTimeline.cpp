#include "data/SyntheticTimeline.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "data/BenchRandom.hpp"
#include "support/JsonWriter.hpp"
#include "arthistory/ArtHistoryTimelineDocumentJson.hpp"

namespace ovra::bench {

namespace {

const char* const words[] = {"garden", "harbour", "portrait", "river",  "evening",  "mountain", "studio",  "letters",
                             "salon",  "journey", "winter",   "market", "festival", "bridge",   "orchard", "lantern"};
const char* const japaneseWords[] = {"庭",     "港", "肖像", "川",   "夕暮れ", "山", "画室",   "手紙",
                                     "サロン", "旅", "冬",   "市場", "祭り",   "橋", "果樹園", "灯籠"};

ArtHistoryTimelineText phrase(BenchRandom& random, int count) {
    ArtHistoryTimelineText text;
    for (int i = 0; i < count; ++i) {
        const auto w = static_cast<std::size_t>(random.below(16));
        if (i) text.english += ' ';
        text.english += words[w];
        text.japanese += japaneseWords[w];
    }
    text.english[0] = static_cast<char>(text.english[0] - 'a' + 'A');
    return text;
}

Url url(const std::string& text) { return *Url::parse(text); }

std::string artistID(std::size_t i) { return "artist-" + std::to_string(100000 + i); }

}  // namespace

SyntheticTimeline syntheticTimeline(std::size_t profileCount) {
    BenchRandom random(0x7a11e5ull + profileCount);
    SyntheticTimeline result;
    ArtHistoryTimelineDocument& document = result.document;
    document.schemaVersion = ArtHistoryTimelineDocument::currentSchemaVersion;
    document.startYear = 1300;
    document.endYear = 2000;

    const auto movements = allCases<Movement>();
    const auto regions = allCases<ArtHistoryTimelineRegion>();
    const auto accents = allCases<ArtHistoryTimelineAccent>();
    std::vector<YearRange> lives(profileCount);

    for (std::size_t i = 0; i < profileCount; ++i) {
        const std::string id = artistID(i);
        // Movements follow history roughly: birth years grow with the movement.
        const auto movementIndex = static_cast<std::size_t>(random.below(static_cast<std::int64_t>(movements.size())));
        const std::int64_t birth = 1300 + static_cast<std::int64_t>(movementIndex % 15) * 40 + random.below(80);
        const std::int64_t death = std::min<std::int64_t>(birth + 40 + random.below(51), 1990);
        lives[i] = {birth, death};
        if (i % 17 != 3) result.lifespans.emplace(id, lives[i]);
        result.artworkCounts.emplace(id, random.below(8) == 0 ? 11 + random.below(200) : random.below(11));

        ArtHistoryTimelineDocument::Profile profile;
        profile.artistID = id;
        profile.featuredArtworkID = id + "-work-0";
        profile.portrait =
            i % 5 == 0 ? ArtHistoryPortrait::unavailable() : ArtHistoryPortrait::catalogArtwork(id + "-portrait");
        profile.movement = movements[movementIndex];
        profile.regions = {regions[static_cast<std::size_t>(random.below(static_cast<std::int64_t>(regions.size())))]};
        if (random.below(4) == 0) {
            const auto second =
                regions[static_cast<std::size_t>(random.below(static_cast<std::int64_t>(regions.size())))];
            if (second != profile.regions[0]) profile.regions.push_back(second);
        }
        profile.accent = accents[i % accents.size()];
        if (i % 3 == 0) profile.shortName = phrase(random, 1);
        profile.summary = phrase(random, 18);
        document.profiles.push_back(std::move(profile));

        const int eventCount = 5 + static_cast<int>(random.below(7));
        for (int e = 0; e < eventCount; ++e) {
            ArtHistoryEvent event;
            event.id = id + "-event-" + std::to_string(e);
            event.artistID = id;
            event.year = birth + random.below(death - birth + 1);
            const auto kind = random.below(10);
            event.kind = kind < 6 ? ArtHistoryTimelineEventKind::artwork
                                  : (kind < 8 ? ArtHistoryTimelineEventKind::life : ArtHistoryTimelineEventKind::place);
            event.title = phrase(random, 2 + static_cast<int>(random.below(4)));
            event.summary = phrase(random, 25);
            if (event.kind == ArtHistoryTimelineEventKind::artwork) event.artworkID = id + "-work-" + std::to_string(e);
            if (random.below(3) != 0) event.sourceURL = url("https://en.wikipedia.org/wiki/" + event.id);
            document.events.push_back(std::move(event));
        }
    }

    // Connections: every artist joins the next one (so no artist is left
    // alone), plus random pairs and trios among contemporaries.
    std::vector<std::size_t> byBirth(profileCount);
    for (std::size_t i = 0; i < profileCount; ++i) byBirth[i] = i;
    std::stable_sort(byBirth.begin(), byBirth.end(),
                     [&](std::size_t a, std::size_t b) { return lives[a].lowerBound < lives[b].lowerBound; });
    const auto kinds = allCases<ArtHistoryTimelineConnectionKind>();
    const std::size_t connectionCount = profileCount < 2 ? 0 : profileCount * 5 / 2;
    for (std::size_t c = 0; c < connectionCount; ++c) {
        std::vector<std::size_t> members;
        if (c < profileCount) {
            members = {byBirth[c], byBirth[(c + 1) % profileCount]};
        } else {
            const auto start = static_cast<std::size_t>(random.below(static_cast<std::int64_t>(profileCount)));
            const std::size_t size = random.below(5) == 0 ? 3 : 2;
            for (std::size_t k = 0; k < size; ++k) {
                const auto offset = static_cast<std::size_t>(1 + random.below(6)) * k;
                members.push_back(byBirth[(start + offset) % profileCount]);
            }
            std::sort(members.begin(), members.end());
            members.erase(std::unique(members.begin(), members.end()), members.end());
            if (members.size() < 2) members.push_back(byBirth[(start + 1) % profileCount]);
        }
        ArtHistoryTimelineDocument::Connection connection;
        connection.id = "connection-" + std::to_string(100000 + c);
        std::int64_t lo = 1300, hi = 2000;
        for (std::size_t m : members) {
            connection.artistIDs.push_back(artistID(m));
            lo = std::max(lo, lives[m].lowerBound);
            hi = std::min(hi, lives[m].upperBound);
        }
        connection.year = hi >= lo ? lo + random.below(hi - lo + 1) : lo;
        connection.kind = kinds[static_cast<std::size_t>(random.below(static_cast<std::int64_t>(kinds.size())))];
        connection.featuredArtworkID = connection.artistIDs[0] + "-work-0";
        connection.title = phrase(random, 3);
        connection.summary = phrase(random, 25);
        connection.sourceURL = url("https://en.wikipedia.org/wiki/" + connection.id);
        document.connections.push_back(std::move(connection));
    }

    // Chapters: spans of 60 years with two change and two look-for examples
    // taken from events that have an artwork and a source, or connections.
    std::vector<const ArtHistoryEvent*> illustrated;
    for (const auto& event : document.events) {
        if (event.artworkID && event.sourceURL) illustrated.push_back(&event);
    }
    const std::size_t chapterCount = std::max<std::size_t>(1, profileCount / 25);
    for (std::size_t c = 0; c < chapterCount && illustrated.size() >= 4; ++c) {
        ArtHistoryTimelineDocument::Chapter chapter;
        chapter.scope =
            c % 6 == 0 ? ArtHistoryTimelineChapterScope::overview : ArtHistoryTimelineChapterScope::regional;
        chapter.id = "chapter-" + std::to_string(1000 + c);
        chapter.regions = {regions[c % regions.size()]};
        chapter.startYear = 1300 + random.below(640);
        chapter.endYear = chapter.startYear + 60;
        chapter.title = phrase(random, 3);
        chapter.summary = phrase(random, 30);
        chapter.change = phrase(random, 30);
        chapter.lookFor = phrase(random, 30);
        for (int k = 0; k < 4; ++k) {
            const auto section = k < 2 ? ArtHistoryTimelineChapterInsightSection::change
                                       : ArtHistoryTimelineChapterInsightSection::lookFor;
            const auto moment = k == 3
                                    ? ArtHistoryTimelineMomentReference::connection(
                                          document
                                              .connections[static_cast<std::size_t>(
                                                  random.below(static_cast<std::int64_t>(document.connections.size())))]
                                              .id)
                                    : ArtHistoryTimelineMomentReference::event(
                                          illustrated[(c * 3 + static_cast<std::size_t>(k)) % illustrated.size()]->id);
            if (std::find(chapter.keyMoments.begin(), chapter.keyMoments.end(), moment) != chapter.keyMoments.end())
                continue;
            chapter.keyMoments.push_back(moment);
            chapter.visualExamples.push_back({section, moment});
        }
        if (chapter.visualExamples.size() != 4) continue;
        chapter.furtherReading = {phrase(random, 4), "Museum Press", url("https://example.org/" + chapter.id)};
        document.editorial.chapters.push_back(std::move(chapter));
    }
    for (std::size_t c = 0; c < document.connections.size(); c += 40) {
        document.editorial.anchorConnectionIDs.push_back(document.connections[c].id);
    }
    return result;
}

std::string syntheticTimelineJson(std::size_t profileCount) {
    return json::dump(toJson(syntheticTimeline(profileCount).document));
}

}  // namespace ovra::bench
