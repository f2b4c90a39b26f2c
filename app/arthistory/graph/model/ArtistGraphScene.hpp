/*
 * Holds a finished picture as plain comparable values, so a surface can paint and hit-test it
 * without going back to the graph. make() turns a viewport, graph, layout and highlight into a
 * scene, taking wording and text sizes from callbacks. At hover time, target() maps a point to a
 * value naming an artist, region or line, and emphasis() and hoverLayers() take such targets and
 * answer with what to stress. The accessors and queries are const, so one scene can be shared and
 * read by several holders.
 */
#pragma once
// The screen-space picture of the relation graph for one viewport, set of
// connection kinds and highlight: discs, routed lines, region titles and
// placed labels, with hit testing, painting order and hover emphasis.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "arthistory/graph/model/ArtistGraph.hpp"
#include "arthistory/graph/model/ArtistGraphHighlight.hpp"
#include "arthistory/graph/model/ArtistGraphLabels.hpp"
#include "arthistory/graph/model/ArtistGraphLineRouting.hpp"
#include "arthistory/graph/model/ArtistGraphViewport.hpp"

namespace ovra {

enum class ArtistGraphProminence { primary, related, standard, subdued };

// Identity of a printed label: whose, which role, which words.
struct ArtistGraphLabelKey {
    std::string artistID;
    ArtistGraphLabelContent::Role role = ArtistGraphLabelContent::Role::name;
    std::string words;
    bool operator==(const ArtistGraphLabelKey&) const = default;
    // Artist, then name before relation, then words.
    bool operator<(const ArtistGraphLabelKey& o) const;
};

// Must give equal keys equal hashes, or lookups in the printed labels would miss entries that are
// there.
struct ArtistGraphLabelKeyHash {
    std::size_t operator()(const ArtistGraphLabelKey& k) const noexcept;
};

// Stores the label's place relative to its disc, not on the screen. A disc centred at (100, 50)
// with a label frame centred at (100, 70) has the offset (0, 20), and that offset stays the same
// if both move together.
struct ArtistGraphPrintedLabel {
    ArtistGraphLabelContent content;
    SizeD offset;  // label frame centre minus disc centre
    bool operator==(const ArtistGraphPrintedLabel&) const = default;
};

using ArtistGraphPrintedLabels =
    std::unordered_map<ArtistGraphLabelKey, ArtistGraphPrintedLabel, ArtistGraphLabelKeyHash>;

// Names what was hit by identity instead of by pointer, so a target can be kept and compared after
// the scene it came from is gone.
struct ArtistGraphSceneTarget {
    struct Artist {
        std::string id;
        bool operator==(const Artist&) const = default;
    };
    struct Region {
        Movement movement{};
        bool operator==(const Region&) const = default;
    };
    struct Line {
        ArtistRelationGraph::Pair pair;
        bool operator==(const Line&) const = default;
    };
    // Holds exactly one of the three wrappers. Two targets are equal only if they hold the same
    // kind and the same content.
    std::variant<Artist, Region, Line> value;

    static ArtistGraphSceneTarget artist(std::string id) { return {Artist{std::move(id)}}; }
    static ArtistGraphSceneTarget region(Movement m) { return {Region{m}}; }
    static ArtistGraphSceneTarget line(ArtistRelationGraph::Pair p) { return {Line{std::move(p)}}; }
    template <class T>
    const T* as() const {
        return std::get_if<T>(&value);
    }
    bool operator==(const ArtistGraphSceneTarget&) const = default;
};

// Has to agree with the equality of targets: equal targets need equal hashes to work as keys.
struct ArtistGraphSceneTargetHash {
    std::size_t operator()(const ArtistGraphSceneTarget& t) const noexcept;
};

// A default value names nothing. The ordered sets make equality independent of the order in which
// artists and lines were added.
struct ArtistGraphSceneEmphasis {
    std::optional<std::string> artistID;
    std::set<std::string> ringedArtistIDs;
    std::set<ArtistRelationGraph::Pair> lines;
    std::optional<Movement> region;
    static const ArtistGraphSceneEmphasis& none();
    bool operator==(const ArtistGraphSceneEmphasis&) const = default;
};

// Opacity is compared exactly, so two layers that differ only by one step of a fade count as
// different.
struct ArtistGraphHoverLayer {
    std::size_t index = 0;
    double opacity = 0;
    ArtistGraphSceneEmphasis emphasis;
    bool operator==(const ArtistGraphHoverLayer&) const = default;
};

// The words come through callbacks, which keeps language out of the scene's own code. Calling an
// empty std::function throws std::bad_function_call, so fill in the callbacks before passing this
// on.
struct ArtistGraphSceneText {
    std::function<std::string(const std::string&)> artistName;
    std::function<std::string(Movement)> movementName;
    std::function<std::string(ArtHistoryTimelineConnectionKind)> kindName;
};

// The caller measures the text, so this header needs no font or GUI type. Sizes should come from
// the same fonts that paint the labels, or frames and print will disagree.
struct ArtistGraphSceneMetrics {
    std::function<SizeD(const std::string&)> nameLabelSize;
    std::function<SizeD(const std::string&)> relationLabelSize;
    std::function<SizeD(const std::string&)> regionTitleSize;
};

class ArtistGraphScene {
public:
    struct Label {
        ArtistGraphLabelContent content;
        RectD frame;
        bool operator==(const Label&) const = default;
    };
    struct Relation {
        std::string kinds;
        std::string otherArtistID;
        bool operator==(const Relation&) const = default;
    };
    struct Artist {
        std::string id;
        std::string name;
        Movement movement{};
        std::int64_t degree = 0;
        PointD center;
        double diameter = 0;
        ArtistGraphProminence prominence = ArtistGraphProminence::standard;
        // The three optionals are separate: an artist can have a relation while no label for it
        // has been given a frame.
        std::optional<Label> label;
        std::optional<Relation> relation;
        std::optional<Label> relationLabel;
        bool operator==(const Artist&) const = default;
    };
    struct Line {
        ArtistGraphLineSegment segment;
        ArtistGraphLineStyle style = ArtistGraphLineStyle::solid;
        ArtistGraphProminence prominence = ArtistGraphProminence::standard;
        std::vector<std::int64_t> years;
        bool operator==(const Line&) const = default;
    };
    struct Region {
        Movement movement{};
        std::string title;
        RectD frame;
        ArtistGraphProminence prominence = ArtistGraphProminence::standard;
        bool operator==(const Region&) const = default;
    };

    ArtistGraphScene() = default;
    // Takes the vectors by value, so a caller that no longer needs them can move them in without a
    // copy.
    ArtistGraphScene(SizeD size, std::vector<Artist> artists, std::vector<Line> lines, std::vector<Region> regions);

    // The language reaches the scene only through the text callbacks, which cannot be compared;
    // the scene cache therefore carries the language in its key.
    static ArtistGraphScene make(const ArtistGraphViewport& viewport, const ArtistRelationGraph& graph,
                                 const std::set<ArtHistoryTimelineConnectionKind>& kinds,
                                 const ArtistRelationGraphLayout& layout, const std::vector<ArtistGraphRegion>& regions,
                                 const ArtistGraphHighlight& highlight, const ArtistGraphSceneText& text,
                                 const ArtistGraphSceneMetrics& metrics);

    SizeD size() const { return size_; }
    const std::vector<Artist>& artists() const { return artists_; }
    const std::vector<Line>& lines() const { return lines_; }
    const std::vector<Region>& regions() const { return regions_; }
    const ArtistGraphPrintedLabels& printedLabels() const { return printedLabels_; }
    const std::vector<ArtistGraphLabelContent>& printedContents() const { return printedContents_; }
    std::uint64_t printedLabelsSignature() const { return signature_; }

    std::optional<ArtistGraphSceneTarget> target(PointD at) const;
    // The pointers own nothing, so keep the scene alive while using the list.
    std::vector<const Artist*> paintingOrder() const;
    ArtistGraphSceneEmphasis emphasis(const std::optional<ArtistGraphSceneTarget>& target) const;
    std::vector<ArtistGraphHoverLayer> hoverLayers(
        const std::vector<std::pair<ArtistGraphSceneTarget, double>>& targets) const;
    const Artist* artist(const std::string& id) const;
    const Line* line(const ArtistRelationGraph::Pair& pair) const;

    // Leaves the printed labels, their signature and the index out of the comparison; two scenes
    // are equal when size, artists, lines and regions are.
    bool operator==(const ArtistGraphScene& o) const {
        return size_ == o.size_ && artists_ == o.artists_ && lines_ == o.lines_ && regions_ == o.regions_;
    }

private:
    SizeD size_;
    std::vector<Artist> artists_;
    std::vector<Line> lines_;
    std::vector<Region> regions_;
    ArtistGraphPrintedLabels printedLabels_;
    std::vector<ArtistGraphLabelContent> printedContents_;
    std::uint64_t signature_ = 0;
    // Stores positions instead of pointers, so the entries still fit after the scene is copied
    // along with its vector.
    std::unordered_map<std::string, std::size_t> artistIndex_;
};

}  // namespace ovra
