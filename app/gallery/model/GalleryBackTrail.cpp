#include "gallery/model/GalleryBackTrail.hpp"

#include "support/Text.hpp"
#include "localization/AppText.hpp"

namespace ovra {

GalleryBackTrail GalleryBackTrail::following(const GalleryBrowseRequest& request,
                                             const GalleryBrowseState& state) const {
    if (!request.origin) return *this;
    GalleryBackTrail next = *this;
    next.points.push_back(GalleryReturnPoint{state, *request.origin});
    if (next.points.size() > capacity)
        next.points.erase(next.points.begin(), next.points.begin() + std::ptrdiff_t(next.points.size() - capacity));
    return next;
}

std::optional<GalleryBackTrail::Return> GalleryBackTrail::goingBack(int steps) const {
    const auto n = static_cast<std::ptrdiff_t>(points.size());
    if (steps < 1 || steps > n) return std::nullopt;
    Return result;
    result.point = points[std::size_t(n - steps)];
    result.remaining.points.assign(points.begin(), points.begin() + (n - steps));
    return result;
}

std::vector<const Artwork*> GalleryBackTrail::destinations() const {
    std::vector<const Artwork*> result;
    result.reserve(points.size());
    for (auto it = points.rbegin(); it != points.rend(); ++it) result.push_back(it->origin.artwork.get());
    return result;
}

std::string GalleryBackMenuTitle::text(std::string_view title, AppLanguage language) {
    std::string shown;
    if (text::graphemeCount(title) < wholeBelow) {
        shown = std::string(title);
    } else {
        shown = text::graphemePrefix(title, kept);
        // Spaces and tabs only: a line break stays.
        const auto first = shown.find_first_not_of(" \t");
        if (first == std::string::npos) {
            shown.clear();
        } else {
            shown = shown.substr(first, shown.find_last_not_of(" \t") - first + 1);
        }
        shown += "\u2026";
    }
    return localized(AppText::titleOpeningMark, language) + shown + localized(AppText::titleClosingMark, language);
}

}  // namespace ovra
