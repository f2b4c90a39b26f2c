#include "content/ArtworkHighlightCatalog.hpp"

#include <algorithm>
#include <utility>

#include "content/ContentResources.hpp"
#include "support/Text.hpp"
#include "content/ArtworkHighlightJson.hpp"
#include "content/ArtworkHighlightSourceJson.hpp"

namespace ovra {

namespace {

// An object mapping artwork identifiers to arrays of records.
template <class Record>
std::map<std::string, std::vector<Record>, std::less<>> decodeByArtwork(const json::Value& value) {
    std::map<std::string, std::vector<Record>, std::less<>> byArtwork;
    value.object().forEach([&](std::string_view key, const json::Value& member) {
        byArtwork.insert_or_assign(text::nfc(key), member.array().map(fromJson<Record>));
    });
    return byArtwork;
}

template <class Map>
const typename Map::mapped_type& valueOrEmpty(const Map& map, std::string_view key) {
    static const typename Map::mapped_type none;
    auto found = map.find(key);
    return found == map.end() ? none : found->second;
}

}  // namespace

ArtworkHighlightCatalog::ArtworkHighlightCatalog(HighlightsByArtworkID highlightsByArtworkId,
                                                 SourcesByArtworkID sourcesByArtworkId)
    : highlightsByArtworkId_(std::move(highlightsByArtworkId)), sourcesByArtworkId_(std::move(sourcesByArtworkId)) {
    for (const auto& [id, highlights] : highlightsByArtworkId_) {
        if (!highlights.empty()) artworkIDsWithHighlights_.insert(id);
    }
}

std::shared_ptr<const ArtworkHighlightCatalog> ArtworkHighlightCatalog::empty() {
    static const auto shared =
        std::make_shared<const ArtworkHighlightCatalog>(HighlightsByArtworkID{}, SourcesByArtworkID{});
    return shared;
}

std::shared_ptr<const ArtworkHighlightCatalog> ArtworkHighlightCatalog::loadBundled() {
    return load(*OvraCoreResources::bundle());
}

std::shared_ptr<const ArtworkHighlightCatalog> ArtworkHighlightCatalog::load(const ResourceBundle& bundle) {
    return decode(content::readJsonResource(bundle, "highlights"));
}

std::shared_ptr<const ArtworkHighlightCatalog> ArtworkHighlightCatalog::decode(std::string_view jsonData) {
    return json::decode(jsonData, [](const json::Value& root) {
        const json::Object object = root.object();
        auto highlights = object.decode("artworks", decodeByArtwork<ArtworkHighlight>);
        auto sources = object.optDecode("sources", decodeByArtwork<ArtworkHighlightSource>);
        return std::make_shared<const ArtworkHighlightCatalog>(std::move(highlights),
                                                               sources ? std::move(*sources) : SourcesByArtworkID{});
    });
}

const std::vector<ArtworkHighlight>& ArtworkHighlightCatalog::highlights(std::string_view artworkID) const {
    return valueOrEmpty(highlightsByArtworkId_, artworkID);
}

const std::vector<ArtworkHighlightSource>& ArtworkHighlightCatalog::sources(std::string_view artworkID) const {
    return valueOrEmpty(sourcesByArtworkId_, artworkID);
}

std::vector<ArtworkHighlightSource> ArtworkHighlightCatalog::sources(std::string_view artworkID,
                                                                     std::string_view highlightId) const {
    std::vector<ArtworkHighlightSource> citing;
    for (const ArtworkHighlightSource& source : sources(artworkID)) {
        if (std::find(source.highlightIDs.begin(), source.highlightIDs.end(), highlightId) !=
            source.highlightIDs.end()) {
            citing.push_back(source);
        }
    }
    return citing;
}

}  // namespace ovra
