/*
 * Builds the contents of the detail panel in one pass from the screen state, the whole timeline,
 * the editorial tables and the catalog. The selection is first resolved to an event, a connection
 * or a chapter; the hero and the artist's name and meta line are then filled for whichever was
 * found. After that the chapter, connection and event branches each fill their own sections and
 * return, and what remains is treated as an artist. Artworks are copied into the result, while the
 * actions carry only ids.
 */
#include "arthistory/timeline/model/TimelineDetailModel.hpp"

#include "arthistory/shared/model/ArtistGraphArtists.hpp"

#include <cmath>

#include "catalog/CatalogVocabulary.hpp"
#include "content/SourceLink.hpp"

namespace ovra {

namespace {

std::string shown(const ArtHistoryTimelineText& text, AppLanguage language) {
    return language == AppLanguage::japanese ? text.japanese : text.english;
}

// An empty id counts as no artwork and never reaches the catalog. The result points at the
// catalog's own record, so callers copy it before putting it in the model.
const Artwork* catalogArtwork(const ArtworkCatalog& catalog, const std::string& id) {
    return id.empty() ? nullptr : catalog.artwork(id);
}

// A portrait that names a catalog artwork yields nothing when the catalog has no such artwork,
// whereas a remote one carries its artwork in the profile and needs no lookup. A null profile is
// accepted.
std::optional<Artwork> portraitArtwork(const ArtworkCatalog& catalog, const ArtHistoryArtistProfile* profile) {
    if (!profile) return std::nullopt;
    switch (profile->portrait.kind()) {
    case ArtHistoryPortrait::Kind::catalogArtwork:
        if (const Artwork* a = catalogArtwork(catalog, profile->portrait.artworkID())) return *a;
        return std::nullopt;
    case ArtHistoryPortrait::Kind::remoteArtwork: return profile->portrait.artwork();
    case ArtHistoryPortrait::Kind::unavailable: return std::nullopt;
    }
    return std::nullopt;
}

// The one gate for links shown by the panel: an absent address and one that fails the check both
// become nullopt, so the model can't tell the two cases apart.
std::optional<std::string> secureAddress(const std::optional<Url>& url) {
    if (!url || !isSecureWebAddress(*url)) return std::nullopt;
    return url->text();
}

std::string metaLine(const ArtworkCatalog& catalog, const std::string& artistID, AppLanguage language) {
    const Artist* artist = findIn(catalog.artistsById(), artistID);
    if (!artist) return {};
    std::string meta;
    if (artist->nationality && !artist->nationality->empty())
        meta = CatalogVocabulary::nationality(*artist->nationality, language);
    const std::string lifespan = artist->lifespan();
    // The dot separates two parts, so it is added only when a nationality was written first; a
    // lifespan alone starts the line without it.
    if (!lifespan.empty()) meta += (meta.empty() ? "" : " \u00B7 ") + lifespan;
    return meta;
}

// Serves both events and connections, whose records share the year, title and id fields used here.
// The `events` flag must match the list passed, because it alone decides which kind of reference
// each row carries. A null list gives no rows, and the list's order is kept.
template <class List>
std::vector<TimelineDetailRow> momentRows(const List* list, AppLanguage language, bool events) {
    std::vector<TimelineDetailRow> rows;
    if (!list) return rows;
    for (const auto* record : *list) {
        rows.push_back({record->year, shown(record->title, language),
                        events ? ArtHistoryTimelineMomentReference::event(record->id)
                               : ArtHistoryTimelineMomentReference::connection(record->id)});
    }
    return rows;
}

}  // namespace

double TimelineDetailModel::heroHeightFor(const Artwork& artwork) {
    double aspect = 1;
    if (artwork.imageWidth >= 1 && artwork.imageHeight >= 1)
        aspect = static_cast<double>(artwork.imageWidth) / static_cast<double>(artwork.imageHeight);
    // A 1600 by 800 artwork has ratio 2 and gets height 168. A 1000 by 2000 one would need 672 and
    // is cut to 288, as is an artwork without usable sides, whose ratio of 1 would give 336.
    return std::min(heroMaximumHeight, std::round(heroWidth / aspect));
}

std::string TimelineDetailModel::nameOfArtist(const ArtworkCatalog& catalog, const std::string& artistID,
                                              AppLanguage language) {
    if (const Artist* artist = findIn(catalog.artistsById(), artistID)) return catalog.displayName(*artist, language);
    return artistID;
}

TimelineDetailModel TimelineDetailModel::make(const Inputs& in) {
    TimelineDetailModel m;
    const TimelineScreenState& state = in.state;
    const ArtHistoryTimeline& timeline = in.timeline;
    const ArtworkCatalog& catalog = in.catalog;
    const AppLanguage language = in.language;

    // Each lookup runs only for its own selection kind, so at most one of event, connection and
    // chapter is set. The branches below rely on that, and an id that isn't found leaves all three
    // unset and ends in the artist part.
    const ArtHistoryEvent* event =
        state.selection.kind == ArtHistoryTimelineSelection::Kind::event ? timeline.event(state.selection.id) : nullptr;
    const ArtHistoryConnection* connection = state.selection.kind == ArtHistoryTimelineSelection::Kind::connection
                                                 ? timeline.connection(state.selection.id)
                                                 : nullptr;
    std::optional<ArtHistoryTimelineChapter> chapter;
    if (state.selection.kind == ArtHistoryTimelineSelection::Kind::chapter)
        chapter = in.editorial.chapter(state.selection.id, state.filter().regions);

    // The selected artist is looked up whatever the selection kind, since events and connections
    // also use the profile for the accent and the portrait.
    const ArtHistoryArtistProfile* profile = timeline.profile(state.selectedArtistID);
    const std::optional<Artwork> portrait = portraitArtwork(catalog, profile);
    const Artwork* eventArtwork = event && event->artworkID ? catalogArtwork(catalog, *event->artworkID) : nullptr;
    const Artwork* connectionArtwork = connection ? catalogArtwork(catalog, connection->featuredArtworkID) : nullptr;

    // Hero picture.
    if (chapter) {
        // Gathers the artworks behind the chapter's examples and key moments, keyed by artwork id,
        // for the chapter to choose its hero from. Artworks the catalog doesn't have are left out,
        // and one named by several moments is stored once.
        std::unordered_map<std::string, Artwork> referenced;
        auto add = [&](const ArtHistoryTimelineMomentReference& moment) {
            const std::string* id = nullptr;
            if (moment.isEvent()) {
                if (const auto* e = timeline.event(moment.id); e && e->artworkID) id = &*e->artworkID;
            } else if (const auto* c = timeline.connection(moment.id)) {
                id = &c->featuredArtworkID;
            }
            if (id)
                if (const Artwork* a = catalogArtwork(catalog, *id)) referenced.emplace(*id, *a);
        };
        for (const auto& example : chapter->visualExamples) add(example.moment);
        for (const auto& moment : chapter->keyMoments) add(moment);
        m.heroArtwork = chapter->heroArtwork(timeline, referenced);
    } else if (connectionArtwork) {
        m.heroArtwork = *connectionArtwork;
    } else if (eventArtwork) {
        m.heroArtwork = *eventArtwork;
    } else if (portrait) {
        m.heroArtwork = portrait;
    } else if (profile && state.selection.kind == ArtHistoryTimelineSelection::Kind::artist) {
        // An artist without a portrait: the artist's face picture, as the
        // graph's panel shows it (never opened from here). A connection or
        // an event whose own picture is hidden or gone keeps its placeholder
        // rather than showing some other work of one of its artists.
        if (auto face = ArtistGraphArtists::faceArtwork(*profile, catalog)) m.heroArtwork = std::move(face->artwork);
    }
    if (m.heroArtwork) {
        m.heroHeight = heroHeightFor(*m.heroArtwork);
        m.workTitle = catalog.title(*m.heroArtwork, language);
        m.placeholder = Placeholder::none;
    } else {
        // The height keeps its default of 52 here, because only a found artwork replaces it.
        m.placeholder = chapter ? Placeholder::chapterAccent : Placeholder::movementAccent;
    }
    if (profile) m.accent = profile->movementAccent();
    if (!chapter) {
        // Only a connection's or an event's own artwork can be opened; a portrait or a chapter
        // picture leaves this unset. The list to step through is the artwork's artist for a
        // connection, but the event's artist for an event.
        if (connectionArtwork)
            m.heroOpen = TimelineArtworkAction{connectionArtwork->id, connectionArtwork->artistId};
        else if (event && eventArtwork)
            m.heroOpen = TimelineArtworkAction{eventArtwork->id, event->artistID};
    }

    // Set before the branches below, because each of them returns early and would otherwise leave
    // the artist fields empty.
    m.artistID = state.selectedArtistID;
    m.artistName = nameOfArtist(catalog, state.selectedArtistID, language);
    m.artistMeta = metaLine(catalog, state.selectedArtistID, language);

    if (chapter) {
        m.caption = Caption::chapter;
        m.chapterID = chapter->id;
        m.title = shown(chapter->title, language);
        m.years = std::to_string(chapter->years.lowerBound) + "\u2013" + std::to_string(chapter->years.upperBound);
        m.summary = shown(chapter->summary, language);
        m.change = shown(chapter->change, language);
        m.lookFor = shown(chapter->lookFor, language);
        m.historicalImages = chapter->historicalImages;
        for (const auto& example : chapter->visualExamples) {
            const std::string* artworkID = nullptr;
            if (example.moment.isEvent()) {
                if (const auto* e = timeline.event(example.moment.id); e && e->artworkID) artworkID = &*e->artworkID;
            } else if (const auto* c = timeline.connection(example.moment.id)) {
                artworkID = &c->featuredArtworkID;
            }
            // An example needs an artwork id, an artwork in the catalog and a title; if one is
            // missing the whole card is dropped rather than shown in part.
            if (!artworkID) continue;
            const Artwork* artwork = catalogArtwork(catalog, *artworkID);
            const auto title = timeline.title(example.moment);
            if (!artwork || !title) continue;
            TimelineDetailExample card{example.moment, *artwork, shown(*title, language)};
            (example.section == ArtHistoryTimelineChapterInsightSection::change ? m.changeExamples : m.lookForExamples)
                .push_back(std::move(card));
        }
        // Turning points need only a title and a record to take the year from, so a moment whose
        // artwork is absent is still listed here although it can't become an example card.
        for (const auto& moment : chapter->keyMoments) {
            const auto title = timeline.title(moment);
            if (!title) continue;
            std::int64_t year = 0;
            if (moment.isEvent()) {
                const auto* e = timeline.event(moment.id);
                if (!e) continue;
                year = e->year;
            } else {
                const auto* c = timeline.connection(moment.id);
                if (!c) continue;
                year = c->year;
            }
            m.turningPoints.push_back({year, shown(*title, language), moment});
        }
        m.readingTitle = shown(chapter->furtherReading.title, language);
        m.readingPublisher = chapter->furtherReading.publisher;
        m.readingURL = secureAddress(chapter->furtherReading.url);
        return m;
    }
    if (connection) {
        m.caption = Caption::connection;
        m.title = shown(connection->title, language);
        m.years = std::to_string(connection->year);
        m.summary = shown(connection->summary, language);
        for (const auto& id : connection->artistIDs)
            m.participants.push_back({id, nameOfArtist(catalog, id, language)});
        m.sourceURL = secureAddress(connection->sourceURL);
        return m;
    }
    if (event) {
        m.caption = Caption::event;
        m.title = shown(event->title, language);
        m.years = std::to_string(event->year);
        m.summary = shown(event->summary, language);
        m.eventKind = event->kind;
        m.sourceURL = secureAddress(event->sourceURL);
        // Without an artwork of its own the event already has the portrait as its hero, so the
        // small one is added only when the hero shows something else.
        if (eventArtwork && portrait) m.smallPortrait = portrait;
        return m;
    }
    // An artist, or a selection that no longer resolves.
    m.caption = Caption::artist;
    m.artworkCount = static_cast<std::int64_t>(catalog.artworksByArtist(state.selectedArtistID).size());
    // An event, connection or chapter id that wasn't found stops here with the artist's name, meta
    // line and artwork count, but without movement, summary or rows.
    if (state.selection.kind == ArtHistoryTimelineSelection::Kind::artist) {
        if (profile) {
            m.movement = profile->movement;
            m.summary = shown(profile->summary, language);
        }
        // The rows come from the projection's timeline, not from the whole one used for the
        // profile, so they follow what the projection holds. The projection must be set whenever
        // an artist is selected.
        const ArtHistoryTimeline& shownTimeline = state.projection->timeline;
        const auto& events = shownTimeline.presentationEventsByArtistID();
        const auto& links = shownTimeline.connectionsByArtistID();
        const auto e = events.find(state.selectedArtistID);
        const auto c = links.find(state.selectedArtistID);
        // An artist missing from either map passes a null list and gets an empty section.
        m.keyMoments = momentRows(e == events.end() ? nullptr : &e->second, language, true);
        m.connections = momentRows(c == links.end() ? nullptr : &c->second, language, false);
        // The callback is optional and is tested first, since calling an empty std::function
        // throws; without it the graph row stays hidden.
        m.showsGraphRow = in.graphHasArtist && in.graphHasArtist(state.selectedArtistID);
    }
    return m;
}

}  // namespace ovra
