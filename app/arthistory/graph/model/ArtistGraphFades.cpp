/*
 * Turns what each frame shows into arrival and departure times, from which opacities are computed.
 * ArtistGraphFader::observe takes a scene and its face IDs and hands them to
 * ArtistGraphFades::observing, which steps the label and face presences and keeps the printed data
 * of labels still fading out. The hover fader runs separately on a set of at most one target. Each
 * step builds on the last one, so `now` must not run backwards between calls.
 */
#include "arthistory/graph/model/ArtistGraphFades.hpp"

#include <algorithm>
#include <limits>

namespace ovra {

bool ArtistGraphSceneTargetLess::operator()(const ArtistGraphSceneTarget& a, const ArtistGraphSceneTarget& b) const {
    // Orders by alternative first, so below this line both sides hold the same one and b's as<>()
    // matches a's.
    if (a.value.index() != b.value.index()) return a.value.index() < b.value.index();
    if (const auto* x = a.as<ArtistGraphSceneTarget::Artist>())
        return x->id < b.as<ArtistGraphSceneTarget::Artist>()->id;
    if (const auto* x = a.as<ArtistGraphSceneTarget::Region>()) {
        return static_cast<int>(x->movement) < static_cast<int>(b.as<ArtistGraphSceneTarget::Region>()->movement);
    }
    // Reached for whatever is neither Artist nor Region and dereferenced unchecked; a further
    // alternative needs its own branch above.
    return a.as<ArtistGraphSceneTarget::Line>()->pair < b.as<ArtistGraphSceneTarget::Line>()->pair;
}

std::vector<ArtistGraphFades::Leaving> ArtistGraphFades::leaving() const {
    std::vector<Leaving> result;
    for (const auto& [key, d] : labels.departures) {
        auto found = printed.find(key);
        if (found != printed.end()) result.push_back({key, found->second, d.since, d.from});
    }
    return result;
}

ArtistGraphFades ArtistGraphFades::observing(const ArtistGraphPrintedLabels& shown,
                                             const std::set<std::string>& faceIDs, double now) const {
    std::set<LabelKey> keys;
    for (const auto& [key, value] : shown) keys.insert(key);
    ArtistGraphFades next;
    next.labels = labels.observing(keys, now, true);
    next.faces = faces.observing(faceIDs, now, true);
    for (const auto& [key, value] : printed) {
        // A departing label is gone from `shown`, so its printed data must be carried over here or
        // leaving() would skip it.
        if (next.labels.departures.count(key)) next.printed.emplace(key, value);
    }
    for (const auto& [key, value] : shown) next.printed[key] = value;
    return next;
}

const ArtistGraphFades& ArtistGraphFader::observe(const ArtistGraphScene& scene, const std::set<std::string>& faceIDs,
                                                  double now) {
    // The same labels and faces change nothing until a fade-out ends (and
    // is dropped), so most frames of a fade reuse the last observation.
    if (seen_ && now < prunableAt_ && seen_->portraits == faceIDs.size() && seen_->labels == scene.printedLabels()) {
        return fades_;
    }
    fades_ = fades_.observing(scene.printedLabels(), faceIDs, now);
    // Remembers the input this result belongs to; the cutoff below is the earliest end of a
    // fade-out, or infinity with none running. A label leaving at 10.0 with duration 0.2 ends
    // reuse at 10.2.
    seen_ = Seen{scene.printedLabels(), faceIDs.size()};
    prunableAt_ = std::numeric_limits<double>::infinity();
    for (const auto& [key, d] : fades_.labels.departures)
        prunableAt_ = std::min(prunableAt_, d.since + fades_.labels.duration);
    for (const auto& [key, d] : fades_.faces.departures)
        prunableAt_ = std::min(prunableAt_, d.since + fades_.faces.duration);
    return fades_;
}

const ArtistGraphHoverFader::Presence& ArtistGraphHoverFader::observe(
    const std::optional<ArtistGraphSceneTarget>& target, double now) {
    std::set<ArtistGraphSceneTarget, ArtistGraphSceneTargetLess> visible;
    if (target) visible.insert(*target);
    presence_ = presence_.observing(visible, now, false);
    return presence_;
}

}  // namespace ovra
