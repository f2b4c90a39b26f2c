#include "arthistory/ArtHistoryTimelineDocument.hpp"

#include <utility>

#include "arthistory/ArtHistoryTimelineDocumentJson.hpp"

namespace ovra {

// MARK: Portrait

ArtHistoryPortrait ArtHistoryPortrait::catalogArtwork(std::string artworkID) {
    ArtHistoryPortrait portrait;
    portrait.kind_ = Kind::catalogArtwork;
    portrait.artworkID_ = std::move(artworkID);
    return portrait;
}

ArtHistoryPortrait ArtHistoryPortrait::remoteArtwork(Artwork artwork) {
    ArtHistoryPortrait portrait;
    portrait.kind_ = Kind::remoteArtwork;
    portrait.artwork_ = std::move(artwork);
    return portrait;
}

// MARK: Document

ArtHistoryTimelineDocument ArtHistoryTimelineDocument::decode(std::string_view bytes) {
    ArtHistoryTimelineDocument document =
        json::decode(bytes, [](const json::Value& root) { return fromJson<ArtHistoryTimelineDocument>(root); });
    std::vector<std::string> issues = document.validationIssues();
    if (!issues.empty()) throw ValidationError("The art-history timeline is inconsistent:", std::move(issues));
    return document;
}

}  // namespace ovra
