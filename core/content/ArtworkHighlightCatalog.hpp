#pragma once
// The highlights of every artwork and the sources that cite them.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "support/OvraCoreResources.hpp"
#include "content/ArtworkHighlight.hpp"
#include "content/ArtworkHighlightSource.hpp"

namespace ovra {

class ArtworkHighlightCatalog {
public:
    using HighlightsByArtworkID = std::map<std::string, std::vector<ArtworkHighlight>, std::less<>>;
    using SourcesByArtworkID = std::map<std::string, std::vector<ArtworkHighlightSource>, std::less<>>;

    ArtworkHighlightCatalog(HighlightsByArtworkID highlightsByArtworkId, SourcesByArtworkID sourcesByArtworkId);

    // No highlights; the same shared object on every call.
    static std::shared_ptr<const ArtworkHighlightCatalog> empty();

    // The catalog of the "highlights" resource. Fails with the catalog's
    // resource-not-found error, a read error or a JSON error.
    static std::shared_ptr<const ArtworkHighlightCatalog> loadBundled();
    static std::shared_ptr<const ArtworkHighlightCatalog> load(const ResourceBundle& bundle);
    static std::shared_ptr<const ArtworkHighlightCatalog> decode(std::string_view jsonData);

    const HighlightsByArtworkID& highlightsByArtworkId() const { return highlightsByArtworkId_; }
    const SourcesByArtworkID& sourcesByArtworkId() const { return sourcesByArtworkId_; }
    // Every artwork with at least one highlight: the artworks the gallery
    // counts as having a guide.
    const std::unordered_set<std::string>& artworkIDsWithHighlights() const { return artworkIDsWithHighlights_; }

    const std::vector<ArtworkHighlight>& highlights(std::string_view artworkID) const;
    const std::vector<ArtworkHighlightSource>& sources(std::string_view artworkID) const;
    // The sources of the artwork that cite the highlight, in file order.
    std::vector<ArtworkHighlightSource> sources(std::string_view artworkID, std::string_view highlightId) const;

private:
    HighlightsByArtworkID highlightsByArtworkId_;
    SourcesByArtworkID sourcesByArtworkId_;
    std::unordered_set<std::string> artworkIDsWithHighlights_;
};

}  // namespace ovra
