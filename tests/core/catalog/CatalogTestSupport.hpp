/*
 * Locates fixture bundles on disk, reduces artwork lists to their ids so that tests can compare
 * contents and order in one assertion, and builds small records for catalogs made in code.
 * Everything is inline because several test sources include this header.
 */
#pragma once
// Helpers shared by the catalog tests.

#include <filesystem>
#include <string>
#include <vector>

#include "catalog/ArtworkCatalog.hpp"
#include "support/OvraCoreResources.hpp"

namespace ovra::fixtures {

// The bundle directory of one fixture variant under fixtures/<variant>/.
inline std::filesystem::path catalogFixtureBundle(const std::string& variant) {
    // OVRA_TESTS_DIR must be defined by the build. The path is only composed here, not checked, so
    // a mistyped variant shows up later, when the bundle is read.
    return std::filesystem::path(OVRA_TESTS_DIR) / "core" / "catalog" / "fixtures" / variant /
           std::string(ResourceBundle::directoryName);
}

inline ResourceBundle fixtureBundle(const std::string& variant) {
    return ResourceBundle(catalogFixtureBundle(variant));
}

// Takes a list of pointers, none of which may be null; the overload below takes artworks by value.
// Both keep order and repeats.
inline std::vector<std::string> idsOf(const ArtworkCatalog::ArtworkList& artworks) {
    std::vector<std::string> ids;
    for (const Artwork* artwork : artworks) ids.push_back(artwork->id);
    return ids;
}

inline std::vector<std::string> idsOf(const std::vector<Artwork>& artworks) {
    std::vector<std::string> ids;
    for (const Artwork& artwork : artworks) ids.push_back(artwork.id);
    return ids;
}

// An artwork with every required field set to plain values.
inline Artwork makeArtwork(std::string id, std::string title = "Untitled", std::string artistId = "artist",
                           std::string museumId = "museum") {
    // The artist and museum ids are plain strings and create no records. A test that needs those
    // names must also pass matching records to ArtworkCatalog::make.
    Artwork artwork;
    artwork.id = std::move(id);
    artwork.title = std::move(title);
    artwork.artistId = std::move(artistId);
    artwork.movement = Movement::impressionism;
    artwork.displayYear = "1872";
    artwork.description = "A painting.";
    artwork.museumId = std::move(museumId);
    // The parse result is dereferenced directly, so this literal has to remain a valid URL.
    artwork.imageURL = *Url::parse("https://upload.wikimedia.org/wikipedia/commons/a/ab/Image.jpg");
    artwork.thumbnailURL = *Url::parse("https://upload.wikimedia.org/wikipedia/commons/thumb/a/ab/Image.jpg");
    artwork.imageWidth = 3000;
    artwork.imageHeight = 2000;
    artwork.attribution = "Public domain";
    return artwork;
}

inline Artist makeArtist(std::string id, std::string name) {
    // Fields not set here, such as nationality, keep their defaults; tests that need them assign
    // them afterwards.
    Artist artist;
    artist.id = std::move(id);
    artist.name = std::move(name);
    artist.bio = "A painter.";
    return artist;
}

inline Museum makeMuseum(std::string id, std::string name) {
    Museum museum;
    museum.id = std::move(id);
    museum.name = std::move(name);
    return museum;
}

}  // namespace ovra::fixtures
