// A language overlay of the catalog: decoding and writing it back.

#include "FuzzSupport.hpp"
#include "catalog/CatalogLocalization.hpp"
#include "catalog/CatalogLocalizationJson.hpp"

using namespace ovra;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CatalogLocalization overlay;
    try {
        overlay = json::decode(fuzz::bytes(data, size), fromJson<CatalogLocalization>);
    } catch (const json::JsonError&) {
        return 0;
    }
    const std::string written = json::dump(toJson(overlay));
    fuzz::require(json::decode(written, fromJson<CatalogLocalization>) == overlay,
                  "decode, write, decode gives the same overlay");
    return 0;
}
