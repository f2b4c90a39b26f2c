// Art-history model: document decoding, timeline model, filter changes,
// relation graph and its layout.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <unordered_set>
#include <string>
#include <vector>

#include "arthistory/ArtHistoryTimeline.hpp"
#include "arthistorycanvas/ArtHistoryTimelineArtistLaneLayout.hpp"
#include "arthistorycanvas/ArtHistoryTimelineProjection.hpp"
#include "arthistory/ArtistRelationGraph.hpp"
#include "arthistorycanvas/ArtistRelationGraphLayout.hpp"
#include "data/SyntheticTimeline.hpp"

namespace {

using namespace ovra;

const bench::SyntheticTimeline& timelineData(std::size_t profiles) {
    static const bench::SyntheticTimeline small = bench::syntheticTimeline(300);
    static const bench::SyntheticTimeline large = bench::syntheticTimeline(5000);
    if (profiles == 300) return small;
    if (profiles == 5000) return large;
    static std::map<std::size_t, bench::SyntheticTimeline> others;
    auto found = others.find(profiles);
    if (found == others.end()) found = others.emplace(profiles, bench::syntheticTimeline(profiles)).first;
    return found->second;
}

void BM_DocumentDecodeAndValidate(benchmark::State& state) {
    const std::string json = bench::syntheticTimelineJson(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        auto document = ArtHistoryTimelineDocument::decode(json);
        benchmark::DoNotOptimize(document);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * json.size()));
    state.counters["bytes"] = static_cast<double>(json.size());
}
BENCHMARK(BM_DocumentDecodeAndValidate)->Arg(300)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_Validation(benchmark::State& state) {
    const auto& document = timelineData(static_cast<std::size_t>(state.range(0))).document;
    for (auto _ : state) benchmark::DoNotOptimize(document.validationIssues());
}
BENCHMARK(BM_Validation)->Arg(300)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ModelConstruction(benchmark::State& state) {
    const auto& document = timelineData(static_cast<std::size_t>(state.range(0))).document;
    for (auto _ : state) {
        ArtHistoryTimeline timeline(document);
        benchmark::DoNotOptimize(timeline);
    }
}
BENCHMARK(BM_ModelConstruction)->Arg(300)->Arg(5000)->Unit(benchmark::kMillisecond);

// One filter change as the timeline screen does it: filter and project, then
// lay out the artists' lanes with a conflict per connected pair.
void BM_FilterChange(benchmark::State& state) {
    const auto& data = timelineData(5000);
    const ArtHistoryTimeline timeline(data.document);
    ArtHistoryTimelineFilter filter;
    const char* label = "";
    switch (state.range(0)) {
    case 0: label = "overview"; break;
    case 1:
        filter.regions = {ArtHistoryTimelineRegion::europe};
        label = "region europe";
        break;
    case 2:
        filter.movement = Movement::impressionism;
        label = "movement";
        break;
    default:
        filter.artistIDs = {timeline.profiles()[10]->artistID, timeline.profiles()[20]->artistID};
        label = "two artists";
        break;
    }
    std::size_t artists = 0;
    for (auto _ : state) {
        const ArtHistoryTimelineProjection projection(timeline, filter, data.lifespans, data.artworkCounts);
        std::vector<ArtHistoryTimelineArtistSpan> spans;
        for (const auto& profile : projection.timeline.profiles()) {
            auto life = data.lifespans.find(profile->artistID);
            if (life == data.lifespans.end()) continue;
            spans.push_back({profile->artistID, static_cast<double>(life->second.lowerBound),
                             static_cast<double>(life->second.upperBound)});
        }
        std::unordered_set<ArtHistoryTimelineArtistLaneConflict> conflicts;
        for (const auto& connection : projection.timeline.connections()) {
            for (std::size_t i = 0; i < connection->artistIDs.size(); ++i) {
                for (std::size_t k = i + 1; k < connection->artistIDs.size(); ++k) {
                    conflicts.insert({{connection->artistIDs[i], connection->artistIDs[k]}});
                }
            }
        }
        auto lanes = ArtHistoryTimelineArtistLaneLayout::assignments(spans, conflicts, 10);
        artists = lanes.size();
        benchmark::DoNotOptimize(lanes);
    }
    state.SetLabel(label);
    state.counters["artists"] = static_cast<double>(artists);
}
BENCHMARK(BM_FilterChange)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

void BM_GraphBuild(benchmark::State& state) {
    const auto& document = timelineData(static_cast<std::size_t>(state.range(0))).document;
    for (auto _ : state) {
        ArtistRelationGraph graph(document);
        benchmark::DoNotOptimize(graph);
    }
}
BENCHMARK(BM_GraphBuild)->Arg(300)->Arg(5000)->Unit(benchmark::kMillisecond);

// A hash of every position's bits, artists in name order.
std::string positionsFingerprint(const ArtistRelationGraphLayout& layout) {
    std::map<std::string, ArtistRelationGraphLayout::Point> sorted(layout.positions().begin(),
                                                                   layout.positions().end());
    std::uint64_t hash = 14695981039346656037ull;
    const auto mix = [&](double value) {
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        for (int byte = 0; byte < 8; ++byte) hash = (hash ^ ((bits >> (8 * byte)) & 0xff)) * 1099511628211ull;
    };
    for (const auto& [artist, point] : sorted) {
        mix(point.x);
        mix(point.y);
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

void BM_GraphLayout(benchmark::State& state) {
    const ArtistRelationGraph graph(timelineData(static_cast<std::size_t>(state.range(0))).document);
    for (auto _ : state) {
        ArtistRelationGraphLayout layout(graph, ArtistRelationGraphLayout::Configuration::standard());
        benchmark::DoNotOptimize(layout);
    }
    state.counters["nodes"] = static_cast<double>(graph.nodes().size());
    // Equal labels in two builds mean bit-identical positions. The layout is
    // deterministic, so one more build outside the timed loop gives them.
    state.SetLabel(
        positionsFingerprint(ArtistRelationGraphLayout(graph, ArtistRelationGraphLayout::Configuration::standard())));
}
BENCHMARK(BM_GraphLayout)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_ShortestPathAcrossLargestComponent(benchmark::State& state) {
    const ArtistRelationGraph graph(timelineData(static_cast<std::size_t>(state.range(0))).document);
    const auto components = graph.components();
    const auto& largest = components.front();
    // The artist farthest from the first member of the component.
    const auto counts = graph.stepCounts(largest.front());
    std::string farthest = largest.front();
    std::int64_t steps = 0;
    for (const auto& artist : largest) {
        auto found = counts.find(artist);
        if (found != counts.end() && found->second > steps) {
            steps = found->second;
            farthest = artist;
        }
    }
    for (auto _ : state) benchmark::DoNotOptimize(graph.shortestPath(largest.front(), farthest));
    state.counters["component"] = static_cast<double>(largest.size());
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_ShortestPathAcrossLargestComponent)->Arg(300)->Arg(5000)->Unit(benchmark::kMicrosecond);

}  // namespace
