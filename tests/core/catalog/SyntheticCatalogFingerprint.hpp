#pragma once
// Fingerprints of results on the benchmarks' synthetic catalogs: a 64-bit
// FNV-1a hash over a plain text rendering, so that a test can pin what a
// query over thousands of artworks gives without storing the lists.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "catalog/ArtworkCatalog.hpp"
#include "data/SyntheticCatalog.hpp"
#include "support/OvraCoreResources.hpp"

namespace ovra::fixtures {

class Fingerprint {
public:
    Fingerprint& add(std::string_view text) {
        for (unsigned char c : text) mix(c);
        mix(0x1f);  // a separator, so that ("ab", "c") and ("a", "bc") differ
        return *this;
    }
    Fingerprint& add(std::int64_t number) { return add(std::to_string(number)); }
    Fingerprint& add(double number) {
        char text[40];
        std::snprintf(text, sizeof text, "%a", number);
        return add(std::string_view(text));
    }
    std::uint64_t value() const { return hash_; }

private:
    void mix(unsigned char c) {
        hash_ ^= c;
        hash_ *= 0x100000001b3ULL;
    }
    std::uint64_t hash_ = 0xcbf29ce484222325ULL;
};

// A bundle directory holding the synthetic catalog and Japanese overlay of
// `count` artworks, written once per test run.
inline ResourceBundle syntheticBundle(std::size_t count) {
    static std::mutex mutex;
    static std::map<std::size_t, std::filesystem::path> written;
    std::lock_guard lock(mutex);
    auto it = written.find(count);
    if (it == written.end()) {
        const auto directory = std::filesystem::temp_directory_path() /
                               ("ovra-synthetic-" + std::to_string(::getpid()) + "-" + std::to_string(count)) /
                               ResourceBundle::directoryName;
        std::filesystem::create_directories(directory);
        std::ofstream(directory / "catalog.json", std::ios::binary) << bench::syntheticCatalogJson(count);
        std::ofstream(directory / "catalog.ja.json", std::ios::binary) << bench::syntheticOverlayJson(count);
        it = written.emplace(count, directory).first;
    }
    return ResourceBundle(it->second);
}

// The synthetic catalog of `count` artworks as the bundle loader reads it,
// kept for the whole test run.
inline std::shared_ptr<const ArtworkCatalog> syntheticCatalog(std::size_t count) {
    static std::mutex mutex;
    static std::map<std::size_t, std::shared_ptr<const ArtworkCatalog>> catalogs;
    {
        std::lock_guard lock(mutex);
        if (auto it = catalogs.find(count); it != catalogs.end()) return it->second;
    }
    auto catalog = ArtworkCatalog::load(syntheticBundle(count));
    std::lock_guard lock(mutex);
    return catalogs.emplace(count, std::move(catalog)).first->second;
}

// Removes the bundle directories this process wrote when it exits.
struct SyntheticBundleCleanup {
    ~SyntheticBundleCleanup() {
        std::error_code ignored;
        const std::string prefix = "ovra-synthetic-" + std::to_string(::getpid()) + "-";
        for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::temp_directory_path(), ignored)) {
            if (entry.path().filename().string().starts_with(prefix))
                std::filesystem::remove_all(entry.path(), ignored);
        }
    }
};
inline SyntheticBundleCleanup syntheticBundleCleanup;

}  // namespace ovra::fixtures
