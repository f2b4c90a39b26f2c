#pragma once
// Expanded looking: short exercises that widen the way a learner looks at one
// artwork (or two side by side). The records here are the curated exercises;
// the learner's results are ExpandedLookRecord.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/LocalizedText.hpp"
#include "content/SourceLink.hpp"
#include "support/Enum.hpp"

namespace ovra {

// A position on an artwork's image as fractions of its width and height from
// the left and top edges. Each coordinate is clamped into [0, 1] on
// construction; a NaN coordinate is kept as it is.
class LookingPoint {
public:
    LookingPoint(double x, double y);

    double x() const { return x_; }
    double y() const { return y_; }

    friend bool operator==(const LookingPoint&, const LookingPoint&) = default;

private:
    double x_;
    double y_;
};

enum class ReframeContext { title, artist, technique, society, symbol };
enum class ReframeChange { anotherPlace, relationshipsChanged, colorOrMaterialChanged, unchanged, unsure };
enum class ExpandedLookKind { reframe, compare, anotherEye, wholeDetail, personalAtlas, museumMode, makeToSee };
enum class AnotherEyeRole { artHistorian, conservator, ovraEditor, viewer, child };
enum class PersonalAtlasConnection { person, place, memory, feeling, question };
enum class PersonalAtlasTheme { solitude, home, work, change };
enum class MakeToSeeActivityKind {
    traceFlow,
    drawDiagonal,
    circleLight,
    findRepetition,
    simplifyShapes,
    imagineSensation
};

template <>
struct EnumTraits<ReframeContext> {
    using E = ReframeContext;
    static constexpr std::array<std::pair<E, std::string_view>, 5> cases{{
        {E::title, "title"},
        {E::artist, "artist"},
        {E::technique, "technique"},
        {E::society, "society"},
        {E::symbol, "symbol"},
    }};
};
template <>
struct EnumTraits<ReframeChange> {
    using E = ReframeChange;
    static constexpr std::array<std::pair<E, std::string_view>, 5> cases{{
        {E::anotherPlace, "anotherPlace"},
        {E::relationshipsChanged, "relationshipsChanged"},
        {E::colorOrMaterialChanged, "colorOrMaterialChanged"},
        {E::unchanged, "unchanged"},
        {E::unsure, "unsure"},
    }};
};
template <>
struct EnumTraits<ExpandedLookKind> {
    using E = ExpandedLookKind;
    static constexpr std::array<std::pair<E, std::string_view>, 7> cases{{
        {E::reframe, "reframe"},
        {E::compare, "compare"},
        {E::anotherEye, "anotherEye"},
        {E::wholeDetail, "wholeDetail"},
        {E::personalAtlas, "personalAtlas"},
        {E::museumMode, "museumMode"},
        {E::makeToSee, "makeToSee"},
    }};
};
template <>
struct EnumTraits<AnotherEyeRole> {
    using E = AnotherEyeRole;
    static constexpr std::array<std::pair<E, std::string_view>, 5> cases{{
        {E::artHistorian, "artHistorian"},
        {E::conservator, "conservator"},
        {E::ovraEditor, "ovraEditor"},
        {E::viewer, "viewer"},
        {E::child, "child"},
    }};
};
template <>
struct EnumTraits<PersonalAtlasConnection> {
    using E = PersonalAtlasConnection;
    static constexpr std::array<std::pair<E, std::string_view>, 5> cases{{
        {E::person, "person"},
        {E::place, "place"},
        {E::memory, "memory"},
        {E::feeling, "feeling"},
        {E::question, "question"},
    }};
};
template <>
struct EnumTraits<PersonalAtlasTheme> {
    using E = PersonalAtlasTheme;
    static constexpr std::array<std::pair<E, std::string_view>, 4> cases{{
        {E::solitude, "solitude"},
        {E::home, "home"},
        {E::work, "work"},
        {E::change, "change"},
    }};
};
template <>
struct EnumTraits<MakeToSeeActivityKind> {
    using E = MakeToSeeActivityKind;
    static constexpr std::array<std::pair<E, std::string_view>, 6> cases{{
        {E::traceFlow, "traceFlow"},
        {E::drawDiagonal, "drawDiagonal"},
        {E::circleLight, "circleLight"},
        {E::findRepetition, "findRepetition"},
        {E::simplifyShapes, "simplifyShapes"},
        {E::imagineSensation, "imagineSensation"},
    }};
};

// A reframe of one artwork: one card per context.
struct ReframeExperience {
    struct Card {
        ReframeContext context;
        LocalizedText fact;
        LocalizedText invitation;
        LookingPoint point;
        std::vector<SourceLink> sources;

        std::string_view id() const { return rawValue(context); }
        friend bool operator==(const Card&, const Card&) = default;
    };

    std::string artworkID;
    std::vector<Card> cards;

    // The first card of `context`, or null.
    const Card* card(ReframeContext context) const;

    friend bool operator==(const ReframeExperience&, const ReframeExperience&) = default;
};

// Two artworks side by side (left one first).
struct ComparisonExperience {
    std::string id;
    std::vector<std::string> artworkIDs;
    LocalizedText theme;
    LocalizedText prompt;
    std::vector<LocalizedText> choices;
    LookingPoint leftPoint;
    LookingPoint rightPoint;
    LocalizedText observation;
    LocalizedText fact;
    LocalizedText interpretation;
    std::vector<SourceLink> sources;

    friend bool operator==(const ComparisonExperience&, const ComparisonExperience&) = default;
};

// Readings of one artwork through other eyes.
struct AnotherEyeExperience {
    struct Reading {
        std::string id;
        AnotherEyeRole role;
        LocalizedText text;
        LookingPoint point;
        std::optional<SourceLink> source;  // absent for a viewer's or a child's reading

        friend bool operator==(const Reading&, const Reading&) = default;
    };

    std::string artworkID;
    LocalizedText prompt;
    std::vector<Reading> readings;

    friend bool operator==(const AnotherEyeExperience&, const AnotherEyeExperience&) = default;
};

// From the whole to details and back.
struct WholeDetailExperience {
    struct Detail {
        std::string id;
        LookingPoint point;
        LocalizedText prompt;
        LocalizedText observation;

        friend bool operator==(const Detail&, const Detail&) = default;
    };

    std::string artworkID;
    LocalizedText wholePrompt;
    std::vector<Detail> details;
    LocalizedText returnPrompt;

    friend bool operator==(const WholeDetailExperience&, const WholeDetailExperience&) = default;
};

// Timed silent looking with cues.
struct MuseumModeExperience {
    struct Cue {
        std::string id;
        LocalizedText guide;
        std::int64_t silentSeconds;
        LocalizedText followUp;

        friend bool operator==(const Cue&, const Cue&) = default;
    };

    std::string artworkID;
    std::int64_t durationSeconds;
    std::vector<Cue> cues;

    friend bool operator==(const MuseumModeExperience&, const MuseumModeExperience&) = default;
};

// Marking or drawing on the picture.
struct MakeToSeeExperience {
    std::string artworkID;
    MakeToSeeActivityKind kind;
    LocalizedText prompt;
    LocalizedText returnPrompt;

    friend bool operator==(const MakeToSeeExperience&, const MakeToSeeExperience&) = default;
};

}  // namespace ovra

template <>
struct std::hash<ovra::LookingPoint> {
    std::size_t operator()(const ovra::LookingPoint& point) const noexcept;
};
template <>
struct std::hash<ovra::ReframeExperience::Card> {
    std::size_t operator()(const ovra::ReframeExperience::Card& card) const noexcept;
};
template <>
struct std::hash<ovra::ReframeExperience> {
    std::size_t operator()(const ovra::ReframeExperience& reframe) const noexcept;
};
template <>
struct std::hash<ovra::ComparisonExperience> {
    std::size_t operator()(const ovra::ComparisonExperience& comparison) const noexcept;
};
template <>
struct std::hash<ovra::AnotherEyeExperience::Reading> {
    std::size_t operator()(const ovra::AnotherEyeExperience::Reading& reading) const noexcept;
};
template <>
struct std::hash<ovra::AnotherEyeExperience> {
    std::size_t operator()(const ovra::AnotherEyeExperience& experience) const noexcept;
};
template <>
struct std::hash<ovra::WholeDetailExperience::Detail> {
    std::size_t operator()(const ovra::WholeDetailExperience::Detail& detail) const noexcept;
};
template <>
struct std::hash<ovra::WholeDetailExperience> {
    std::size_t operator()(const ovra::WholeDetailExperience& experience) const noexcept;
};
template <>
struct std::hash<ovra::MuseumModeExperience::Cue> {
    std::size_t operator()(const ovra::MuseumModeExperience::Cue& cue) const noexcept;
};
template <>
struct std::hash<ovra::MuseumModeExperience> {
    std::size_t operator()(const ovra::MuseumModeExperience& experience) const noexcept;
};
template <>
struct std::hash<ovra::MakeToSeeExperience> {
    std::size_t operator()(const ovra::MakeToSeeExperience& experience) const noexcept;
};
