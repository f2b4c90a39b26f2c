#pragma once
// Placement on the artist map: name and relation labels around the discs, a
// uniform grid over the discs for cheap overlap tests, the movement regions of
// the layout with their titles, and the breaking of a long label into two
// lines.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "arthistory/ArtistRelationGraph.hpp"
#include "arthistory/graph/model/ArtistGraphGeometry.hpp"
#include "arthistorycanvas/ArtistRelationGraphLayout.hpp"
#include "catalog/Movement.hpp"

namespace ovra {

struct ArtistGraphDisc {
    PointD center;
    double radius = 0;
    bool operator==(const ArtistGraphDisc&) const = default;
};

enum class ArtistGraphLabelPlacement {
    below,
    above,
    trailing,
    leading,
    belowTrailing,
    belowLeading,
    aboveTrailing,
    aboveLeading
};

inline constexpr ArtistGraphLabelPlacement kArtistGraphLabelPlacements[] = {
    ArtistGraphLabelPlacement::below,         ArtistGraphLabelPlacement::above,
    ArtistGraphLabelPlacement::trailing,      ArtistGraphLabelPlacement::leading,
    ArtistGraphLabelPlacement::belowTrailing, ArtistGraphLabelPlacement::belowLeading,
    ArtistGraphLabelPlacement::aboveTrailing, ArtistGraphLabelPlacement::aboveLeading};

struct ArtistGraphLabelContent {
    enum class Role { name = 0, relation = 1 };
    enum class Alignment { leading, center, trailing };

    std::string name;
    Role role = Role::name;
    bool isEmphasized = false;
    Alignment alignment = Alignment::center;
    SizeD nameSize;

    bool operator==(const ArtistGraphLabelContent&) const = default;
};

std::size_t hashValue(const ArtistGraphLabelContent& content);

struct ArtistGraphLabelID {
    std::string artistID;
    ArtistGraphLabelContent::Role role = ArtistGraphLabelContent::Role::name;
    bool operator==(const ArtistGraphLabelID&) const = default;
};

struct ArtistGraphLabelIDHash {
    std::size_t operator()(const ArtistGraphLabelID& id) const noexcept {
        return std::hash<std::string>{}(id.artistID) * 3 + static_cast<std::size_t>(id.role);
    }
};

struct ArtistGraphLabelCandidate {
    ArtistGraphLabelID id;
    PointD center;
    double diameter = 0;
    SizeD labelSize;
    std::int64_t priority = 0;
    bool isRequired = false;
    std::vector<ArtistGraphLabelPlacement> placements;
    bool operator==(const ArtistGraphLabelCandidate&) const = default;
};

struct ArtistGraphPlacedLabel {
    ArtistGraphLabelPlacement placement = ArtistGraphLabelPlacement::below;
    RectD frame;
    bool operator==(const ArtistGraphPlacedLabel&) const = default;
};

using ArtistGraphPlacedLabels = std::unordered_map<ArtistGraphLabelID, ArtistGraphPlacedLabel, ArtistGraphLabelIDHash>;

// A uniform grid of 72-point cells over a list of discs.
class ArtistGraphPortraitGrid {
public:
    static constexpr double kCell = 72;

    ArtistGraphPortraitGrid() = default;
    explicit ArtistGraphPortraitGrid(std::vector<ArtistGraphDisc> portraits);

    const std::vector<ArtistGraphDisc>& portraits() const { return portraits_; }
    PointD origin() const { return origin_; }
    std::int64_t columns() const { return columns_; }
    std::int64_t rows() const { return rows_; }
    double cellSize() const { return cell_; }
    const std::vector<std::vector<std::size_t>>& cells() const { return cells_; }

    // True when a disc other than `excluding` reaches closer to the rectangle
    // than `clearance`.
    bool touches(const RectD& rect, double clearance, std::optional<std::size_t> excluding) const;

    // The indices of the discs listed in the cells the rectangle overlaps,
    // ascending and each once.
    void discsNear(const RectD& rect, std::vector<std::size_t>& out) const;

private:
    struct Span {
        std::int64_t first = 0;
        std::int64_t last = -1;
        bool empty() const { return last < first; }
    };
    Span span(double lo, double hi, std::int64_t count) const;

    std::vector<ArtistGraphDisc> portraits_;
    PointD origin_;
    std::int64_t columns_ = 0;
    std::int64_t rows_ = 0;
    double cell_ = kCell;
    std::vector<std::vector<std::size_t>> cells_;
    mutable std::vector<std::uint32_t> stamp_;
    mutable std::uint32_t visit_ = 0;
};

namespace ArtistGraphLabels {
// Unit direction and the share of the radius each placement keeps from the centre.
PointD direction(ArtistGraphLabelPlacement placement);
double distanceShare(ArtistGraphLabelPlacement placement);
RectD frame(const ArtistGraphLabelCandidate& candidate, ArtistGraphLabelPlacement placement);
ArtistGraphPlacedLabels placements(const std::vector<ArtistGraphLabelCandidate>& candidates,
                                   const std::vector<RectD>& obstacles, const std::optional<RectD>& bounds);
}  // namespace ArtistGraphLabels

struct ArtistGraphRegion {
    Movement movement{};
    ArtistRelationGraphLayout::Point anchor;
    std::int64_t memberCount = 0;
    bool operator==(const ArtistGraphRegion&) const = default;
};

namespace ArtistGraphRegions {
struct Label {
    Movement movement{};
    PointD anchor;
    SizeD size;
    std::int64_t memberCount = 0;
    bool operator==(const Label&) const = default;
};

const std::vector<PointD>& searchOffsets();
std::optional<std::vector<ArtistRelationGraphLayout::Point>> largestGathering(
    const std::vector<ArtistRelationGraphLayout::Point>& points);
std::vector<ArtistGraphRegion> regions(const ArtistRelationGraph& graph, const ArtistRelationGraphLayout& layout);
std::unordered_map<Movement, RectD> placements(const std::vector<Label>& labels,
                                               const std::vector<ArtistGraphDisc>& portraits, const RectD& bounds);
// The same with a grid already built over the portraits.
std::unordered_map<Movement, RectD> placements(const std::vector<Label>& labels, const ArtistGraphPortraitGrid& grid,
                                               const RectD& bounds);
}  // namespace ArtistGraphRegions

namespace ArtistGraphLabelLines {
std::string broken(const std::string& text, double maximumWidth, const std::function<double(std::string_view)>& width);
}  // namespace ArtistGraphLabelLines

}  // namespace ovra
