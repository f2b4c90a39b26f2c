/*
 * Turns the current selection into display-ready text and rows for the detail panel. The entry
 * point model() fills the corner buttons, then hands the selected alternative to one Builder
 * method, which asks ArtistGraphPanel for the facts and writes them into the model as localized
 * words. Connection and walk share the hero and block helpers, while artist and path share the
 * trace section. A missing catalog is tolerated throughout, at the cost of names, captions and
 * artwork titles. When the panel finds no details for a path or a walk, the model keeps
 * Content::none.
 */
#include "arthistory/graph/model/ArtistGraphDetailModel.hpp"

#include "arthistory/graph/model/ArtistGraphScreenController.hpp"
#include "arthistory/shared/model/ArtistGraphArtists.hpp"
#include "localization/AppText.hpp"
#include "localization/GraphText.hpp"

namespace ovra {

namespace ArtistGraphDetail {

namespace {

// Holds references to the arguments of model() and no copies, so a Builder must not outlive that
// call. Its methods are const and write only into the model passed to them.
struct Builder {
    const ArtistGraphState& state;
    const ArtistRelationGraph& restricted;
    const ArtistRelationGraph& whole;
    const ArtHistoryTimeline& timeline;
    const ArtworkCatalog* catalog;
    AppLanguage language;

    const char* text(AppText id) const { return localized(id, language); }
    const char* text(GraphText id) const { return localized(id, language); }
    const std::string& in(const ArtHistoryTimelineText& text) const {
        return language == AppLanguage::japanese ? text.japanese : text.english;
    }
    // The panel functions take the catalog by reference, so an absent one is replaced by the empty
    // catalog. Code that can skip its work tests the pointer instead.
    const ArtworkCatalog& catalogOrEmpty() const { return catalog ? *catalog : *ArtworkCatalog::empty(); }

    std::string name(const std::string& artistID) const {
        return catalog ? ArtistGraphArtists::name(artistID, *catalog, language) : artistID;
    }
    // Gives nothing when the profile or the catalog is missing, and also when the caption comes
    // out empty, so a row that has a subtitle always has text in it.
    std::optional<std::string> caption(const std::string& artistID) const {
        const auto* profile = timeline.profile(artistID);
        if (!profile || !catalog) return std::nullopt;
        std::string line = ArtistGraphArtists::caption(*profile, *catalog, language);
        return line.empty() ? std::nullopt : std::optional(std::move(line));
    }

    // The artwork may be null. The height is then still computed, the hero carries the accent
    // without a picture, and opensArtwork stays false whatever the caller asked for. The artwork
    // is copied into the hero, so the pointer need only be valid during this call.
    ArtistGraphDetailHero hero(const Artwork* artwork, std::optional<ArtHistoryTimelineAccent> accent,
                               bool opensArtwork, std::string captionName) const {
        ArtistGraphDetailHero hero;
        if (artwork) hero.artwork = *artwork;
        hero.accent = accent;
        hero.height = ArtistGraphPanel::heroHeight(artwork);
        hero.opensArtwork = opensArtwork && artwork;
        hero.openTitle = text(AppText::viewArtwork);
        if (artwork && catalog) hero.workTitle = catalog->title(*artwork, language);
        hero.captionAccessibleName = std::move(captionName);
        return hero;
    }

    ArtistGraphDetailHeading heading(const ArtHistoryConnection& connection) const {
        return {in(connection.title), std::to_string(connection.year)};
    }

    // The hero and caption a connection and a walk step share.
    void connectionHero(ArtistGraphDetailModel& model, const ArtHistoryConnection& connection) const {
        // The heading has to be set first, because the caption's accessible name below is put
        // together from model.heading.
        model.heading = heading(connection);
        model.hero = hero(catalog ? ArtistGraphPanel::featuredArtwork(connection, *catalog) : nullptr, std::nullopt,
                          true, model.heading->title + ", " + model.heading->year);
    }

    // Without a heading the block also omits its artwork link: such a block belongs to the
    // connection whose title, year and artwork the hero already shows. The source link does not
    // depend on the heading.
    ArtistGraphDetailConnectionBlock block(const ArtHistoryConnection& connection, bool showsHeading) const {
        ArtistGraphDetailConnectionBlock block;
        block.connectionID = connection.id;
        if (showsHeading) block.heading = heading(connection);
        block.kind = connection.kind;
        block.kindName = graphKindName(connection.kind, language);
        block.summary = in(connection.summary);
        if (showsHeading && catalog) {
            if (const Artwork* artwork = ArtistGraphPanel::featuredArtwork(connection, *catalog)) {
                block.artworkID = artwork->id;
                block.artworkLink = {text(AppText::viewArtwork), catalog->title(*artwork, language)};
            }
        }
        // Only web addresses are offered; any other address gets no link.
        if (connection.sourceURL && isWebAddress(connection.sourceURL->text())) {
            block.sourceURL = connection.sourceURL->text();
            block.sourceLink = {text(AppText::openSource), *block.sourceURL};
        }
        return block;
    }

    // The values fill ArtistGraphDetailTrace by position: title, emptyText, rowTitle, hint,
    // noMatches, section. The first five are all strings, so a swapped pair would still compile
    // and show the wrong words.
    ArtistGraphDetailTrace trace(ArtistGraphTraceSection section, GraphText rowTitle) const {
        return {text(GraphText::traceALink),     text(GraphText::noLinkLeadsOn), text(rowTitle),
                text(GraphText::shiftClickHint), text(AppText::suggestionsNone), std::move(section)};
    }

    void artist(ArtistGraphDetailModel& model, const std::string& artistID) const {
        const auto details =
            ArtistGraphPanel::artistDetails(artistID, state, restricted, whole, timeline, catalogOrEmpty(), language);
        model.content = ArtistGraphDetailModel::Content::artist;
        model.artistID = artistID;
        model.name = name(artistID);
        model.subtitle = details.subtitle;
        // Stays unset for an artist without a profile; both the dot and the hero receive the same
        // value.
        std::optional<ArtHistoryTimelineAccent> accent;
        if (details.profile) accent = details.profile->movementAccent();
        model.dotAccent = accent;
        // The face's artwork lives inside details, which outlives this call, and hero() copies it.
        // The subtitle joins the accessible name only when it has text, which avoids a dangling
        // comma.
        model.hero = hero(details.face ? &details.face->artwork : nullptr, accent, false,
                          model.subtitle.empty() ? model.name : model.name + ", " + model.subtitle);
        if (details.profile) {
            model.movement = std::string(displayName(details.profile->movement, language));
            model.summary = in(details.profile->summary);
        }
        // Needs model.name, set above, for the accessible wording of the link.
        model.artworks = {artistArtworkCount(details.artworkCount, language), showArtistArtworks(model.name, language)};
        model.timeline = {text(AppText::artHistoryViewTimeline), text(AppText::seeTimeline)};
        model.connectionsTitle = text(AppText::artistConnections);
        for (const auto& row : details.connections)
            model.connections.push_back(
                {row.otherArtistID, name(row.otherArtistID), lineSummary(row.subtitle, language), row.pair});
        model.trace = trace(details.trace, GraphText::choosePainterToReach);
    }

    void connection(ArtistGraphDetailModel& model, const ArtistRelationGraph::Pair& pair) const {
        const auto details = ArtistGraphPanel::connectionDetails(pair, restricted, timeline);
        model.content = ArtistGraphDetailModel::Content::connection;
        // front() on an empty list would be undefined. With no connections the content is still a
        // connection, but it has no hero, heading or blocks, just the participants.
        if (!details.connections.empty()) connectionHero(model, *details.connections.front());
        // The hero stands for the first connection, so headings start at the second: three
        // connections give blocks without, with and with a heading.
        for (std::size_t i = 0; i < details.connections.size(); ++i)
            model.blocks.push_back(block(*details.connections[i], i > 0));
        // The pair is left unset, so a click on a participant leads to the artist and not back to
        // this connection.
        for (const auto& id : details.participants) model.participants.push_back({id, name(id), std::nullopt, {}});
    }

    void path(ArtistGraphDetailModel& model, const std::vector<std::string>& ids) const {
        const auto details =
            ArtistGraphPanel::pathDetails(ids, state, restricted, whole, timeline, catalogOrEmpty(), language);
        // Leaving before content is set keeps the panel at Content::none with its corner buttons.
        // The lines after this read ids.front() and ids.back(), which need a non-empty list.
        if (!details) return;
        model.content = ArtistGraphDetailModel::Content::path;
        model.pathKind = text(GraphText::traceALink);
        model.from = name(ids.front());
        model.to = name(ids.back());
        model.pathLength = graphPathLength(details->steps, language);
        model.pathAccessibleName = graphPathTitle(model.from, model.to, language);
        if (details->showsWalkButton) model.walkButton = text(GraphText::walkStepByStep);
        for (const auto& entry : details->entries) {
            // The caption is the row's subtitle and the pair stays unset. The step starts out
            // empty and is filled only if the entry has an edge after it.
            ArtistGraphDetailPathEntry row{{entry.artistID, name(entry.artistID), caption(entry.artistID), {}}, {}};
            if (entry.stepAfter) {
                std::optional<std::string> title;
                // An empty title counts as no title, so a step's title is either absent or real
                // text.
                if (entry.stepConnection && !in(entry.stepConnection->title).empty())
                    title = in(entry.stepConnection->title);
                // Two functions of the same name work in turn: the one in ArtistGraphPanel gathers
                // the edge's kinds and years, and the one in this namespace joins them into a line
                // of text.
                row.stepAfter = ArtistGraphDetailPathStep{
                    entry.stepAfter->pair,
                    lineSummary(ArtistGraphPanel::lineSummary(*entry.stepAfter, language), language), title};
            }
            model.path.push_back(std::move(row));
        }
        model.trace = trace(details->trace, GraphText::traceToAnotherPainter);
    }

    void walk(ArtistGraphDetailModel& model, const std::vector<std::string>& ids, std::int64_t step) const {
        const auto details = ArtistGraphPanel::walkDetails(ids, step, restricted, timeline);
        // As with a path, a step without details leaves the content at none.
        if (!details) return;
        model.content = ArtistGraphDetailModel::Content::walk;
        connectionHero(model, *details->connection);
        // A walk step shows a single connection, already titled by the hero, so its block takes no
        // heading.
        model.blocks.push_back(block(*details->connection, false));
        for (const std::string& id : {details->first, details->second})
            model.participants.push_back({id, name(id), caption(id), {}});
        // The row to the whole pair appears only if there is more to see than the connection
        // shown: one link gives no row, three links give a row that counts three.
        if (details->linkCount >= 2)
            model.allConnections = {graphAllConnectionsBetween(details->linkCount, language), details->edge.pair};
    }
};

}  // namespace

// Each kind brings its own separator after it, so the years can follow directly; two kinds and
// "1870" give "A · B · 1870", and no kinds give just the years.
std::string lineSummary(const ArtistGraphLineSummary& summary, AppLanguage language) {
    std::string line;
    for (auto kind : summary.kinds) line += graphKindName(kind, language) + " · ";
    return line + summary.years;
}

ArtistGraphDetailModel model(const ArtistGraphState& state, const ArtistRelationGraph& restricted,
                             const ArtistRelationGraph& whole, const ArtHistoryTimeline& timeline,
                             const ArtworkCatalog* catalog, AppLanguage language) {
    const Builder builder{state, restricted, whole, timeline, catalog, language};
    ArtistGraphDetailModel model;
    model.backTitle = localized(GraphText::back, language);
    // Depends on the trail alone, so it is set before the early return and holds without a
    // selection too.
    model.showsBack = !state.trail.empty();
    model.closeTitle = localized(AppText::hideDetails, language);
    if (!state.selection) return model;
    // The selection holds exactly one alternative, so at most one branch runs. A new alternative
    // needs its own branch here, or the panel stays at Content::none.
    if (const auto* artist = state.selection->as<ArtistGraphSelection::Artist>()) {
        builder.artist(model, artist->id);
    } else if (const auto* connection = state.selection->as<ArtistGraphSelection::Connection>()) {
        builder.connection(model, connection->pair);
    } else if (const auto* path = state.selection->as<ArtistGraphSelection::Path>()) {
        builder.path(model, path->ids);
    } else if (const auto* walk = state.selection->as<ArtistGraphSelection::Walk>()) {
        builder.walk(model, walk->ids, walk->step);
    }
    return model;
}

}  // namespace ArtistGraphDetail

}  // namespace ovra
