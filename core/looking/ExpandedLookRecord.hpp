#pragma once
// The result of one finished expanded-looking exercise, and the learner's
// journal of them.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "looking/ExpandedLooking.hpp"
#include "support/ReferenceDate.hpp"
#include "support/Uuid.hpp"

namespace ovra {

class ExpandedLookRecord {
public:
    // Trims both responses of Unicode white space and line breaks; a response
    // that is then empty is stored as absent. Every other value is stored as
    // given (an empty selection stays empty).
    ExpandedLookRecord(Uuid id, ExpandedLookKind kind, std::vector<std::string> artworkIDs, std::string experienceID,
                       std::optional<std::string> initialResponse, std::optional<std::string> finalResponse,
                       std::optional<std::string> selection, std::optional<std::string> secondarySelection,
                       std::optional<LookingPoint> point, std::optional<std::string> attachmentName,
                       ReferenceDate completedAt);

    // A record exactly as stored, responses untouched (the JSON reader).
    static ExpandedLookRecord stored(Uuid id, ExpandedLookKind kind, std::vector<std::string> artworkIDs,
                                     std::string experienceID, std::optional<std::string> initialResponse,
                                     std::optional<std::string> finalResponse, std::optional<std::string> selection,
                                     std::optional<std::string> secondarySelection, std::optional<LookingPoint> point,
                                     std::optional<std::string> attachmentName, ReferenceDate completedAt);

    const Uuid& id() const { return id_; }
    ExpandedLookKind kind() const { return kind_; }
    const std::vector<std::string>& artworkIDs() const { return artworkIDs_; }
    const std::string& experienceID() const { return experienceID_; }
    const std::optional<std::string>& initialResponse() const { return initialResponse_; }
    const std::optional<std::string>& finalResponse() const { return finalResponse_; }
    const std::optional<std::string>& selection() const { return selection_; }
    const std::optional<std::string>& secondarySelection() const { return secondarySelection_; }
    const std::optional<LookingPoint>& point() const { return point_; }
    const std::optional<std::string>& attachmentName() const { return attachmentName_; }
    ReferenceDate completedAt() const { return completedAt_; }

    friend bool operator==(const ExpandedLookRecord&, const ExpandedLookRecord&) = default;

private:
    ExpandedLookRecord() = default;

    Uuid id_;
    ExpandedLookKind kind_ = ExpandedLookKind::reframe;
    std::vector<std::string> artworkIDs_;
    std::string experienceID_;
    std::optional<std::string> initialResponse_;
    std::optional<std::string> finalResponse_;
    std::optional<std::string> selection_;
    std::optional<std::string> secondarySelection_;
    std::optional<LookingPoint> point_;
    std::optional<std::string> attachmentName_;
    ReferenceDate completedAt_;
};

// A learner's records in the order they were saved, the latest last.
class ExpandedLookJournal {
public:
    explicit ExpandedLookJournal(std::vector<ExpandedLookRecord> records = {});

    static const ExpandedLookJournal& empty();

    const std::vector<ExpandedLookRecord>& records() const { return records_; }

    // A new journal with `record` appended; this one is unchanged.
    ExpandedLookJournal saving(const ExpandedLookRecord& record) const;

    std::vector<ExpandedLookRecord> recordsByRecency() const;
    std::vector<ExpandedLookRecord> records(std::string_view artworkID) const;
    std::vector<ExpandedLookRecord> atlasRecords(PersonalAtlasTheme theme) const;

    friend bool operator==(const ExpandedLookJournal&, const ExpandedLookJournal&) = default;

private:
    std::vector<ExpandedLookRecord> records_;
};

}  // namespace ovra

template <>
struct std::hash<ovra::ExpandedLookRecord> {
    std::size_t operator()(const ovra::ExpandedLookRecord& record) const noexcept;
};
