#pragma once
// Fading labels, faces and hover emphasis in and out. Every opacity is
// computed from times, so any frame can be drawn at any moment. Times are
// seconds on one monotonic clock.

#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "arthistory/graph/model/ArtistGraphScene.hpp"

namespace ovra {

namespace ArtistGraphFadeCurve {
inline double progress(double since, double now, double duration) {
    double share = (now - since) / duration;
    if (!(share > 0)) return 0;
    return std::min(share, 1.0);
}
inline double arriving(double p) { return 1 - (1 - p) * (1 - p); }
inline double departing(double from, double p) { return from * (1 - p) * (1 - p); }
}  // namespace ArtistGraphFadeCurve

template <class Key, class Less = std::less<Key>>
struct ArtistGraphPresence {
    struct Arrival {
        // A settled key is fully present, whatever the time.
        bool settled = false;
        double since = 0;
        bool operator==(const Arrival&) const = default;
    };
    struct Departure {
        double since = 0;
        double from = 0;
        bool operator==(const Departure&) const = default;
    };

    double duration = 0.2;
    // Absent until the first observation: everything counts as present.
    std::optional<std::map<Key, Arrival, Less>> arrivals;
    std::map<Key, Departure, Less> departures;

    double arrivingOpacity(const Arrival& a, double now) const {
        if (a.settled) return 1;
        return ArtistGraphFadeCurve::arriving(ArtistGraphFadeCurve::progress(a.since, now, duration));
    }
    double departingOpacity(const Departure& d, double now) const {
        return ArtistGraphFadeCurve::departing(d.from, ArtistGraphFadeCurve::progress(d.since, now, duration));
    }
    // 1 before any observation; a present key's arriving opacity; 0 otherwise.
    double opacity(const Key& key, double now) const {
        if (!arrivals) return 1;
        auto found = arrivals->find(key);
        return found == arrivals->end() ? 0 : arrivingOpacity(found->second, now);
    }

    ArtistGraphPresence observing(const std::set<Key, Less>& visible, double now, bool firstIsSettled) const {
        ArtistGraphPresence next{duration, std::nullopt, {}};
        for (const auto& [key, d] : departures) {
            if (ArtistGraphFadeCurve::progress(d.since, now, duration) < 1) next.departures.emplace(key, d);
        }
        std::map<Key, Arrival, Less> fresh;
        if (!arrivals) {
            for (const auto& key : visible) fresh.emplace(key, Arrival{firstIsSettled, now});
            next.arrivals = std::move(fresh);
            return next;
        }
        for (const auto& key : visible) {
            if (auto old = arrivals->find(key); old != arrivals->end()) {
                fresh.emplace(key, old->second);
            } else if (auto leaving = next.departures.find(key); leaving != next.departures.end()) {
                double o = departingOpacity(leaving->second, now);
                double t = o <= 0 ? 0 : 1 - std::sqrt(1 - std::min(o, 1.0));
                fresh.emplace(key, Arrival{false, now - duration * t});
            } else {
                fresh.emplace(key, Arrival{false, now});
            }
        }
        for (const auto& key : visible) next.departures.erase(key);
        for (const auto& [key, a] : *arrivals) {
            if (!visible.count(key)) next.departures[key] = Departure{now, arrivingOpacity(a, now)};
        }
        next.arrivals = std::move(fresh);
        return next;
    }

    // Departing keys first, then present ones, each with its opacity.
    std::vector<std::pair<Key, double>> showing(double now) const {
        std::vector<std::pair<Key, double>> result;
        for (const auto& [key, d] : departures) result.emplace_back(key, departingOpacity(d, now));
        if (arrivals) {
            for (const auto& [key, a] : *arrivals) result.emplace_back(key, arrivingOpacity(a, now));
        }
        return result;
    }

    bool operator==(const ArtistGraphPresence&) const = default;
};

struct ArtistGraphSceneTargetLess {
    bool operator()(const ArtistGraphSceneTarget& a, const ArtistGraphSceneTarget& b) const;
};

struct ArtistGraphFades {
    using LabelKey = ArtistGraphLabelKey;
    using Printed = ArtistGraphPrintedLabel;
    struct Leaving {
        LabelKey key;
        Printed printed;
        double since = 0;
        double from = 0;
        bool operator==(const Leaving&) const = default;
    };

    ArtistGraphPresence<LabelKey> labels;
    ArtistGraphPresence<std::string> faces;
    std::map<LabelKey, Printed> printed;

    // Labels still fading out, in key order.
    std::vector<Leaving> leaving() const;
    ArtistGraphFades observing(const ArtistGraphPrintedLabels& shown, const std::set<std::string>& faceIDs,
                               double now) const;

    bool operator==(const ArtistGraphFades&) const = default;
};

// The fades of one drawing surface, kept across frames.
class ArtistGraphFader {
public:
    const ArtistGraphFades& observe(const ArtistGraphScene& scene, const std::set<std::string>& faceIDs, double now);
    const ArtistGraphFades& fades() const { return fades_; }

private:
    struct Seen {
        ArtistGraphPrintedLabels labels;
        std::size_t portraits = 0;
    };
    ArtistGraphFades fades_;
    std::optional<Seen> seen_;
    // The earliest time a fade-out ends; until then nothing changes unseen.
    double prunableAt_ = 0;
};

// The hover emphasis of one overlay: even the first target fades in.
class ArtistGraphHoverFader {
public:
    using Presence = ArtistGraphPresence<ArtistGraphSceneTarget, ArtistGraphSceneTargetLess>;
    const Presence& observe(const std::optional<ArtistGraphSceneTarget>& target, double now);
    const Presence& presence() const { return presence_; }

private:
    Presence presence_{0.18, std::nullopt, {}};
};

// While something fades a view redraws every frame; it stops `endDelay`
// after the last trigger. Under reduce motion nothing fades.
class ArtistGraphFadePeriod {
public:
    explicit ArtistGraphFadePeriod(double endDelay) : endDelay_(endDelay) {}
    void trigger(double now, bool reduceMotion) {
        if (reduceMotion) return;
        until_ = now + endDelay_;
    }
    bool isFading(double now) const { return until_ && now < *until_; }
    std::optional<double> endsAt() const { return until_; }

private:
    double endDelay_;
    std::optional<double> until_;
};

}  // namespace ovra
