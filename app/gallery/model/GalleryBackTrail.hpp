#pragma once
// Where the gallery was when the user followed a link out of an artwork's
// detail: the query and filter it showed, and the detail they came from.
// The trail keeps the newest 20 of these so the header can offer the way
// back, one step or several.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "catalog/AppLanguage.hpp"
#include "catalog/ArtworkFilter.hpp"
#include "state/NavigationRequests.hpp"

namespace ovra {

struct GalleryBrowseState {
    std::string query;
    ArtworkFilter filters;

    static GalleryBrowseState initial() { return {}; }
    bool operator==(const GalleryBrowseState&) const = default;
};

struct GalleryReturnPoint {
    GalleryBrowseState gallery;
    ArtworkDetailOrigin origin;
    bool operator==(const GalleryReturnPoint&) const = default;
};

struct GalleryBackTrail {
    static constexpr std::size_t capacity = 20;

    std::vector<GalleryReturnPoint> points;  // oldest first

    static GalleryBackTrail empty() { return {}; }
    bool isEmpty() const { return points.empty(); }

    // The trail after taking `request` while the gallery showed `state`:
    // one more point when the request comes from a detail, else unchanged.
    GalleryBackTrail following(const GalleryBrowseRequest& request, const GalleryBrowseState& state) const;

    struct Return;
    // Nothing when `steps` is outside 1...points.size().
    std::optional<Return> goingBack(int steps) const;

    // The artworks of the points, most recent first.
    std::vector<const Artwork*> destinations() const;

    bool operator==(const GalleryBackTrail&) const = default;
};

struct GalleryBackTrail::Return {
    GalleryReturnPoint point;    // the `steps`-th newest point
    GalleryBackTrail remaining;  // without it and every newer one
};

// The text of one entry of the back button's menu.
struct GalleryBackMenuTitle {
    static constexpr std::size_t wholeBelow = 41;  // characters
    static constexpr std::size_t kept = 39;

    static std::string text(std::string_view title, AppLanguage language);
};

}  // namespace ovra
