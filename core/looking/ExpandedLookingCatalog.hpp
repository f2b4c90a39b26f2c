#pragma once
// The expanded-looking exercises the application offers, by artwork. The
// curated exercises are compiled in; there is no file form.

#include <string_view>
#include <vector>

#include "looking/ExpandedLooking.hpp"

namespace ovra {

class ExpandedLookingCatalog {
public:
    ExpandedLookingCatalog(std::vector<ReframeExperience> reframes, std::vector<ComparisonExperience> comparisons,
                           std::vector<AnotherEyeExperience> anotherEyes,
                           std::vector<WholeDetailExperience> wholeDetails,
                           std::vector<MuseumModeExperience> museumModes, std::vector<MakeToSeeExperience> makeToSee);

    static const ExpandedLookingCatalog& empty();
    static const ExpandedLookingCatalog& curated();

    const std::vector<ReframeExperience>& reframes() const { return reframes_; }
    const std::vector<ComparisonExperience>& comparisons() const { return comparisons_; }
    const std::vector<AnotherEyeExperience>& anotherEyes() const { return anotherEyes_; }
    const std::vector<WholeDetailExperience>& wholeDetails() const { return wholeDetails_; }
    const std::vector<MuseumModeExperience>& museumModes() const { return museumModes_; }
    const std::vector<MakeToSeeExperience>& makeToSee() const { return makeToSee_; }

    // The first exercise of each list for the artwork, or null. Identifiers
    // compare as canonically equivalent text, case-sensitive.
    const ReframeExperience* reframe(std::string_view artworkID) const;
    const AnotherEyeExperience* anotherEye(std::string_view artworkID) const;
    const WholeDetailExperience* wholeDetail(std::string_view artworkID) const;
    const MuseumModeExperience* museumMode(std::string_view artworkID) const;
    const MakeToSeeExperience* makeToSee(std::string_view artworkID) const;
    // Every comparison that shows the artwork, in list order.
    std::vector<const ComparisonExperience*> comparisons(std::string_view artworkID) const;

    bool hasExperience(std::string_view artworkID) const;

private:
    std::vector<ReframeExperience> reframes_;
    std::vector<ComparisonExperience> comparisons_;
    std::vector<AnotherEyeExperience> anotherEyes_;
    std::vector<WholeDetailExperience> wholeDetails_;
    std::vector<MuseumModeExperience> museumModes_;
    std::vector<MakeToSeeExperience> makeToSee_;
};

}  // namespace ovra
