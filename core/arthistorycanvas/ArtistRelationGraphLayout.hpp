#pragma once
// Deterministic force-directed positions for the artists of a relation graph.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "arthistory/ArtistRelationGraph.hpp"

namespace ovra {

class ArtistRelationGraphLayout {
public:
    struct Point {
        double x = 0;
        double y = 0;
        bool operator==(const Point&) const = default;
    };

    struct Bounds {
        double minX = 0;
        double minY = 0;
        double maxX = 0;
        double maxY = 0;
        double width() const { return maxX - minX; }
        double height() const { return maxY - minY; }
        double midX() const { return (minX + maxX) * 0.5; }
        double midY() const { return (minY + maxY) * 0.5; }
        static Bounds zero() { return {}; }
        bool operator==(const Bounds&) const = default;
    };

    struct Configuration {
        std::int64_t iterations = 400;
        double clearance = 0.38;
        double hubClearance = 0.15;
        double repulsionRange = 2.6;
        double repulsionStrength = 1.2;
        double horizontalAnchorStrength = 0.07;
        double verticalAnchorStrength = 0.15;
        double historySpanPerRootArtist = 1.0;
        double traditionsOffsetRatio = 0.2;

        static Configuration standard() { return {}; }
        bool operator==(const Configuration&) const = default;
    };

    // How the simulation finds the pairs of artists close enough to act on
    // each other. Both give bit-identical positions: the grid visits only
    // nearby pairs, in the same order; every pair is the plain reference.
    enum class PairSearch { grid, everyPair };

    ArtistRelationGraphLayout() = default;
    ArtistRelationGraphLayout(const ArtistRelationGraph& graph, const Configuration& configuration,
                              PairSearch pairSearch = PairSearch::grid);
    explicit ArtistRelationGraphLayout(std::unordered_map<std::string, Point> positions);

    static const ArtistRelationGraphLayout& empty();
    // 0.44 layout units for an artist without edges, 0.045 more per edge, at
    // most 0.80 (from 8 edges on).
    static double portraitDiameter(std::int64_t degree);

    const std::unordered_map<std::string, Point>& positions() const { return positions_; }
    const Bounds& bounds() const { return bounds_; }

    bool operator==(const ArtistRelationGraphLayout&) const = default;

private:
    std::unordered_map<std::string, Point> positions_;
    Bounds bounds_;
};

}  // namespace ovra
