/*
 * Provides the shared artist graph with its layout and regions, and the rules by which a selection
 * on it changes. The shared objects are built on first use, each from the ones before it. State
 * operations are const and return a new state of filter, selection and trail, where the trail
 * holds the earlier selections that going back restores. A change of filter checks selection and
 * trail against the graph restricted to the chosen kinds. Helpers at the end summarise years and
 * search artists by name.
 */
#include "arthistory/graph/model/ArtistGraph.hpp"

#include <algorithm>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "arthistory/graph/model/ArtistGraphLabels.hpp"
#include "localization/AppText.hpp"
#include "support/Text.hpp"

namespace ovra {

namespace ArtistGraph {

// The shipped graph, its layout and regions live as long as the process and
// are never destroyed: the layout's warm-up may still run on its worker while
// the process exits.
const ArtistRelationGraph& graph() {
    // Built once, even when several threads ask first at the same time. Without a curated document
    // the graph is empty, so callers still get a valid reference.
    static const ArtistRelationGraph* graph = new ArtistRelationGraph([] {
        const auto& document = ArtHistoryTimeline::curatedDocument();
        return document ? ArtistRelationGraph(*document) : ArtistRelationGraph();
    }());
    return *graph;
}

const ArtistRelationGraphLayout& layout() {
    static const ArtistRelationGraphLayout* layout =
        new ArtistRelationGraphLayout(graph(), ArtistRelationGraphLayout::Configuration::standard());
    return *layout;
}

const std::vector<ArtistGraphRegion>& regions() {
    static const std::vector<ArtistGraphRegion>* regions =
        new std::vector<ArtistGraphRegion>(ArtistGraphRegions::regions(graph(), layout()));
    return *regions;
}

const std::vector<ArtHistoryTimelineConnectionKind>& kindDisplayOrder() {
    using K = ArtHistoryTimelineConnectionKind;
    // orderedKinds() reports only kinds listed here, so a kind left out would vanish from its
    // results.
    static const std::vector<K> order{K::mentorship, K::friendship, K::circle,  K::exhibition,
                                      K::rivalry,    K::influence,  K::parallel};
    return order;
}

// Walks the display order rather than the links, which sorts the kinds and drops repeats in one
// pass: links of influence, friendship and influence give friendship, influence.
std::vector<ArtHistoryTimelineConnectionKind> orderedKinds(const ArtistRelationGraph::Edge& edge) {
    std::vector<ArtHistoryTimelineConnectionKind> result;
    for (auto kind : kindDisplayOrder()) {
        for (const auto& link : edge.links) {
            if (link.kind == kind) {
                result.push_back(kind);
                break;
            }
        }
    }
    return result;
}

ArtistGraphLineStyle lineStyle(ArtHistoryTimelineConnectionKind kind) {
    switch (kind) {
    case ArtHistoryTimelineConnectionKind::influence: return ArtistGraphLineStyle::dashed;
    case ArtHistoryTimelineConnectionKind::parallel: return ArtistGraphLineStyle::dotted;
    default: return ArtistGraphLineStyle::solid;
    }
}

ArtistGraphLineStyle lineStyle(const ArtistRelationGraph::Edge& edge) {
    // Without this, an edge with no links would come out dotted, the starting value below.
    if (edge.links.empty()) return ArtistGraphLineStyle::solid;
    auto style = ArtistGraphLineStyle::dotted;
    // std::max compares the enum's values, so the order in which ArtistGraphLineStyle declares its
    // styles decides which one wins on an edge of mixed kinds.
    for (const auto& link : edge.links) style = std::max(style, lineStyle(link.kind));
    return style;
}

}  // namespace ArtistGraph

std::vector<std::string> ArtistGraphSelection::artistIDs() const {
    struct Visitor {
        std::vector<std::string> operator()(const Artist& a) const { return {a.id}; }
        std::vector<std::string> operator()(const Connection& c) const { return {c.pair.first(), c.pair.second()}; }
        std::vector<std::string> operator()(const Path& p) const { return p.ids; }
        std::vector<std::string> operator()(const Walk& w) const {
            auto count = static_cast<std::int64_t>(w.ids.size());
            // A walk stands on a pair of neighbours, so the last stop is no valid step. With ids
            // A, B, C, step 1 gives B and C, while step 2 gives nothing.
            if (w.step >= 0 && w.step + 1 < count) {
                return {w.ids[static_cast<std::size_t>(w.step)], w.ids[static_cast<std::size_t>(w.step + 1)]};
            }
            return {};
        }
    };
    return std::visit(Visitor{}, value_);
}

// Choosing an artist on the map starts afresh: the filter stays and the trail is emptied. Choosing
// the artist already selected clears the selection.
ArtistGraphState ArtistGraphState::togglingOnMap(const std::string& artistID) const {
    ArtistGraphState result{filter, std::nullopt, {}};
    const auto* artist = selection ? selection->as<ArtistGraphSelection::Artist>() : nullptr;
    if (!(artist && artist->id == artistID)) result.selection = ArtistGraphSelection::artist(artistID);
    return result;
}

ArtistGraphState ArtistGraphState::drillingInto(const ArtistGraphSelection& next) const {
    // Selecting the same thing again must not push it on the trail, or going back would seem to do
    // nothing.
    if (selection && *selection == next) return *this;
    ArtistGraphState result = *this;
    if (selection) result.trail.push_back(*selection);
    result.selection = next;
    return result;
}

ArtistGraphState ArtistGraphState::goingBack() const {
    if (trail.empty()) return *this;
    ArtistGraphState result = *this;
    // Copies the last entry before pop_back() destroys it.
    result.selection = result.trail.back();
    result.trail.pop_back();
    return result;
}

// Traces from the selected artist, or from the first stop of a selected path or walk. A selected
// connection has two ends and gives no origin. With no origin, an origin equal to the target, or
// no route under the filter, the target is selected alone and the trail is dropped; a found path
// is drilled into, which keeps the trail.
ArtistGraphState ArtistGraphState::tracingPath(const std::string& target, const ArtistRelationGraph& graph) const {
    std::optional<std::string> origin;
    if (selection) {
        if (const auto* a = selection->as<ArtistGraphSelection::Artist>()) {
            origin = a->id;
        } else if (const auto* p = selection->as<ArtistGraphSelection::Path>()) {
            if (!p->ids.empty()) origin = p->ids.front();
        } else if (const auto* w = selection->as<ArtistGraphSelection::Walk>()) {
            if (!w->ids.empty()) origin = w->ids.front();
        }
    }
    ArtistGraphState alone{filter, ArtistGraphSelection::artist(target), {}};
    if (!origin || *origin == target) return alone;
    auto path = graph.restricted(filter.kinds).shortestPath(*origin, target);
    if (!path) return alone;
    return drillingInto(ArtistGraphSelection::path(std::move(*path)));
}

ArtistGraphState ArtistGraphState::steppingWalk(std::int64_t by) const {
    const auto* walk = selection ? selection->as<ArtistGraphSelection::Walk>() : nullptr;
    if (!walk) return *this;
    auto step = walk->step + by;
    auto count = static_cast<std::int64_t>(walk->ids.size());
    // Steps run from 0 to count - 2, because each needs a following stop: four ids allow 0, 1 and
    // 2. A step outside that range leaves the state as it was, without clamping.
    if (step < 0 || step >= count - 1) return *this;
    ArtistGraphState result = *this;
    result.selection = ArtistGraphSelection::walk(walk->ids, step);
    return result;
}

// Only the two ends are kept; the stops between them may change. If the ends are no longer joined,
// the first artist is selected instead.
std::optional<ArtistGraphSelection> ArtistGraphState::retraced(const std::vector<std::string>& ids,
                                                               const ArtistRelationGraph& restricted) {
    if (ids.empty()) return std::nullopt;
    if (auto path = restricted.shortestPath(ids.front(), ids.back())) {
        return ArtistGraphSelection::path(std::move(*path));
    }
    return ArtistGraphSelection::artist(ids.front());
}

// Finds what remains of a selection in the restricted graph. An artist stays, a connection stays
// only with its edge, and a path is traced again between its ends.
std::optional<ArtistGraphSelection> ArtistGraphState::reconciled(const ArtistGraphSelection& s,
                                                                 const ArtistRelationGraph& restricted) {
    if (s.as<ArtistGraphSelection::Artist>()) return s;
    if (const auto* c = s.as<ArtistGraphSelection::Connection>()) {
        if (restricted.edge(c->pair)) return s;
        return std::nullopt;
    }
    if (const auto* p = s.as<ArtistGraphSelection::Path>()) return retraced(p->ids, restricted);
    // Artist, connection and path have returned above, so a walk is the alternative left to
    // dereference.
    const auto& walk = *s.as<ArtistGraphSelection::Walk>();
    auto again = retraced(walk.ids, restricted);
    if (again) {
        // The walk, with its step, survives only if the shortest path still runs through exactly
        // its stops; otherwise the new path or the single artist replaces it.
        if (const auto* p = again->as<ArtistGraphSelection::Path>(); p && p->ids == walk.ids) return s;
    }
    return again;
}

ArtistGraphState ArtistGraphState::applying(const ArtistGraphFilter& next, const ArtistRelationGraph& graph) const {
    auto restricted = graph.restricted(next.kinds);
    std::optional<ArtistGraphSelection> kept;
    if (selection) {
        auto value = reconciled(*selection, restricted);
        if (!value) return {next, std::nullopt, {}};
        // The trail led to the old selection, so it is dropped when the filter changes or removes
        // that selection.
        if (!(*value == *selection)) return {next, std::move(value), {}};
        kept = selection;
    }
    // True when each neighbouring pair still has an edge; a list of one id or none passes too.
    auto chained = [&](const std::vector<std::string>& ids) {
        for (std::size_t i = 0; i + 1 < ids.size(); ++i) {
            if (!restricted.edge(ids[i], ids[i + 1])) return false;
        }
        return true;
    };
    std::vector<ArtistGraphSelection> passed;
    for (const auto& element : trail) {
        bool ok = false;
        if (element.as<ArtistGraphSelection::Artist>()) {
            ok = true;
        } else if (const auto* c = element.as<ArtistGraphSelection::Connection>()) {
            ok = restricted.edge(c->pair) != nullptr;
        } else if (const auto* p = element.as<ArtistGraphSelection::Path>()) {
            // Gentler than for the selection: a path in the trail stays while its own hops exist,
            // even if a shorter route is now available. Only a broken one is traced again.
            ok = chained(p->ids);
        } else if (const auto* w = element.as<ArtistGraphSelection::Walk>()) {
            ok = chained(w->ids);
        }
        if (ok) {
            passed.push_back(element);
        } else if (auto value = reconciled(element, restricted)) {
            passed.push_back(std::move(*value));
        }
    }
    std::vector<ArtistGraphSelection> trailOut;
    for (std::size_t i = 0; i < passed.size(); ++i) {
        // Replaced entries can become equal to their neighbours, which would make going back
        // appear stuck. Each is compared with the next, and the last with the selection: A, B, B
        // before a selected B leaves just A.
        bool equalsSuccessor = i + 1 < passed.size() ? passed[i] == passed[i + 1] : (kept && passed[i] == *kept);
        if (!equalsSuccessor) trailOut.push_back(passed[i]);
    }
    return {next, kept, std::move(trailOut)};
}

namespace ArtistGraphYears {

std::string summary(const std::vector<std::int64_t>& years, AppLanguage language) {
    // The set sorts the years and drops repeats. 1907, 1905, 1907 becomes two years joined by the
    // separator, while 1910, 1905, 1907 becomes the range 1905–1910.
    std::set<std::int64_t> distinct(years.begin(), years.end());
    if (distinct.empty()) return {};
    if (distinct.size() > 2) return std::to_string(*distinct.begin()) + "\u2013" + std::to_string(*distinct.rbegin());
    std::string result;
    for (auto year : distinct) {
        if (!result.empty()) result += localized(AppText::listSeparator, language);
        result += std::to_string(year);
    }
    return result;
}

}  // namespace ArtistGraphYears

namespace ArtistGraphArtistSearch {

// Query and names must both go through this, or the substring test would compare different forms.
std::string fold(std::string_view text) { return text::searchFold(text::widthFold(text)); }

std::vector<std::string> matches(std::string_view query, const std::vector<std::string>& artistIDs,
                                 const std::unordered_map<std::string, std::string>& names) {
    auto folded = fold(text::trimWhitespace(query));
    // A blank query means no restriction, so the full list comes back; matches also keep the order
    // of the input.
    if (folded.empty()) return artistIDs;
    std::vector<std::string> result;
    for (const auto& id : artistIDs) {
        auto found = names.find(id);
        // An artist without an entry in `names` is searched by id, and so can still be found.
        const std::string& name = found == names.end() ? id : found->second;
        if (fold(name).find(folded) != std::string::npos) result.push_back(id);
    }
    return result;
}

}  // namespace ArtistGraphArtistSearch

}  // namespace ovra
