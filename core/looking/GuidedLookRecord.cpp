#include "looking/GuidedLookRecord.hpp"

#include <charconv>
#include <cmath>
#include <unordered_set>

#include "support/Hasher.hpp"
#include "looking/LearnerRecords.hpp"
#include "looking/LookingIdentifiers.hpp"
#include "support/Text.hpp"

namespace ovra {

std::string looking::plainDecimal(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // Fixed notation with the fewest digits that read back to the same value;
    // never the process locale's decimal separator.
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    std::string out(buffer, result.ptr);
    if (out.find('.') == std::string::npos) out += ".0";
    return out;
}

GuidedLookRecord::GuidedLookRecord(
    std::string artworkId, std::optional<Point> firstGlance, std::optional<FirstGlanceReason> firstGlanceReason,
    std::optional<ImpressionWord> impression, std::optional<std::string> note, std::vector<LookingToolKind> tools,
    std::optional<std::string> reframeInitialResponse, std::optional<std::string> reframeFinalResponse,
    std::optional<ReframeContext> reframeContext, std::optional<ReframeChange> reframeChange, ReferenceDate completedAt)
    : GuidedLookRecord(stored(
          std::move(artworkId), firstGlance, firstGlanceReason, impression, looking::trimmedAnswer(std::move(note)),
          std::move(tools), looking::trimmedAnswer(std::move(reframeInitialResponse)),
          looking::trimmedAnswer(std::move(reframeFinalResponse)), reframeContext, reframeChange, completedAt)) {}

GuidedLookRecord GuidedLookRecord::stored(std::string artworkId, std::optional<Point> firstGlance,
                                          std::optional<FirstGlanceReason> firstGlanceReason,
                                          std::optional<ImpressionWord> impression, std::optional<std::string> note,
                                          std::vector<LookingToolKind> tools,
                                          std::optional<std::string> reframeInitialResponse,
                                          std::optional<std::string> reframeFinalResponse,
                                          std::optional<ReframeContext> reframeContext,
                                          std::optional<ReframeChange> reframeChange, ReferenceDate completedAt) {
    GuidedLookRecord record;
    record.artworkId_ = std::move(artworkId);
    record.firstGlance_ = firstGlance;
    record.firstGlanceReason_ = firstGlanceReason;
    record.impression_ = impression;
    record.note_ = std::move(note);
    record.tools_ = std::move(tools);
    record.reframeInitialResponse_ = std::move(reframeInitialResponse);
    record.reframeFinalResponse_ = std::move(reframeFinalResponse);
    record.reframeContext_ = reframeContext;
    record.reframeChange_ = reframeChange;
    record.completedAt_ = completedAt;
    return record;
}

std::string GuidedLookRecord::id() const {
    return artworkId_ + "@" + looking::plainDecimal(completedAt_.secondsSince2001);
}

GuidedLookJournal::GuidedLookJournal(std::vector<GuidedLookRecord> records) : records_(std::move(records)) {}

const GuidedLookJournal& GuidedLookJournal::empty() {
    static const GuidedLookJournal journal;
    return journal;
}

GuidedLookJournal GuidedLookJournal::saving(const GuidedLookRecord& record) const {
    std::vector<GuidedLookRecord> records = records_;
    records.push_back(record);
    return GuidedLookJournal(std::move(records));
}

std::vector<GuidedLookRecord> GuidedLookJournal::recordsByRecency() const {
    return looking::newestFirst(records_, [](const GuidedLookRecord& r) { return r.completedAt().secondsSince2001; });
}

std::vector<GuidedLookRecord> GuidedLookJournal::records(std::string_view artworkID) const {
    const std::string key = looking::canonicalIdentifier(artworkID);
    std::vector<GuidedLookRecord> found;
    for (const GuidedLookRecord& record : recordsByRecency()) {
        if (record.artworkId() == key) found.push_back(record);
    }
    return found;
}

std::optional<GuidedLookRecord> GuidedLookJournal::record(std::string_view artworkID) const {
    std::vector<GuidedLookRecord> found = records(artworkID);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::set<std::string> GuidedLookJournal::completedArtworkIDs() const {
    std::set<std::string> ids;
    for (const GuidedLookRecord& record : records_) ids.insert(record.artworkId());
    return ids;
}

std::set<std::string> GuidedLookJournal::artworkIDsWithNotes() const {
    std::set<std::string> ids;
    for (const GuidedLookRecord& record : records_) {
        if (record.hasWrittenNote()) ids.insert(record.artworkId());
    }
    return ids;
}

std::vector<GuidedLookRecord> GuidedLookJournal::latestRecordsByArtwork() const {
    std::vector<GuidedLookRecord> latest;
    std::unordered_set<std::string> seen;
    for (const GuidedLookRecord& record : recordsByRecency()) {
        if (seen.insert(record.artworkId()).second) latest.push_back(record);
    }
    return latest;
}

}  // namespace ovra

std::size_t std::hash<ovra::GuidedLookRecord::Point>::operator()(
    const ovra::GuidedLookRecord::Point& point) const noexcept {
    return ovra::Hasher().combine(point.x).combine(point.y).value();
}

std::size_t std::hash<ovra::GuidedLookRecord>::operator()(const ovra::GuidedLookRecord& record) const noexcept {
    return ovra::Hasher()
        .combine(record.artworkId())
        .combine(record.firstGlance())
        .combine(record.firstGlanceReason())
        .combine(record.impression())
        .combine(record.note())
        .combine(record.tools())
        .combine(record.reframeInitialResponse())
        .combine(record.reframeFinalResponse())
        .combine(record.reframeContext())
        .combine(record.reframeChange())
        .combine(record.completedAt())
        .value();
}
