#include "looking/ExpandedLooking.hpp"

#include "support/Hasher.hpp"

namespace ovra {

namespace {

// At or below 0 gives 0 (so -0 becomes +0), above 1 gives 1; NaN stays.
double clampUnit(double value) {
    if (value <= 0) return 0;
    if (value > 1) return 1;
    return value;
}

}  // namespace

LookingPoint::LookingPoint(double x, double y) : x_(clampUnit(x)), y_(clampUnit(y)) {}

const ReframeExperience::Card* ReframeExperience::card(ReframeContext context) const {
    for (const Card& card : cards) {
        if (card.context == context) return &card;
    }
    return nullptr;
}

}  // namespace ovra

using ovra::Hasher;

std::size_t std::hash<ovra::LookingPoint>::operator()(const ovra::LookingPoint& point) const noexcept {
    return Hasher().combine(point.x()).combine(point.y()).value();
}

std::size_t std::hash<ovra::ReframeExperience::Card>::operator()(
    const ovra::ReframeExperience::Card& card) const noexcept {
    return Hasher()
        .combine(card.context)
        .combine(card.fact)
        .combine(card.invitation)
        .combine(card.point)
        .combine(card.sources)
        .value();
}

std::size_t std::hash<ovra::ReframeExperience>::operator()(const ovra::ReframeExperience& reframe) const noexcept {
    return Hasher().combine(reframe.artworkID).combine(reframe.cards).value();
}

std::size_t std::hash<ovra::ComparisonExperience>::operator()(
    const ovra::ComparisonExperience& comparison) const noexcept {
    return Hasher()
        .combine(comparison.id)
        .combine(comparison.artworkIDs)
        .combine(comparison.theme)
        .combine(comparison.prompt)
        .combine(comparison.choices)
        .combine(comparison.leftPoint)
        .combine(comparison.rightPoint)
        .combine(comparison.observation)
        .combine(comparison.fact)
        .combine(comparison.interpretation)
        .combine(comparison.sources)
        .value();
}

std::size_t std::hash<ovra::AnotherEyeExperience::Reading>::operator()(
    const ovra::AnotherEyeExperience::Reading& reading) const noexcept {
    return Hasher()
        .combine(reading.id)
        .combine(reading.role)
        .combine(reading.text)
        .combine(reading.point)
        .combine(reading.source)
        .value();
}

std::size_t std::hash<ovra::AnotherEyeExperience>::operator()(
    const ovra::AnotherEyeExperience& experience) const noexcept {
    return Hasher().combine(experience.artworkID).combine(experience.prompt).combine(experience.readings).value();
}

std::size_t std::hash<ovra::WholeDetailExperience::Detail>::operator()(
    const ovra::WholeDetailExperience::Detail& detail) const noexcept {
    return Hasher().combine(detail.id).combine(detail.point).combine(detail.prompt).combine(detail.observation).value();
}

std::size_t std::hash<ovra::WholeDetailExperience>::operator()(
    const ovra::WholeDetailExperience& experience) const noexcept {
    return Hasher()
        .combine(experience.artworkID)
        .combine(experience.wholePrompt)
        .combine(experience.details)
        .combine(experience.returnPrompt)
        .value();
}

std::size_t std::hash<ovra::MuseumModeExperience::Cue>::operator()(
    const ovra::MuseumModeExperience::Cue& cue) const noexcept {
    return Hasher().combine(cue.id).combine(cue.guide).combine(cue.silentSeconds).combine(cue.followUp).value();
}

std::size_t std::hash<ovra::MuseumModeExperience>::operator()(
    const ovra::MuseumModeExperience& experience) const noexcept {
    return Hasher().combine(experience.artworkID).combine(experience.durationSeconds).combine(experience.cues).value();
}

std::size_t std::hash<ovra::MakeToSeeExperience>::operator()(
    const ovra::MakeToSeeExperience& experience) const noexcept {
    return Hasher()
        .combine(experience.artworkID)
        .combine(experience.kind)
        .combine(experience.prompt)
        .combine(experience.returnPrompt)
        .value();
}
