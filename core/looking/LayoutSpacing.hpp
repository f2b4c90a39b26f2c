#pragma once
// The geometry of a developer layout check: the spacing gaps between measured
// rectangles and between a rectangle and the one that contains it, their fit
// on a spacing scale, and a wireframe grid with page guides. Pure values.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/Enum.hpp"

namespace ovra {

// The pages the layout overlay can be shown on.
enum class MacWireframePage { gallery, saved, timeline, graph, artworkDetail, settings, menuBarPanel };

template <>
struct EnumTraits<MacWireframePage> {
    using E = MacWireframePage;
    static constexpr std::array<std::pair<E, std::string_view>, 7> cases{{
        {E::gallery, "gallery"},
        {E::saved, "saved"},
        {E::timeline, "timeline"},
        {E::graph, "graph"},
        {E::artworkDetail, "artworkDetail"},
        {E::settings, "settings"},
        {E::menuBarPanel, "menuBarPanel"},
    }};
};

struct LayoutSpacingGap {
    enum class Axis { horizontal, vertical };
    enum class Relation { between, inset };

    std::string leadingID;
    std::string trailingID;
    Axis axis;
    Relation relation;
    double start;
    double distance;
    double crossPosition;

    // The distance rounded to one decimal place, halves away from zero.
    static double shownDistance(double distance);
    // "8" for a whole shown distance, else one decimal ("7.5"); never the
    // process locale's separator. Non-finite: "inf", "-inf", "nan".
    static std::string label(double distance);

    friend bool operator==(const LayoutSpacingGap&, const LayoutSpacingGap&) = default;
};

template <>
struct EnumTraits<LayoutSpacingGap::Axis> {
    using E = LayoutSpacingGap::Axis;
    static constexpr std::array<std::pair<E, std::string_view>, 2> cases{{
        {E::horizontal, "horizontal"},
        {E::vertical, "vertical"},
    }};
};
template <>
struct EnumTraits<LayoutSpacingGap::Relation> {
    using E = LayoutSpacingGap::Relation;
    static constexpr std::array<std::pair<E, std::string_view>, 2> cases{{
        {E::between, "between"},
        {E::inset, "inset"},
    }};
};

struct LayoutMeasuredFrame {
    enum class Edge { minX, maxX, minY, maxY };
    using Edges = std::set<Edge>;

    static const Edges& all();
    static const Edges& horizontal();
    static const Edges& vertical();

    std::string id;
    double minX;
    double minY;
    double width;
    double height;
    Edges edges;
    Edges cutEdges;
    std::map<LayoutSpacingGap::Axis, std::int64_t> scrollScopes;

    double maxX() const { return minX + width; }
    double maxY() const { return minY + height; }

    friend bool operator==(const LayoutMeasuredFrame&, const LayoutMeasuredFrame&) = default;
};

template <>
struct EnumTraits<LayoutMeasuredFrame::Edge> {
    using E = LayoutMeasuredFrame::Edge;
    static constexpr std::array<std::pair<E, std::string_view>, 4> cases{{
        {E::minX, "minX"},
        {E::maxX, "maxX"},
        {E::minY, "minY"},
        {E::maxY, "maxY"},
    }};
};

enum class LayoutSpacingFit { flush, token, onRhythm, offRhythm, free };

template <>
struct EnumTraits<LayoutSpacingFit> {
    using E = LayoutSpacingFit;
    static constexpr std::array<std::pair<E, std::string_view>, 5> cases{{
        {E::flush, "flush"},
        {E::token, "token"},
        {E::onRhythm, "onRhythm"},
        {E::offRhythm, "offRhythm"},
        {E::free, "free"},
    }};
};

struct LayoutSpacingReading {
    LayoutSpacingGap gap;
    LayoutSpacingFit fit;
    bool isFirstOfItsKind;

    friend bool operator==(const LayoutSpacingReading&, const LayoutSpacingReading&) = default;
};

namespace LayoutSpacingMeasurement {
// The gaps between nearest neighbours and the insets from containers, on both
// axes, sorted by axis, start, cross position and the two identifiers.
// Rectangles with a non-finite value or no area take no part.
std::vector<LayoutSpacingGap> gaps(const std::vector<LayoutMeasuredFrame>& frames);
}  // namespace LayoutSpacingMeasurement

class LayoutSpacingScale {
public:
    // A unit that is not in (0, limit] is a programming error and stops the
    // program.
    LayoutSpacingScale(double unit, std::vector<double> tokens, double limit);

    // 4-point rhythm with the tokens 4, 8, 16, 24, judged up to 64.
    static const LayoutSpacingScale& standard();

    double unit() const { return unit_; }
    const std::vector<double>& tokens() const { return tokens_; }
    double limit() const { return limit_; }

    LayoutSpacingFit fit(double distance) const;
    // One reading per gap that fits as a token or on or off the rhythm.
    std::vector<LayoutSpacingReading> readings(const std::vector<LayoutSpacingGap>& gaps) const;

    friend bool operator==(const LayoutSpacingScale&, const LayoutSpacingScale&) = default;

private:
    double unit_;
    std::vector<double> tokens_;
    double limit_;
};

class LayoutWireframeGrid {
public:
    struct Line {
        double offset;
        bool isMajor;
        friend bool operator==(const Line&, const Line&) = default;
    };

    // A minor spacing that is not in (0, majorSpacing] is a programming error
    // and stops the program.
    LayoutWireframeGrid(double minorSpacing, double majorSpacing);

    static const LayoutWireframeGrid& standard();

    double minorSpacing() const { return minor_; }
    double majorSpacing() const { return major_; }

    // Lines at every multiple of the minor spacing below `length` (and at
    // `length` itself when it is a multiple). A grid of more than a million
    // lines is not drawn: the list is empty then.
    std::vector<Line> lines(double length) const;
    // The guides at `inset` from both ends of `length`.
    static std::vector<double> pageGuides(double length, double inset);

    friend bool operator==(const LayoutWireframeGrid&, const LayoutWireframeGrid&) = default;

private:
    double minor_;
    double major_;
};

}  // namespace ovra

template <>
struct std::hash<ovra::LayoutSpacingGap> {
    std::size_t operator()(const ovra::LayoutSpacingGap& gap) const noexcept;
};
template <>
struct std::hash<ovra::LayoutMeasuredFrame> {
    std::size_t operator()(const ovra::LayoutMeasuredFrame& frame) const noexcept;
};
template <>
struct std::hash<ovra::LayoutSpacingReading> {
    std::size_t operator()(const ovra::LayoutSpacingReading& reading) const noexcept;
};
