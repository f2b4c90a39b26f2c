#pragma once
// Deterministic synthetic art-history timelines for benchmarks.
//
// The same profile count always gives the same document. Every document
// passes validation. Proportions follow the curated timeline: about eight
// events and two and a half connections per artist (a fifth of them joining
// three artists), artists spread over every movement and region, lives of
// 40 to 90 years between 1300 and 1990, and one chapter per 25 artists.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "arthistory/ArtHistoryTimelineDocument.hpp"
#include "arthistory/YearRange.hpp"

namespace ovra::bench {

struct SyntheticTimeline {
    ArtHistoryTimelineDocument document;
    // The life years and the catalog artwork counts of the artists, as the
    // catalog would give them (a few artists have no known years).
    std::unordered_map<std::string, YearRange> lifespans;
    std::unordered_map<std::string, std::int64_t> artworkCounts;
};

SyntheticTimeline syntheticTimeline(std::size_t profileCount);

// The document of syntheticTimeline(profileCount) as JSON text.
std::string syntheticTimelineJson(std::size_t profileCount);

}  // namespace ovra::bench
