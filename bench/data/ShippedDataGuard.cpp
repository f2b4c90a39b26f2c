#include "data/ShippedDataGuard.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "catalog/ArtworkCatalog.hpp"
#include "support/OvraCoreResources.hpp"

namespace ovra::bench {

std::optional<std::string> shippedDataProblem(ShippedDataNeeds needs) {
    const auto bundle = OvraCoreResources::bundle();
    if (!bundle || !bundle->isPresent()) {
        return "the resource bundle was not found (" + (bundle ? bundle->failure() : std::string("no bundle")) +
               "); run the benchmark from a build tree of the repository or an installed Ovra";
    }
    if (needs.catalog) {
        try {
            const auto catalog = ArtworkCatalog::loadBundled();
            if (!catalog || catalog->artworks().empty()) return std::string("the shipped catalog holds no artworks");
        } catch (const std::exception& error) {
            return std::string("the shipped catalog could not be loaded: ") + error.what();
        }
    }
    if (needs.timeline) {
        if (ArtHistoryTimeline::curatedDocumentError() || ArtHistoryTimeline::curated().profiles().empty())
            return std::string("the curated art-history timeline could not be loaded");
    }
    return std::nullopt;
}

void stopForMissingData(std::string_view program, std::string_view problem) {
    std::fprintf(stderr, "%.*s: %.*s\n", int(program.size()), program.data(), int(problem.size()), problem.data());
    std::fflush(stderr);
    std::exit(2);
}

void requireShippedData(std::string_view program, ShippedDataNeeds needs) {
    if (const auto problem = shippedDataProblem(needs)) stopForMissingData(program, *problem);
}

std::optional<std::size_t> firstPaintCards(std::string_view output) {
    constexpr std::string_view marker = "first-paint cards=";
    const auto at = output.find(marker);
    if (at == std::string_view::npos) return std::nullopt;
    const auto digits = output.substr(at + marker.size());
    const auto end = digits.find('\n');
    if (end == std::string_view::npos) return std::nullopt;  // the line is not complete yet
    std::size_t cards = 0;
    const auto [last, error] = std::from_chars(digits.data(), digits.data() + end, cards);
    if (error != std::errc() || last != digits.data() + end) return std::nullopt;
    return cards;
}

}  // namespace ovra::bench
