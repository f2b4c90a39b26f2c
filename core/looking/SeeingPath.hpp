#pragma once
// Seeing paths: curated lessons in several sessions, each set at one catalog
// artwork, that train one looking skill.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/LocalizedText.hpp"
#include "content/SourceLink.hpp"
#include "looking/GuidedLookRecord.hpp"
#include "looking/SeeingPathVocabulary.hpp"

namespace ovra {

struct SeeingPath {
    // One place on the artwork with one reading of it.
    struct ObservationCandidate {
        std::string id;
        double x;
        double y;
        LocalizedText title;
        LocalizedText reading;
        std::vector<SeeingPathEvidenceKind> evidence;
        friend bool operator==(const ObservationCandidate&, const ObservationCandidate&) = default;
    };

    // One step of the path, at one artwork.
    struct Session {
        std::string id;
        SeeingPathSessionRole role;
        std::string artworkId;
        LocalizedText lesson;
        std::vector<ObservationCandidate> candidates;
        std::optional<LocalizedText> flowNote;
        std::optional<LocalizedText> revealNote;
        std::vector<std::vector<GuidedLookRecord::Point>> guidePaths;
        std::vector<SourceLink> sources;
        friend bool operator==(const Session&, const Session&) = default;
    };

    std::string id;
    SeeingPathSkill skill;
    LocalizedText title;
    LocalizedText subtitle;
    std::int64_t estimatedMinutes;
    std::vector<Session> sessions;
    LocalizedText closingQuestion;

    // A copy holding only the sessions for which `keep` holds, in order.
    template <class Predicate>
    SeeingPath keepingSessions(Predicate&& keep) const {
        SeeingPath copy = *this;
        copy.sessions.clear();
        for (const Session& session : sessions) {
            if (keep(session)) copy.sessions.push_back(session);
        }
        return copy;
    }

    // The first session with exactly that id, or null; its position.
    const Session* session(std::string_view sessionId) const;
    std::optional<std::size_t> sessionIndex(std::string_view sessionId) const;

    friend bool operator==(const SeeingPath&, const SeeingPath&) = default;
};

}  // namespace ovra

template <>
struct std::hash<ovra::SeeingPath::ObservationCandidate> {
    std::size_t operator()(const ovra::SeeingPath::ObservationCandidate& candidate) const noexcept;
};
template <>
struct std::hash<ovra::SeeingPath::Session> {
    std::size_t operator()(const ovra::SeeingPath::Session& session) const noexcept;
};
template <>
struct std::hash<ovra::SeeingPath> {
    std::size_t operator()(const ovra::SeeingPath& path) const noexcept;
};
