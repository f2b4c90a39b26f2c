#include "looking/SeeingPathProgress.hpp"

#include <utility>

#include "support/Hasher.hpp"
#include "looking/LookingIdentifiers.hpp"

namespace ovra {

std::optional<std::vector<SeeingPathSessionRecord::Point>> SeeingPathSessionRecord::trace(std::vector<Point> points) {
    if (points.empty()) return std::nullopt;
    return points;
}

const std::vector<SeeingPathSessionRecord::Point>& SeeingPathSessionRecord::tracePoints() const {
    static const std::vector<Point> none;
    return storedTracePoints ? *storedTracePoints : none;
}

SeeingPathProgress::SeeingPathProgress(std::string pathId, std::vector<SeeingPathSessionRecord> sessionRecords)
    : pathId_(std::move(pathId)), sessionRecords_(std::move(sessionRecords)) {}

std::set<std::string> SeeingPathProgress::completedSessionIDs() const {
    std::set<std::string> ids;
    for (const SeeingPathSessionRecord& record : sessionRecords_) ids.insert(record.sessionId);
    return ids;
}

std::optional<SeeingPathSessionRecord> SeeingPathProgress::record(std::string_view sessionId) const {
    const std::string key = looking::canonicalIdentifier(sessionId);
    for (const SeeingPathSessionRecord& record : sessionRecords_) {
        if (record.sessionId == key) return record;
    }
    return std::nullopt;
}

const SeeingPath::Session* SeeingPathProgress::nextSession(const SeeingPath& path) const {
    const std::set<std::string> done = completedSessionIDs();
    for (const SeeingPath::Session& session : path.sessions) {
        if (!done.contains(session.id)) return &session;
    }
    return nullptr;
}

std::int64_t SeeingPathProgress::completedCount(const SeeingPath& path) const {
    const std::set<std::string> done = completedSessionIDs();
    std::set<std::string> counted;
    for (const SeeingPath::Session& session : path.sessions) {
        if (done.contains(session.id)) counted.insert(session.id);
    }
    return static_cast<std::int64_t>(counted.size());
}

bool SeeingPathProgress::isComplete(const SeeingPath& path) const {
    return !path.sessions.empty() && nextSession(path) == nullptr;
}

SeeingPathProgress SeeingPathProgress::completing(const SeeingPathSessionRecord& record) const {
    std::vector<SeeingPathSessionRecord> records;
    records.reserve(sessionRecords_.size() + 1);
    for (const SeeingPathSessionRecord& existing : sessionRecords_) {
        if (existing.sessionId != record.sessionId) records.push_back(existing);
    }
    records.push_back(record);
    return SeeingPathProgress(pathId_, std::move(records));
}

SeeingPathProgress SeeingPathProgress::restarted() const { return SeeingPathProgress(pathId_, {}); }

namespace {

using Record = SeeingPathSessionRecord;
using Kind = SeeingPathReflection::Kind;

struct ObservationRule {
    Kind reflection;
    bool (*holds)(const Record&);
};

// One rule per observation reflection, in the order they are reported.
constexpr ObservationRule observationRules[] = {
    {Kind::proposedOwnFocus, [](const Record& r) { return r.focusGuess.has_value(); }},
    {Kind::sawPluralReadings, [](const Record& r) { return r.chosenCandidateId.has_value(); }},
    {Kind::tracedFlow, [](const Record& r) { return r.tracePoints().size() >= 2; }},
    {Kind::comparedLightAndShadow,
     [](const Record& r) { return r.brightestPoint.has_value() || r.darkestPoint.has_value(); }},
    {Kind::mappedVisualWeight,
     [](const Record& r) { return r.compositionFeeling.has_value() || r.visualWeightPoint.has_value(); }},
    {Kind::examinedPaintSurface,
     [](const Record& r) { return r.surfacePoint.has_value() || r.surfaceQuality.has_value(); }},
    {Kind::comparedColorRelationships,
     [](const Record& r) {
         return r.firstColorPoint.has_value() || r.secondColorPoint.has_value() || r.colorRelationship.has_value();
     }},
    {Kind::comparedPictorialDepth,
     [](const Record& r) {
         return r.nearPoint.has_value() || r.farPoint.has_value() || r.depthRelationship.has_value();
     }},
    {Kind::comparedEdges,
     [](const Record& r) {
         return r.sharpEdgePoint.has_value() || r.softEdgePoint.has_value() || r.edgeRelationship.has_value();
     }},
    {Kind::comparedMarkedAndOpenSpace,
     [](const Record& r) {
         return r.markedAreaPoint.has_value() || r.openAreaPoint.has_value() || r.openSpaceRelationship.has_value();
     }},
    {Kind::comparedScaleRelationships,
     [](const Record& r) {
         return r.smallerFormPoint.has_value() || r.largerFormPoint.has_value() || r.scaleRelationship.has_value();
     }},
    {Kind::followedGaze, [](const Record& r) { return r.gazePoint.has_value() || r.gazeDirection.has_value(); }},
    {Kind::testedViewerPosition,
     [](const Record& r) { return r.viewpointPoint.has_value() || r.viewpointPosition.has_value(); }},
};

}  // namespace

std::vector<SeeingPathReflection> SeeingPathReflection::resolved(const std::vector<SeeingPathSessionRecord>& records) {
    std::vector<SeeingPathReflection> reflections;
    for (const FirstGlanceReason reason : allCases<FirstGlanceReason>()) {
        if (reason == FirstGlanceReason::unsure) continue;
        for (const Record& record : records) {
            if (record.firstGlanceReason == reason) {
                reflections.push_back(usedReason(reason));
                break;
            }
        }
    }
    for (const ObservationRule& rule : observationRules) {
        for (const Record& record : records) {
            if (rule.holds(record)) {
                reflections.push_back(of(rule.reflection));
                break;
            }
        }
    }
    if (reflections.empty()) reflections.push_back(of(Kind::lookedBeforeReading));
    return reflections;
}

}  // namespace ovra

std::size_t std::hash<ovra::SeeingPathSessionRecord>::operator()(
    const ovra::SeeingPathSessionRecord& record) const noexcept {
    ovra::Hasher hasher;
    hasher.combine(record.sessionId)
        .combine(record.artworkId)
        .combine(record.firstGlance)
        .combine(record.firstGlanceReason)
        .combine(record.focusGuess)
        .combine(record.chosenCandidateId)
        .combine(record.impression)
        .combine(record.storedTracePoints)
        .combine(record.flowCue)
        .combine(record.brightestPoint)
        .combine(record.darkestPoint)
        .combine(record.lightDirection)
        .combine(record.compositionFeeling)
        .combine(record.visualWeightPoint)
        .combine(record.surfacePoint)
        .combine(record.surfaceQuality)
        .combine(record.firstColorPoint)
        .combine(record.secondColorPoint)
        .combine(record.colorRelationship)
        .combine(record.nearPoint)
        .combine(record.farPoint)
        .combine(record.depthRelationship)
        .combine(record.sharpEdgePoint)
        .combine(record.softEdgePoint)
        .combine(record.edgeRelationship)
        .combine(record.markedAreaPoint)
        .combine(record.openAreaPoint)
        .combine(record.openSpaceRelationship)
        .combine(record.smallerFormPoint)
        .combine(record.largerFormPoint)
        .combine(record.scaleRelationship)
        .combine(record.gazePoint)
        .combine(record.gazeDirection)
        .combine(record.viewpointPoint)
        .combine(record.viewpointPosition)
        .combine(record.completedAt);
    return hasher.value();
}

std::size_t std::hash<ovra::SeeingPathReflection>::operator()(
    const ovra::SeeingPathReflection& reflection) const noexcept {
    return ovra::Hasher().combine(static_cast<int>(reflection.kind())).combine(reflection.reason()).value();
}
