#pragma once
// A timeline host that hands nothing over and takes nothing: for driving the
// timeline's model and panels on their own (tests and benchmarks).

#include "arthistory/timeline/model/TimelineHost.hpp"

namespace ovra::fixtures {

class QuietTimelineHost final : public TimelineHost {
public:
    std::optional<std::string> pendingTimelineArtistID() const override { return std::nullopt; }
    void clearPendingTimelineArtistID() override {}
    std::optional<ArtHistoryViewRequest> pendingArtHistoryViewRequest() const override { return std::nullopt; }
    void clearPendingArtHistoryViewRequest() override {}
    void requestArtHistoryView(const ArtHistoryViewRequest&) override {}
    void requestGraphArtist(const std::string&) override {}
    void requestGalleryArtist(const std::string&) override {}
    void showArtwork(const std::string&, const std::string&) override {}
};

}  // namespace ovra::fixtures
