#pragma once
// The artist graph tab's model: the process-wide relation graph, its layout
// and movement regions, the line styles of connection kinds, and the
// navigation state (filter, selection, back trail) with every transition the
// screen performs on it. Pure values apart from the once-only statics.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "arthistory/ArtistRelationGraph.hpp"
#include "arthistorycanvas/ArtistRelationGraphLayout.hpp"
#include "catalog/AppLanguage.hpp"
#include "catalog/Movement.hpp"

namespace ovra {

struct ArtistGraphRegion;

// The stroke of a line; a greater style is the stronger one.
enum class ArtistGraphLineStyle { dotted = 0, dashed = 1, solid = 2 };

inline constexpr ArtistGraphLineStyle kArtistGraphLineStyles[] = {
    ArtistGraphLineStyle::dotted, ArtistGraphLineStyle::dashed, ArtistGraphLineStyle::solid};

namespace ArtistGraph {
// The relation graph of the curated timeline document (empty when that
// document failed to load; `ArtHistoryTimeline::curatedDocumentError` tells).
const ArtistRelationGraph& graph();
// The standard layout of graph(); built on first read, safe from any thread.
const ArtistRelationGraphLayout& layout();
// The movement regions of graph() and layout().
const std::vector<ArtistGraphRegion>& regions();

// Connection kinds in the order the map and the panel list them.
const std::vector<ArtHistoryTimelineConnectionKind>& kindDisplayOrder();
// The distinct kinds of an edge's links in display order.
std::vector<ArtHistoryTimelineConnectionKind> orderedKinds(const ArtistRelationGraph::Edge& edge);
ArtistGraphLineStyle lineStyle(ArtHistoryTimelineConnectionKind kind);
// The strongest style over the edge's links; solid for an edge without links.
ArtistGraphLineStyle lineStyle(const ArtistRelationGraph::Edge& edge);
}  // namespace ArtistGraph

struct ArtistGraphFilter {
    std::optional<Movement> movement;
    std::set<ArtHistoryTimelineConnectionKind> kinds;  // empty: every kind
    static ArtistGraphFilter empty() { return {}; }
    bool operator==(const ArtistGraphFilter&) const = default;
};

class ArtistGraphSelection {
public:
    struct Artist {
        std::string id;
        bool operator==(const Artist&) const = default;
    };
    struct Connection {
        ArtistRelationGraph::Pair pair;
        bool operator==(const Connection&) const = default;
    };
    struct Path {
        std::vector<std::string> ids;
        bool operator==(const Path&) const = default;
    };
    struct Walk {
        std::vector<std::string> ids;
        std::int64_t step = 0;
        bool operator==(const Walk&) const = default;
    };
    using Value = std::variant<Artist, Connection, Path, Walk>;

    ArtistGraphSelection(Value value) : value_(std::move(value)) {}
    static ArtistGraphSelection artist(std::string id) { return Value(Artist{std::move(id)}); }
    static ArtistGraphSelection connection(ArtistRelationGraph::Pair pair) {
        return Value(Connection{std::move(pair)});
    }
    static ArtistGraphSelection path(std::vector<std::string> ids) { return Value(Path{std::move(ids)}); }
    static ArtistGraphSelection walk(std::vector<std::string> ids, std::int64_t step) {
        return Value(Walk{std::move(ids), step});
    }

    const Value& value() const { return value_; }
    template <class T>
    const T* as() const {
        return std::get_if<T>(&value_);
    }

    // The artists the selection is about now (a walk: the two of its step).
    std::vector<std::string> artistIDs() const;

    bool operator==(const ArtistGraphSelection&) const = default;

private:
    Value value_;
};

struct ArtistGraphState {
    ArtistGraphFilter filter;
    std::optional<ArtistGraphSelection> selection;
    std::vector<ArtistGraphSelection> trail;  // oldest first

    static ArtistGraphState initial() { return {}; }

    ArtistGraphState togglingOnMap(const std::string& artistID) const;
    ArtistGraphState drillingInto(const ArtistGraphSelection& selection) const;
    ArtistGraphState goingBack() const;
    ArtistGraphState tracingPath(const std::string& target, const ArtistRelationGraph& graph) const;
    ArtistGraphState steppingWalk(std::int64_t by) const;
    ArtistGraphState applying(const ArtistGraphFilter& filter, const ArtistRelationGraph& graph) const;

    bool operator==(const ArtistGraphState&) const = default;

private:
    static std::optional<ArtistGraphSelection> reconciled(const ArtistGraphSelection& selection,
                                                          const ArtistRelationGraph& restricted);
    static std::optional<ArtistGraphSelection> retraced(const std::vector<std::string>& ids,
                                                        const ArtistRelationGraph& restricted);
};

namespace ArtistGraphYears {
// The years of one line: "1890", "1890, 1901" ("1890、1901"), "1861–1890".
std::string summary(const std::vector<std::int64_t>& years, AppLanguage language);
}  // namespace ArtistGraphYears

namespace ArtistGraphArtistSearch {
// Case-, diacritic- and width-insensitive folding of a search text.
std::string fold(std::string_view text);
std::vector<std::string> matches(std::string_view query, const std::vector<std::string>& artistIDs,
                                 const std::unordered_map<std::string, std::string>& names);
}  // namespace ArtistGraphArtistSearch

}  // namespace ovra
