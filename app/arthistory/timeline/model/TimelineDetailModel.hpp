#pragma once
// What the timeline's detail panel shows for the screen's selection: the
// hero (picture, height, what it opens, caption) and the sections of an
// artist, an event, a connection or a chapter, computed from the state, the
// whole timeline and the catalog in use. Actions are identifiers, resolved
// against the catalog only when they run, so a panel drawn before a catalog
// change can never open an artwork the new catalog no longer shows.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "arthistory/ArtHistoryTimelineEditorial.hpp"
#include "arthistory/timeline/model/TimelineScreenState.hpp"
#include "catalog/AppLanguage.hpp"
#include "catalog/ArtworkCatalog.hpp"

namespace ovra {

// An artwork to open, stepping through one artist's artworks.
struct TimelineArtworkAction {
    std::string artworkID;
    std::string listArtistID;
    bool operator==(const TimelineArtworkAction&) const = default;
};

struct TimelineDetailRow {
    std::int64_t year = 0;
    std::string title;
    ArtHistoryTimelineMomentReference moment;
    bool operator==(const TimelineDetailRow&) const = default;
};

struct TimelineDetailParticipant {
    std::string artistID;
    std::string name;
    bool operator==(const TimelineDetailParticipant&) const = default;
};

struct TimelineDetailExample {
    ArtHistoryTimelineMomentReference moment;
    Artwork artwork;
    std::string title;
    bool operator==(const TimelineDetailExample&) const = default;
};

struct TimelineDetailModel {
    enum class Caption { artist, event, connection, chapter };
    enum class Placeholder { none, chapterAccent, movementAccent };

    static constexpr double heroWidth = 336;
    static constexpr double heroMaximumHeight = 288;
    static constexpr double heroEmptyHeight = 52;

    Caption caption = Caption::artist;
    // Hero.
    std::optional<Artwork> heroArtwork;
    double heroHeight = heroEmptyHeight;
    std::optional<TimelineArtworkAction> heroOpen;
    std::optional<std::string> workTitle;
    Placeholder placeholder = Placeholder::movementAccent;
    std::optional<ArtHistoryTimelineAccent> accent;  // absent: the secondary colour
    // Caption.
    std::string title;  // event, connection or chapter
    std::string years;  // "1872", or "1860–1880" for a chapter
    std::string artistName;
    std::string artistMeta;
    std::optional<Artwork> smallPortrait;
    // Artist.
    std::string artistID;
    std::optional<Movement> movement;
    std::int64_t artworkCount = 0;
    std::string summary;
    std::vector<TimelineDetailRow> keyMoments;
    std::vector<TimelineDetailRow> connections;
    bool showsGraphRow = false;
    // Event and connection.
    std::optional<ArtHistoryTimelineEventKind> eventKind;
    std::vector<TimelineDetailParticipant> participants;
    // Only secure web addresses: the panel links nothing else.
    std::optional<std::string> sourceURL;
    // Chapter.
    std::string chapterID;
    std::string change;
    std::string lookFor;
    std::vector<TimelineDetailExample> changeExamples;
    std::vector<TimelineDetailExample> lookForExamples;
    std::vector<TimelineDetailRow> turningPoints;
    std::vector<ArtHistoryTimelineDocument::ChapterHistoricalImage> historicalImages;
    std::string readingTitle;
    std::string readingPublisher;
    std::optional<std::string> readingURL;

    bool operator==(const TimelineDetailModel&) const = default;

    struct Inputs {
        const TimelineScreenState& state;
        const ArtHistoryTimeline& timeline;
        const ArtHistoryTimelineEditorial::Tables& editorial;
        const ArtworkCatalog& catalog;
        AppLanguage language = AppLanguage::english;
        std::function<bool(const std::string&)> graphHasArtist;
    };
    static TimelineDetailModel make(const Inputs& inputs);

    // 336 ÷ the artwork's ratio (1 when a side is below 1), rounded, at most 288.
    static double heroHeightFor(const Artwork& artwork);
    // The catalog's name of an artist, or the id itself.
    static std::string nameOfArtist(const ArtworkCatalog& catalog, const std::string& artistID, AppLanguage language);
};

}  // namespace ovra
