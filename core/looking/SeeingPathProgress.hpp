#pragma once
// A learner's progress through seeing paths: one record per completed session,
// the progress through one path, and the reflections derived from records.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "looking/GuidedLookRecord.hpp"
#include "looking/SeeingPath.hpp"
#include "looking/SeeingPathVocabulary.hpp"
#include "support/ReferenceDate.hpp"

namespace ovra {

// The answers of one completed session. Every answer but the session, the
// artwork and the completion time is optional. Build one with designated
// initialisers; pass a trace through `trace()` so that an empty trace is
// stored as none.
struct SeeingPathSessionRecord {
    using Point = GuidedLookRecord::Point;

    std::string sessionId;
    std::string artworkId;
    std::optional<Point> firstGlance;
    std::optional<FirstGlanceReason> firstGlanceReason;
    std::optional<Point> focusGuess;
    std::optional<std::string> chosenCandidateId;
    std::optional<ImpressionWord> impression;
    std::optional<std::vector<Point>> storedTracePoints;
    std::optional<SeeingPathFlowCue> flowCue;
    std::optional<Point> brightestPoint;
    std::optional<Point> darkestPoint;
    std::optional<SeeingPathLightDirection> lightDirection;
    std::optional<SeeingPathCompositionFeeling> compositionFeeling;
    std::optional<Point> visualWeightPoint;
    std::optional<Point> surfacePoint;
    std::optional<SeeingPathSurfaceQuality> surfaceQuality;
    std::optional<Point> firstColorPoint;
    std::optional<Point> secondColorPoint;
    std::optional<SeeingPathColorRelationship> colorRelationship;
    std::optional<Point> nearPoint;
    std::optional<Point> farPoint;
    std::optional<SeeingPathDepthRelationship> depthRelationship;
    std::optional<Point> sharpEdgePoint;
    std::optional<Point> softEdgePoint;
    std::optional<SeeingPathEdgeRelationship> edgeRelationship;
    std::optional<Point> markedAreaPoint;
    std::optional<Point> openAreaPoint;
    std::optional<SeeingPathOpenSpaceRelationship> openSpaceRelationship;
    std::optional<Point> smallerFormPoint;
    std::optional<Point> largerFormPoint;
    std::optional<SeeingPathScaleRelationship> scaleRelationship;
    std::optional<Point> gazePoint;
    std::optional<SeeingPathGazeDirection> gazeDirection;
    std::optional<Point> viewpointPoint;
    std::optional<SeeingPathViewpointPosition> viewpointPosition;
    ReferenceDate completedAt;

    // No trace for an empty list, else the list.
    static std::optional<std::vector<Point>> trace(std::vector<Point> points);

    const std::string& id() const { return sessionId; }
    // The stored trace, or the empty list when none is stored.
    const std::vector<Point>& tracePoints() const;

    friend bool operator==(const SeeingPathSessionRecord&, const SeeingPathSessionRecord&) = default;
};

// The progress through one path: its session records in completion order.
class SeeingPathProgress {
public:
    SeeingPathProgress(std::string pathId, std::vector<SeeingPathSessionRecord> sessionRecords);

    const std::string& pathId() const { return pathId_; }
    const std::vector<SeeingPathSessionRecord>& sessionRecords() const { return sessionRecords_; }

    std::set<std::string> completedSessionIDs() const;
    // The first record of that session, or nothing.
    std::optional<SeeingPathSessionRecord> record(std::string_view sessionId) const;
    // The first session of `path` without a record, or null.
    const SeeingPath::Session* nextSession(const SeeingPath& path) const;
    std::int64_t completedCount(const SeeingPath& path) const;
    // A path without sessions is never complete.
    bool isComplete(const SeeingPath& path) const;

    // Drops every earlier record of the same session and appends `record`.
    SeeingPathProgress completing(const SeeingPathSessionRecord& record) const;
    SeeingPathProgress restarted() const;

    friend bool operator==(const SeeingPathProgress&, const SeeingPathProgress&) = default;

private:
    std::string pathId_;
    std::vector<SeeingPathSessionRecord> sessionRecords_;
};

// What kind of looking a learner practised.
class SeeingPathReflection {
public:
    enum class Kind {
        usedReason,
        proposedOwnFocus,
        sawPluralReadings,
        tracedFlow,
        comparedLightAndShadow,
        mappedVisualWeight,
        examinedPaintSurface,
        comparedColorRelationships,
        comparedPictorialDepth,
        comparedEdges,
        comparedMarkedAndOpenSpace,
        comparedScaleRelationships,
        followedGaze,
        testedViewerPosition,
        lookedBeforeReading,
    };

    static SeeingPathReflection usedReason(FirstGlanceReason reason) { return {Kind::usedReason, reason}; }
    static SeeingPathReflection of(Kind kind) { return {kind, std::nullopt}; }

    // The reason reflections (in the order of FirstGlanceReason, "unsure"
    // left out), then the observation reflections in rule order; the one
    // reflection lookedBeforeReading when neither gives any.
    static std::vector<SeeingPathReflection> resolved(const std::vector<SeeingPathSessionRecord>& records);

    Kind kind() const { return kind_; }
    // The reason of a usedReason reflection.
    std::optional<FirstGlanceReason> reason() const { return reason_; }

    friend bool operator==(const SeeingPathReflection&, const SeeingPathReflection&) = default;

private:
    SeeingPathReflection(Kind kind, std::optional<FirstGlanceReason> reason) : kind_(kind), reason_(reason) {}
    Kind kind_;
    std::optional<FirstGlanceReason> reason_;
};

}  // namespace ovra

template <>
struct std::hash<ovra::SeeingPathSessionRecord> {
    std::size_t operator()(const ovra::SeeingPathSessionRecord& record) const noexcept;
};
template <>
struct std::hash<ovra::SeeingPathReflection> {
    std::size_t operator()(const ovra::SeeingPathReflection& reflection) const noexcept;
};
