#include "looking/ExpandedLookRecord.hpp"

#include <algorithm>
#include <utility>

#include "support/Hasher.hpp"
#include "looking/LearnerRecords.hpp"
#include "looking/LookingIdentifiers.hpp"
#include "support/Text.hpp"

namespace ovra {

ExpandedLookRecord::ExpandedLookRecord(Uuid id, ExpandedLookKind kind, std::vector<std::string> artworkIDs,
                                       std::string experienceID, std::optional<std::string> initialResponse,
                                       std::optional<std::string> finalResponse, std::optional<std::string> selection,
                                       std::optional<std::string> secondarySelection, std::optional<LookingPoint> point,
                                       std::optional<std::string> attachmentName, ReferenceDate completedAt)
    : ExpandedLookRecord(stored(id, kind, std::move(artworkIDs), std::move(experienceID),
                                looking::trimmedAnswer(std::move(initialResponse)),
                                looking::trimmedAnswer(std::move(finalResponse)), std::move(selection),
                                std::move(secondarySelection), point, std::move(attachmentName), completedAt)) {}

ExpandedLookRecord ExpandedLookRecord::stored(Uuid id, ExpandedLookKind kind, std::vector<std::string> artworkIDs,
                                              std::string experienceID, std::optional<std::string> initialResponse,
                                              std::optional<std::string> finalResponse,
                                              std::optional<std::string> selection,
                                              std::optional<std::string> secondarySelection,
                                              std::optional<LookingPoint> point,
                                              std::optional<std::string> attachmentName, ReferenceDate completedAt) {
    ExpandedLookRecord record;
    record.id_ = id;
    record.kind_ = kind;
    record.artworkIDs_ = std::move(artworkIDs);
    record.experienceID_ = std::move(experienceID);
    record.initialResponse_ = std::move(initialResponse);
    record.finalResponse_ = std::move(finalResponse);
    record.selection_ = std::move(selection);
    record.secondarySelection_ = std::move(secondarySelection);
    record.point_ = point;
    record.attachmentName_ = std::move(attachmentName);
    record.completedAt_ = completedAt;
    return record;
}

ExpandedLookJournal::ExpandedLookJournal(std::vector<ExpandedLookRecord> records) : records_(std::move(records)) {}

const ExpandedLookJournal& ExpandedLookJournal::empty() {
    static const ExpandedLookJournal journal;
    return journal;
}

ExpandedLookJournal ExpandedLookJournal::saving(const ExpandedLookRecord& record) const {
    std::vector<ExpandedLookRecord> records = records_;
    records.push_back(record);
    return ExpandedLookJournal(std::move(records));
}

std::vector<ExpandedLookRecord> ExpandedLookJournal::recordsByRecency() const {
    return looking::newestFirst(records_, [](const ExpandedLookRecord& r) { return r.completedAt().secondsSince2001; });
}

std::vector<ExpandedLookRecord> ExpandedLookJournal::records(std::string_view artworkID) const {
    const std::string key = looking::canonicalIdentifier(artworkID);
    std::vector<ExpandedLookRecord> found;
    for (const ExpandedLookRecord& record : recordsByRecency()) {
        const auto& ids = record.artworkIDs();
        if (std::find(ids.begin(), ids.end(), key) != ids.end()) found.push_back(record);
    }
    return found;
}

std::vector<ExpandedLookRecord> ExpandedLookJournal::atlasRecords(PersonalAtlasTheme theme) const {
    std::vector<ExpandedLookRecord> found;
    for (const ExpandedLookRecord& record : recordsByRecency()) {
        if (record.kind() == ExpandedLookKind::personalAtlas && record.selection() &&
            *record.selection() == rawValue(theme)) {
            found.push_back(record);
        }
    }
    return found;
}

}  // namespace ovra

std::size_t std::hash<ovra::ExpandedLookRecord>::operator()(const ovra::ExpandedLookRecord& record) const noexcept {
    return ovra::Hasher()
        .combine(record.id())
        .combine(record.kind())
        .combine(record.artworkIDs())
        .combine(record.experienceID())
        .combine(record.initialResponse())
        .combine(record.finalResponse())
        .combine(record.selection())
        .combine(record.secondarySelection())
        .combine(record.point())
        .combine(record.attachmentName())
        .combine(record.completedAt())
        .value();
}
