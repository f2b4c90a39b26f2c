#include "looking/ExpandedLookingCatalog.hpp"

#include <algorithm>
#include <string>
#include <utility>

#include "looking/LookingIdentifiers.hpp"

namespace ovra {

namespace {

template <class T>
const T* firstForArtwork(const std::vector<T>& list, std::string_view artworkID) {
    const std::string key = looking::canonicalIdentifier(artworkID);
    for (const T& item : list) {
        if (item.artworkID == key) return &item;
    }
    return nullptr;
}

}  // namespace

ExpandedLookingCatalog::ExpandedLookingCatalog(std::vector<ReframeExperience> reframes,
                                               std::vector<ComparisonExperience> comparisons,
                                               std::vector<AnotherEyeExperience> anotherEyes,
                                               std::vector<WholeDetailExperience> wholeDetails,
                                               std::vector<MuseumModeExperience> museumModes,
                                               std::vector<MakeToSeeExperience> makeToSee)
    : reframes_(std::move(reframes)),
      comparisons_(std::move(comparisons)),
      anotherEyes_(std::move(anotherEyes)),
      wholeDetails_(std::move(wholeDetails)),
      museumModes_(std::move(museumModes)),
      makeToSee_(std::move(makeToSee)) {}

const ExpandedLookingCatalog& ExpandedLookingCatalog::empty() {
    static const ExpandedLookingCatalog catalog({}, {}, {}, {}, {}, {});
    return catalog;
}

const ReframeExperience* ExpandedLookingCatalog::reframe(std::string_view artworkID) const {
    return firstForArtwork(reframes_, artworkID);
}
const AnotherEyeExperience* ExpandedLookingCatalog::anotherEye(std::string_view artworkID) const {
    return firstForArtwork(anotherEyes_, artworkID);
}
const WholeDetailExperience* ExpandedLookingCatalog::wholeDetail(std::string_view artworkID) const {
    return firstForArtwork(wholeDetails_, artworkID);
}
const MuseumModeExperience* ExpandedLookingCatalog::museumMode(std::string_view artworkID) const {
    return firstForArtwork(museumModes_, artworkID);
}
const MakeToSeeExperience* ExpandedLookingCatalog::makeToSee(std::string_view artworkID) const {
    return firstForArtwork(makeToSee_, artworkID);
}

std::vector<const ComparisonExperience*> ExpandedLookingCatalog::comparisons(std::string_view artworkID) const {
    const std::string key = looking::canonicalIdentifier(artworkID);
    std::vector<const ComparisonExperience*> found;
    for (const ComparisonExperience& comparison : comparisons_) {
        if (std::find(comparison.artworkIDs.begin(), comparison.artworkIDs.end(), key) != comparison.artworkIDs.end()) {
            found.push_back(&comparison);
        }
    }
    return found;
}

bool ExpandedLookingCatalog::hasExperience(std::string_view artworkID) const {
    return reframe(artworkID) != nullptr || !comparisons(artworkID).empty() || anotherEye(artworkID) != nullptr ||
           wholeDetail(artworkID) != nullptr || museumMode(artworkID) != nullptr || makeToSee(artworkID) != nullptr;
}

}  // namespace ovra
