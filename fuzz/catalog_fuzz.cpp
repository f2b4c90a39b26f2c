// The catalog file: decoding, the catalog built from it, and writing it back.

#include "FuzzSupport.hpp"
#include "catalog/ArtworkCatalog.hpp"
#include "catalog/ArtworkCatalogSeedFileJson.hpp"

using namespace ovra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ArtworkCatalog::SeedFile seed;
    try {
        seed = ArtworkCatalog::SeedFile::decode(fuzz::bytes(data, size));
    } catch (const json::JsonError&) {
        return 0;
    }
    const std::string written = json::dump(toJson(seed));
    fuzz::require(ArtworkCatalog::SeedFile::decode(written) == seed, "decode, write, decode gives the same catalog");

    const auto catalog = ArtworkCatalog::make(seed.artworks, seed.artists, seed.museums);
    for (const Artwork& artwork : catalog->artworks()) {
        fuzz::require(catalog->artwork(artwork.id) != nullptr, "every artwork is found by its identifier");
    }
    const auto visible = catalog->visible(false);
    fuzz::require(visible->artworks().size() <= catalog->artworks().size(), "hiding works never adds any");
    return 0;
}
