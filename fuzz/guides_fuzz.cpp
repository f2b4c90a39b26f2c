// The curated guides file: decoding it must fail cleanly or give a catalog.

#include "FuzzSupport.hpp"
#include "content/ArtworkAttributeGuideCatalog.hpp"
#include "support/Json.hpp"

using namespace ovra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        const auto catalog = ArtworkAttributeGuideCatalog::decode(fuzz::bytes(data, size));
        fuzz::require(catalog != nullptr, "a decoded catalog exists");
    } catch (const json::JsonError&) {}
    return 0;
}
