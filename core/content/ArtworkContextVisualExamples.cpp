#include "content/ArtworkContextVisualExamples.hpp"

namespace ovra {

const std::vector<Artwork>& ArtworkContextVisualExamples::artworksForHistoricalForceID(std::string_view forceID) const {
    static const std::vector<Artwork> none;
    auto found = historicalForcesByID.find(forceID);
    return found == historicalForcesByID.end() ? none : found->second;
}

}  // namespace ovra
