#pragma once
// The gallery's structured filter: AND across active conditions, OR inside
// each set. An immutable value rewritten with copy-and-change operations.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "catalog/ArtColor.hpp"
#include "catalog/Artwork.hpp"
#include "catalog/ArtworkAttribute.hpp"
#include "catalog/ArtworkOrientation.hpp"
#include "catalog/ArtworkPeriod.hpp"
#include "catalog/EnumSet.hpp"
#include "catalog/Movement.hpp"
#include "catalog/Theme.hpp"
#include "catalog/ScreenProfile.hpp"

namespace ovra {

using GuideArtworkIDs = std::unordered_set<std::string>;

struct ArtworkFilter {
    // The fits-screen condition: at least this wide, and an aspect ratio at
    // most this far from the screen's.
    static constexpr std::int64_t minimumScreenImageWidth = 1920;
    static constexpr double screenAspectTolerance = 0.35;

    EnumSet<Movement> movements;
    EnumSet<Theme> themes;
    EnumSet<ArtworkAttribute> attributes;
    EnumSet<ArtColor> colors;
    std::set<std::string> artistIds;
    bool fitsScreenOnly = false;
    bool hasGuideOnly = false;
    std::optional<ArtworkOrientation> orientation;
    std::optional<ArtworkPeriod> period;

    // The conditions of a filter, one bit each, in the order they are tested.
    enum Condition : unsigned {
        artistCondition = 1u << 0,
        movementCondition = 1u << 1,
        themeCondition = 1u << 2,
        attributeCondition = 1u << 3,
        colorCondition = 1u << 4,
        orientationCondition = 1u << 5,
        periodCondition = 1u << 6,
        fitsScreenCondition = 1u << 7,
        hasGuideCondition = 1u << 8,
    };

    // Number of active conditions: every selected value, plus one for each
    // switch that is on and each single choice that is set.
    std::size_t count() const;
    bool isEmpty() const { return count() == 0; }

    bool matches(const Artwork& artwork, const ScreenProfile& screen, const GuideArtworkIDs& guideArtworkIDs) const;
    // The same test with the artwork's colour families supplied.
    bool matches(const Artwork& artwork, const ArtColorSet& artworkColors, const ScreenProfile& screen,
                 const GuideArtworkIDs& guideArtworkIDs) const;
    // The active conditions the artwork fails, as Condition bits (0 when it
    // matches). Testing stops once `enough` failures are found (the costly
    // period test comes last), so with a limit the result may name fewer
    // failures than there are, never fewer than the limit.
    unsigned failedConditions(const Artwork& artwork, const ArtColorSet& artworkColors, const ScreenProfile& screen,
                              const GuideArtworkIDs& guideArtworkIDs, unsigned enough = 32) const;

    // The artworks that pass, in input order; the input itself when the
    // filter is empty.
    std::vector<const Artwork*> apply(std::vector<const Artwork*> artworks, const ScreenProfile& screen,
                                      const GuideArtworkIDs& guideArtworkIDs) const;

    ArtworkFilter withMovements(EnumSet<Movement> value) const;
    ArtworkFilter withThemes(EnumSet<Theme> value) const;
    ArtworkFilter withAttributes(EnumSet<ArtworkAttribute> value) const;
    ArtworkFilter withColors(EnumSet<ArtColor> value) const;
    ArtworkFilter withArtistIds(std::set<std::string> value) const;
    ArtworkFilter withFitsScreenOnly(bool value) const;
    ArtworkFilter withHasGuideOnly(bool value) const;
    ArtworkFilter withOrientation(std::optional<ArtworkOrientation> value) const;
    ArtworkFilter withPeriod(std::optional<ArtworkPeriod> value) const;

    ArtworkFilter toggling(Movement value) const;
    ArtworkFilter toggling(Theme value) const;
    ArtworkFilter toggling(ArtworkAttribute value) const;
    ArtworkFilter toggling(ArtColor value) const;
    ArtworkFilter togglingArtist(const std::string& artistId) const;
    ArtworkFilter removing(Movement value) const;
    ArtworkFilter removing(Theme value) const;
    ArtworkFilter removing(ArtworkAttribute value) const;
    ArtworkFilter removing(ArtColor value) const;
    ArtworkFilter removingArtist(const std::string& artistId) const;

    bool operator==(const ArtworkFilter&) const = default;
};

}  // namespace ovra
