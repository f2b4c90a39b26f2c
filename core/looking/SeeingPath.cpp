#include "looking/SeeingPath.hpp"

#include "support/Hasher.hpp"
#include "looking/LookingIdentifiers.hpp"

namespace ovra {

const SeeingPath::Session* SeeingPath::session(std::string_view sessionId) const {
    const auto index = sessionIndex(sessionId);
    return index ? &sessions[*index] : nullptr;
}

std::optional<std::size_t> SeeingPath::sessionIndex(std::string_view sessionId) const {
    const std::string key = looking::canonicalIdentifier(sessionId);
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        if (sessions[i].id == key) return i;
    }
    return std::nullopt;
}

}  // namespace ovra

using ovra::Hasher;

std::size_t std::hash<ovra::SeeingPath::ObservationCandidate>::operator()(
    const ovra::SeeingPath::ObservationCandidate& candidate) const noexcept {
    return Hasher()
        .combine(candidate.id)
        .combine(candidate.x)
        .combine(candidate.y)
        .combine(candidate.title)
        .combine(candidate.reading)
        .combine(candidate.evidence)
        .value();
}

std::size_t std::hash<ovra::SeeingPath::Session>::operator()(const ovra::SeeingPath::Session& session) const noexcept {
    Hasher hasher;
    hasher.combine(session.id)
        .combine(session.role)
        .combine(session.artworkId)
        .combine(session.lesson)
        .combine(session.candidates)
        .combine(session.flowNote)
        .combine(session.revealNote)
        .combine(session.guidePaths.size());
    for (const auto& path : session.guidePaths) hasher.combine(path);
    return hasher.combine(session.sources).value();
}

std::size_t std::hash<ovra::SeeingPath>::operator()(const ovra::SeeingPath& path) const noexcept {
    return Hasher()
        .combine(path.id)
        .combine(path.skill)
        .combine(path.title)
        .combine(path.subtitle)
        .combine(path.estimatedMinutes)
        .combine(path.sessions)
        .combine(path.closingQuestion)
        .value();
}
