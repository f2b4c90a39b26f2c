// A language overlay of the catalog: decoding and writing it back.

#include "FuzzSupport.hpp"
#include "catalog/CatalogLocalization.hpp"

using namespace ovra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CatalogLocalization overlay;
    try {
        overlay = json::decode(fuzz::bytes(data, size), CatalogLocalization::fromJson);
    } catch (const json::JsonError&) {
        return 0;
    }
    const std::string written = json::dump(overlay.toJson());
    fuzz::require(json::decode(written, CatalogLocalization::fromJson) == overlay,
                  "decode, write, decode gives the same overlay");
    return 0;
}
