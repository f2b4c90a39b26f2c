// The three context files, read as a bundle: the input holds the artwork
// contexts, the movement contexts and the historical forces, separated by
// NUL bytes (which no JSON text contains). The artwork file alone is also
// decoded on its own.

#include <fstream>
#include <vector>

#include "FuzzSupport.hpp"
#include "content/ArtworkContextCatalog.hpp"
#include "support/OvraCoreResources.hpp"
#include "support/Json.hpp"

using namespace ovra;

namespace {

void write(const std::filesystem::path& file, std::string_view text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::bytes(data, size);
    std::vector<std::string_view> parts;
    std::size_t from = 0;
    while (parts.size() < 2) {
        const std::size_t at = input.find('\0', from);
        if (at == std::string_view::npos) break;
        parts.push_back(input.substr(from, at - from));
        from = at + 1;
    }
    parts.push_back(input.substr(std::min(from, input.size())));
    parts.resize(3);

    try {
        fuzz::require(ArtworkContextCatalog::decode(parts[0]) != nullptr, "a decoded catalog exists");
    } catch (const json::JsonError&) {
    } catch (const ValidationError&) {}

    static const std::filesystem::path bundle = fuzz::scratchFolder("contexts") / "OvraCore_OvraCore.bundle";
    std::filesystem::create_directories(bundle);
    write(bundle / "artwork-contexts.json", parts[0]);
    write(bundle / "movement-contexts.json", parts[1]);
    write(bundle / "historical-forces.json", parts[2]);
    try {
        const auto catalog = ArtworkContextCatalog::load(ResourceBundle(bundle), {"known-artwork"});
        fuzz::require(catalog != nullptr, "a loaded catalog exists");
    } catch (const json::JsonError&) {
    } catch (const ValidationError&) {}
    return 0;
}
