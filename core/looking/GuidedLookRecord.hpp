#pragma once
// What a learner answered while completing a guided look, and the journal of
// such records.

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "looking/ExpandedLooking.hpp"
#include "looking/GuidedLook.hpp"
#include "support/Enum.hpp"
#include "support/ReferenceDate.hpp"

namespace ovra {

enum class FirstGlanceReason { bright, strongColor, central, gazeDrawn, isolated, humanFigure, unsure };
enum class ImpressionWord { quiet, tense, intimate, distant, warm, cold, strange, powerful, lonely, joyful };

template <>
struct EnumTraits<FirstGlanceReason> {
    using E = FirstGlanceReason;
    static constexpr std::array<std::pair<E, std::string_view>, 7> cases{{
        {E::bright, "bright"},
        {E::strongColor, "strongColor"},
        {E::central, "central"},
        {E::gazeDrawn, "gazeDrawn"},
        {E::isolated, "isolated"},
        {E::humanFigure, "humanFigure"},
        {E::unsure, "unsure"},
    }};
};
template <>
struct EnumTraits<ImpressionWord> {
    using E = ImpressionWord;
    static constexpr std::array<std::pair<E, std::string_view>, 10> cases{{
        {E::quiet, "quiet"},
        {E::tense, "tense"},
        {E::intimate, "intimate"},
        {E::distant, "distant"},
        {E::warm, "warm"},
        {E::cold, "cold"},
        {E::strange, "strange"},
        {E::powerful, "powerful"},
        {E::lonely, "lonely"},
        {E::joyful, "joyful"},
    }};
};

class GuidedLookRecord {
public:
    // A point on the picture, stored as given (never clamped).
    struct Point {
        double x;
        double y;
        friend bool operator==(const Point&, const Point&) = default;
    };

    // Trims the note and both reframe responses of white space and line
    // breaks; a text that is then empty is stored as absent.
    GuidedLookRecord(std::string artworkId, std::optional<Point> firstGlance,
                     std::optional<FirstGlanceReason> firstGlanceReason, std::optional<ImpressionWord> impression,
                     std::optional<std::string> note, std::vector<LookingToolKind> tools,
                     std::optional<std::string> reframeInitialResponse, std::optional<std::string> reframeFinalResponse,
                     std::optional<ReframeContext> reframeContext, std::optional<ReframeChange> reframeChange,
                     ReferenceDate completedAt);

    // A record exactly as stored, texts untouched (the JSON reader).
    static GuidedLookRecord stored(std::string artworkId, std::optional<Point> firstGlance,
                                   std::optional<FirstGlanceReason> firstGlanceReason,
                                   std::optional<ImpressionWord> impression, std::optional<std::string> note,
                                   std::vector<LookingToolKind> tools,
                                   std::optional<std::string> reframeInitialResponse,
                                   std::optional<std::string> reframeFinalResponse,
                                   std::optional<ReframeContext> reframeContext,
                                   std::optional<ReframeChange> reframeChange, ReferenceDate completedAt);

    // The artwork id, "@" and the seconds since 2001 in plain notation with
    // ".0" when whole: "a@700000000.25", "a@-31536000.0".
    std::string id() const;
    bool hasWrittenNote() const { return note_.has_value(); }

    const std::string& artworkId() const { return artworkId_; }
    const std::optional<Point>& firstGlance() const { return firstGlance_; }
    const std::optional<FirstGlanceReason>& firstGlanceReason() const { return firstGlanceReason_; }
    const std::optional<ImpressionWord>& impression() const { return impression_; }
    const std::optional<std::string>& note() const { return note_; }
    const std::vector<LookingToolKind>& tools() const { return tools_; }
    const std::optional<std::string>& reframeInitialResponse() const { return reframeInitialResponse_; }
    const std::optional<std::string>& reframeFinalResponse() const { return reframeFinalResponse_; }
    const std::optional<ReframeContext>& reframeContext() const { return reframeContext_; }
    const std::optional<ReframeChange>& reframeChange() const { return reframeChange_; }
    ReferenceDate completedAt() const { return completedAt_; }

    friend bool operator==(const GuidedLookRecord&, const GuidedLookRecord&) = default;

private:
    GuidedLookRecord() = default;

    std::string artworkId_;
    std::optional<Point> firstGlance_;
    std::optional<FirstGlanceReason> firstGlanceReason_;
    std::optional<ImpressionWord> impression_;
    std::optional<std::string> note_;
    std::vector<LookingToolKind> tools_;
    std::optional<std::string> reframeInitialResponse_;
    std::optional<std::string> reframeFinalResponse_;
    std::optional<ReframeContext> reframeContext_;
    std::optional<ReframeChange> reframeChange_;
    ReferenceDate completedAt_;
};

class GuidedLookJournal {
public:
    explicit GuidedLookJournal(std::vector<GuidedLookRecord> records = {});

    static const GuidedLookJournal& empty();

    const std::vector<GuidedLookRecord>& records() const { return records_; }

    GuidedLookJournal saving(const GuidedLookRecord& record) const;
    // Newest first; equal times keep their saved order.
    std::vector<GuidedLookRecord> records(std::string_view artworkID) const;
    std::optional<GuidedLookRecord> record(std::string_view artworkID) const;
    std::set<std::string> completedArtworkIDs() const;
    std::set<std::string> artworkIDsWithNotes() const;
    std::vector<GuidedLookRecord> recordsByRecency() const;
    std::vector<GuidedLookRecord> latestRecordsByArtwork() const;

    friend bool operator==(const GuidedLookJournal&, const GuidedLookJournal&) = default;

private:
    std::vector<GuidedLookRecord> records_;
};

namespace looking {
// Shortest round-trip decimal in plain notation, ".0" appended when whole;
// "inf", "-inf" and "nan" for the non-finite values.
std::string plainDecimal(double value);
}  // namespace looking

}  // namespace ovra

template <>
struct std::hash<ovra::GuidedLookRecord::Point> {
    std::size_t operator()(const ovra::GuidedLookRecord::Point& point) const noexcept;
};
template <>
struct std::hash<ovra::GuidedLookRecord> {
    std::size_t operator()(const ovra::GuidedLookRecord& record) const noexcept;
};
